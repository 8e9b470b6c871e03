// What the window's widget tests share: the faces they run with, whether
// the window shows a turn the quiz could draw, how a text is drawn, a verse
// as it is recited, and the error box answered.
#pragma once

#include "fittinglabel.h"
#include "fonts.h"
#include "legalturn.h"
#include "tform1.h"
#include "turn.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QTest>
#include <QTextLayout>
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

// The runs of glyphs, each from one face, that draw `string` in `font`.
inline QList<QGlyphRun> glyphRuns(const QFont &font, const QString &string)
{
    QTextLayout layout(string, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// Glyphs that the font falls back to an empty box for: a face's own
// missing glyph (index 0), or, where no face has the letter, the boxes of
// Qt's stand-in engine, which is no face at all and has no character map
// (on Windows its glyph indexes are not 0).
inline int missingGlyphs(const QFont &font, const QString &string)
{
    int missing = 0;
    for (const QGlyphRun &run : glyphRuns(font, string)) {
        const bool noFace = run.rawFont().fontTable("cmap").isEmpty();
        for (quint32 index : run.glyphIndexes())
            missing += index == 0 || noFace ? 1 : 0;
    }
    return missing;
}

// A verse as the window writes it, as it is recited: its reading, looked up
// in the tables; the question keeps the word before its verse.
inline QString recited(const QString &written)
{
    const QString prefix = text(quiz::questionPrefix);
    const bool question = written.startsWith(prefix);
    const QString verse = question ? written.mid(prefix.size()) : written;
    for (int index = 1; index <= quiz::utaSize; ++index) {
        if (text(quiz::uta(index)) == verse)
            return (question ? prefix : QString()) + text(quiz::yomi(index));
    }
    return {};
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

// Ticks the bar to full, and past it, without waiting for the timer.
inline void fillBar(TForm1 &form)
{
    for (int tick = 0; tick <= quiz::answerbar::maximum; ++tick)
        form.TimerGameTimer();
}

} // namespace windowtest
