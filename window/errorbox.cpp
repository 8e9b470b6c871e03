#include "errorbox.h"

#include "fonts.h"

#include <QApplication>
#include <QMessageBox>

namespace errorbox {

void show(QWidget *parent, const QString &message)
{
    QString text = message;
    if (!text.endsWith(u'.'))
        text += u'.';
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    // The box is a window of its own, with the system's message font.
    box.setFont(fonts::withJapanese(QApplication::font(&box)));
    box.exec();
}

} // namespace errorbox
