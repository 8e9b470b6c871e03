// What the window's widget tests share: the faces they run with, whether
// the window shows a turn the quiz could draw, and the error box answered.
#pragma once

#include "fittinglabel.h"
#include "fonts.h"
#include "legalturn.h"
#include "tform1.h"
#include "turn.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>

namespace windowtest {

// The program's chains of faces, as it installs them before its window, and
// what the tests run with, for their log (a run under Wine reads its style
// from there).
inline void startWindowTests()
{
    fonts::installSubstitutions();
    qInfo("Qt %s, on the %s platform, in the %s style", qVersion(),
          qPrintable(QGuiApplication::platformName()), qPrintable(QApplication::style()->name()));
}

inline QString text(std::u16string_view view)
{
    return QStringView(view).toString();
}

// Whether the window shows a turn that the quiz could have drawn, and
// names each verse as that turn recites it.
inline bool showsLegalTurn(const TForm1 &form)
{
    ShownTurn shown;
    shown.question = form.LabelKami->text();
    shown.questionReading = form.LabelKami->accessibleName();
    for (QLabel *label : form.answerSlots()) {
        shown.answers << label->text();
        shown.tops << label->y();
        shown.readings << label->accessibleName();
    }
    return isLegalTurn(shown);
}

// What the error box showed, after answering it with OK.
struct ErrorBoxSeen
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QFont font;
};

// Does `action`, which should raise the error box, and answers the box.
inline ErrorBoxSeen answerErrorBox(const std::function<void()> &action)
{
    ErrorBoxSeen seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {true,        box->windowTitle(),     box->text(),
                box->icon(), box->standardButtons(), box->font()};
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    action();
    return seen;
}

} // namespace windowtest
