#include "errorbox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace errorbox {

void show(QWidget *parent, const QString &message)
{
    QString text = message;
    if (!text.endsWith(u'.'))
        text += u'.';
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace errorbox
