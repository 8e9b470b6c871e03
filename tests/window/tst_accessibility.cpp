// Widget tests of what the window hands screen readers, under the offscreen platform (and,
// on Windows, its own): each control's role and name, each verse as it is recited, the bar a
// quiet status, each turn told once, and the bridge's unanswerable requests kept quiet.
#include "accessibility.h"
#include "mediaplayerstrip.h"
#include "windowtest.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <algorithm>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#include <uiautomation.h>
#endif

using namespace Qt::StringLiterals;
using namespace windowtest;

namespace {

// A verse as the window writes it, as it is recited: its reading, looked up
// in the tables; the question keeps the word before its verse.
QString recited(const QString &written)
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

// What the window told screen readers.
QStringList turnsTold;

void recordTold(const QString &text)
{
    turnsTold << text;
}

QStringList messagesWritten;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messagesWritten << message;
}

#ifdef Q_OS_WIN
// What Qt itself was handed to pass on to screen readers as announcements.
QStringList announced;

// What a turn on show is to be told as: the question, then the answers
// from the top slot down, a line each, each as it is recited.
QString shownTurn(const TForm1 &form)
{
    auto answers = form.answerSlots();
    std::ranges::stable_sort(answers, {}, [](const QLabel *label) { return label->y(); });
    QStringList lines{recited(form.LabelKami->text())};
    for (const QLabel *label : answers)
        lines << recited(label->text());
    return lines.join(u'\n');
}
#endif

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWindowTests(); }

    void accessibility();
    void barIsQuietStatus();
    void nothingToldWithoutListeners();
    void unansweredRequestsKeptQuiet_data();
    void unansweredRequestsKeptQuiet();
    void eachTurnTold();
};

// Screen readers see each control as what it is.
void TestAccessibility::accessibility()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QAccessibleInterface *next = QAccessible::queryAccessibleInterface(form.ButtonNX);
    QCOMPARE(next->role(), QAccessible::Button);
    QCOMPARE(next->text(QAccessible::Name), u"次の歌"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(form.Button1)->text(QAccessible::Name),
             u"終了"_s);

    // Each verse is named as it is recited, turn after turn, and keeps its
    // written text, as the eye sees it, as its description.
    QList<QLabel *> verses{form.LabelKami};
    for (QLabel *slot : form.answerSlots())
        verses << slot;
    for (int click = 0; click < 3; ++click) {
        for (QLabel *label : std::as_const(verses)) {
            QAccessibleInterface *verse = QAccessible::queryAccessibleInterface(label);
            QCOMPARE(verse->role(), QAccessible::StaticText);
            QVERIFY(!recited(label->text()).isEmpty());
            QCOMPARE(verse->text(QAccessible::Name), recited(label->text()));
            QCOMPARE(verse->text(QAccessible::Description), label->text());
        }
        QTest::mouseClick(form.ButtonNX, Qt::LeftButton);
    }
    form.showTurn(quiz::makeTurn(7, 8, 1));
    QCOMPARE(QAccessible::queryAccessibleInterface(form.LabelKami)->text(QAccessible::Name),
             u"問題　　　あまのはら　ふりさけみれば　かすがなる　"_s);
    QCOMPARE(form.LabelKami->text(), u"問題　　　天の原　ふりさけ見れば　春日なる　"_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(form.LabelSimo1)->text(QAccessible::Name),
             u"みかさのやまに　いでしつきかも　"_s);

    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(form.ProgressBar);
    QCOMPARE(bar->role(), QAccessible::ProgressBar);
    QVERIFY(!bar->text(QAccessible::Name).isEmpty());
    QCOMPARE(bar->valueInterface()->currentValue().toInt(), form.ProgressBar->value());

    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(form.MediaPlayer1);
    QCOMPARE(strip->childCount(), MediaPlayerStrip::buttonCount);
    QStringList names;
    for (int i = 0; i < strip->childCount(); ++i) {
        QCOMPARE(strip->child(i)->role(), QAccessible::Button);
        names << strip->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(names,
             (QStringList{u"再生"_s, u"一時停止"_s, u"停止"_s, u"次へ"_s, u"前へ"_s, u"コマ送り"_s,
                          u"コマ戻し"_s, u"録音"_s, u"取り出し"_s}));
}

// The bar stands in a status bar, whose progress screen readers do not call
// out, and keeps its value for whoever asks.
void TestAccessibility::barIsQuietStatus()
{
    TForm1 form;
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(form.ProgressBar);
    QAccessibleInterface *status = bar->parent();
    QVERIFY(status);
    QCOMPARE(status->role(), QAccessible::StatusBar);
    QCOMPARE(status->childCount(), 1);
    QCOMPARE(status->child(0)->object(), form.ProgressBar);
    QCOMPARE(status->parent()->object(), form.centralWidget());
    QCOMPARE(status->rect(), bar->rect());
    form.TimerGameTimer();
    QCOMPARE(bar->valueInterface()->currentValue().toInt(), 2);
}

// While no assistive technology is active, no turn is told, neither the
// first when the window has the focus nor the next on 次の歌, so that a turn
// costs nothing more.
void TestAccessibility::nothingToldWithoutListeners()
{
    turnsTold.clear();
    const auto before = accessibility::installListener(recordTold);
    const auto restore = qScopeGuard([before] { accessibility::installListener(before); });
    QVERIFY(!QAccessible::isActive());

    TForm1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(form.ButtonNX, Qt::Key_Space);
    QCOMPARE(turnsTold, QStringList());

    // What is told is heard.
    accessibility::announce(form.centralWidget(), u"heard"_s);
    QCOMPARE(turnsTold, QStringList{u"heard"_s});
}

// What Qt's bridge to AT-SPI writes when a newer screen reader asks for a
// value's text or a bus of the program's own, which it does not answer, is
// kept back: Orca 51 asks the bar's text at every tick. Everything else,
// the bridge's other warnings included, is written as before.
void TestAccessibility::unansweredRequestsKeptQuiet_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");

    const QString path = u" \"/org/a11y/atspi/accessible/2\""_s;
    QTest::newRow("a value's text, Qt 6.11")
        << u"AtSpiAdaptor::valueInterface does not implement \"GetText\""_s + path << false;
    QTest::newRow("a value's text, Qt 6.4")
        << u"WARNING: AtSpiAdaptor::handleMessage does not implement  \"GetText\""_s + path << false;
    QTest::newRow("a bus of the program's own")
        << u"AtSpiAdaptor::applicationInterface does not implement \"GetApplicationBusAddress\" \"/org/a11y/atspi/accessible/root\""_s
        << false;
    QTest::newRow("another request the bridge does not answer")
        << u"AtSpiAdaptor::textInterface does not implement \"GetStringAtOffset\""_s + path << true;
    QTest::newRow("another warning") << u"Could not find value interface for: \"GetText\""_s << true;
}

void TestAccessibility::unansweredRequestsKeptQuiet()
{
    QFETCH(QString, message);
    QFETCH(bool, written);
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    accessibility::keepUnansweredRequestsQuiet();
    const auto restore = qScopeGuard([before] { qInstallMessageHandler(before); });
    messagesWritten.clear();
    const QLoggingCategory bridge("qt.accessibility.atspi");
    qCWarning(bridge).noquote() << message;
    QCOMPARE(messagesWritten, written ? QStringList{message} : QStringList());
    // Only warnings are kept back.
    qCInfo(bridge).noquote() << message;
    QCOMPARE(messagesWritten.size(), written ? 2 : 1);
}

// With a screen reader listening, each turn is told once, as it is shown:
// the first once the window has the focus and a screen reader asks for it,
// which on Windows comes after the focus; each later one on 次の歌. Each is
// one announcement that Qt hands its UI Automation bridge.
void TestAccessibility::eachTurnTold()
{
#ifndef Q_OS_WIN
    QSKIP("Only Windows' platform plugin is here to listen; on Linux, Orca's own test hears the turns");
#else
    QCOMPARE(QGuiApplication::platformName(), u"windows"_s);
    turnsTold.clear();
    announced.clear();
    const auto before = accessibility::installListener(recordTold);
    const auto handler = QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
        if (event->type() == QAccessible::Announcement)
            announced << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
    });
    QVERIFY(!handler); // so that nullptr gives Qt's own back
    const auto restore = qScopeGuard([before] {
        QAccessible::installUpdateHandler(nullptr);
        accessibility::installListener(before);
    });

    TForm1 form;
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(turnsTold, QStringList());
    // What a screen reader's first request does: UI Automation asks the
    // window for its root, and Qt starts its accessibility. (It stays on
    // for the tests that follow.)
    SendMessageW(reinterpret_cast<HWND>(form.winId()), WM_GETOBJECT, 0, LPARAM(UiaRootObjectId));
    QVERIFY(QAccessible::isActive());
    QTRY_COMPARE(turnsTold.size(), 1);
    QStringList expected{shownTurn(form)};
    QCOMPARE(expected.constFirst().count(u'\n'), 8);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(form.ButtonNX, Qt::LeftButton);
        expected << shownTurn(form);
        QCOMPARE(turnsTold, expected);
    }
    QVERIFY(expected[1] != expected[0] || expected[2] != expected[1]);
    QCOMPARE(announced, expected);

    // The focus coming back, or another request, tells nothing again.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    SendMessageW(reinterpret_cast<HWND>(form.winId()), WM_GETOBJECT, 0, LPARAM(UiaRootObjectId));
    QTest::qWait(200);
    QCOMPARE(turnsTold.size(), 3);
#endif
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
