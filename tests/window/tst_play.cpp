// Widget tests of playing the quiz, under the offscreen platform: 次の歌 draws legal turns, the
// bar fills by its timer and stays full, the keys press the buttons and go round them, and
// closing the window closes it.
#include "mediaplayerstrip.h"
#include "panel.h"
#include "windowtest.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using namespace windowtest;

namespace {

// Ticks the bar to full, and past it, without waiting for the timer.
void fillBar(TForm1 &form)
{
    for (int tick = 0; tick <= quiz::answerbar::maximum; ++tick)
        form.TimerGameTimer();
}

} // namespace

class TestPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWindowTests(); }

    void nextPoem();
    void bar();
    void timerTicks();
    void tabOrder();
    void keysPressButtons_data();
    void keysPressButtons();
    void closing_data();
    void closing();
};

void TestPlay::nextPoem()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.TimerGame->stop(); // so that only the clicks move the bar

    fillBar(form);
    QCOMPARE(form.ProgressBar->value(), quiz::answerbar::maximum);

    QStringList questions;
    for (int click = 0; click < 50; ++click) {
        QTest::mouseClick(form.ButtonNX, Qt::LeftButton);
        QCOMPARE(form.ProgressBar->value(), 1);
        QVERIFY(showsLegalTurn(form));
        questions << form.LabelKami->text();
    }
    questions.removeDuplicates();
    QVERIFY(questions.size() > 10);
    QVERIFY(form.isVisible());
}

void TestPlay::bar()
{
    TForm1 form;
    form.TimerGame->stop();
    // From 1, where a turn leaves it, the ticks fill the bar one a tick.
    for (int tick = 1; tick < quiz::answerbar::maximum - 1; ++tick)
        form.TimerGameTimer();
    QCOMPARE(form.ProgressBar->value(), quiz::answerbar::maximum - 1);
    form.TimerGameTimer();
    QCOMPARE(form.ProgressBar->value(), quiz::answerbar::maximum);
    fillBar(form);
    QCOMPARE(form.ProgressBar->value(), quiz::answerbar::maximum);
}

// The timer drives the bar on its own; a full bar ends nothing.
void TestPlay::timerTicks()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(form.ProgressBar->value() >= 3);
    fillBar(form);
    QTest::qWait(250);
    QCOMPARE(form.ProgressBar->value(), quiz::answerbar::maximum);
    QVERIFY(form.isVisible());
    QVERIFY(form.ButtonNX->isEnabled());
}

void TestPlay::tabOrder()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.ButtonNX);

    const QList<QWidget *> stops = {form.Button1, form.MediaPlayer1, form.ButtonNX};
    for (QWidget *next : stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    for (QWidget *previous : QList<QWidget *>{form.MediaPlayer1, form.Button1, form.ButtonNX}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), previous);
    }
    for (QWidget *widget : QList<QWidget *>{form.ProgressBar, form.PanelAns, form.Panel1})
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
}

void TestPlay::keysPressButtons_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestPlay::keysPressButtons()
{
    QFETCH(int, key);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.TimerGame->stop();
    fillBar(form);

    QTest::keyClick(form.ButtonNX, Qt::Key(key));
    QCOMPARE(form.ProgressBar->value(), 1);

    QTest::keyClick(form.ButtonNX, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QTest::keyClick(form.Button1, Qt::Key(key));
    QVERIFY(!form.isVisible());
}

void TestPlay::closing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("終了") << 0;
    QTest::newRow("close box") << 1;
}

// Closing the one window closes it for good; that this ends the program is
// seen end to end, on the real binary.
void TestPlay::closing()
{
    QFETCH(int, how);

    auto *form = new TForm1;
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    QPointer<TForm1> guard(form);
    if (how == 0)
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    else
        form->windowHandle()->close();
    QTRY_VERIFY(guard.isNull());
}

QTEST_MAIN(TestPlay)
#include "tst_play.moc"
