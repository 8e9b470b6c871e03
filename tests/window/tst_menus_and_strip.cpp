// Widget tests of the menus and the media strip, under the offscreen platform: the menus
// hold their items, which answer their keys and change nothing; the strip's every press shows
// the error box, and its arrows go round.
#include "mediaplayerstrip.h"
#include "windowtest.h"

#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace windowtest;

class TestMenusAndStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWindowTests(); }

    void menus();
    void menuItemsAreInert();
    void menuItemKeys_data();
    void menuItemKeys();
    void stripErrors_data();
    void stripErrors();
    void stripArrowsWrap_data();
    void stripArrowsWrap();
};

void TestMenusAndStrip::menus()
{
    TForm1 form;
    QCOMPARE(form.menuBar(), form.MainMenu1);
    QStringList bar;
    for (QAction *action : form.MainMenu1->actions())
        bar << action->text();
    QCOMPARE(bar, (QStringList{u"メニュー(&X)"_s, u"ゲームモード(&Y)"_s, u"画面モード(&Z)"_s}));
    QCOMPARE(form.N1->menuAction(), form.MainMenu1->actions().at(0));
    QCOMPARE(form.N6->menuAction(), form.MainMenu1->actions().at(1));
    QCOMPARE(form.N10, form.MainMenu1->actions().at(2));
    QVERIFY(!form.N10->menu());

    const QList<QAction *> items
        = {form.N2, form.N3, form.N4, form.N5, form.N7, form.N8, form.N51, form.N9};
    const QStringList texts = {u"新規作成(&W)"_s,
                               u"開く(&X)"_s,
                               u"保存(&Y)"_s,
                               u"終了(&Z)"_s,
                               u"上の句から下の句(&X)"_s,
                               u"下の句から上の句(&Y)"_s,
                               u"上の句の最初の5文字(&5)"_s,
                               u"下の句の最初の五文字(&Z)"_s};
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(items[i]->text(), texts[i]);
    QCOMPARE(form.N1->actions(), items.mid(0, 4));
    QCOMPARE(form.N6->actions(), items.mid(4, 4));
    QCOMPARE(form.N51->objectName(), u"N51"_s);
    QVERIFY(form.MainMenu1->font() != form.font());
}

// Choosing any menu item, "終了" included, changes nothing.
void TestMenusAndStrip::menuItemsAreInert()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.TimerGame->stop();
    const QString question = form.LabelKami->text();
    const int bar = form.ProgressBar->value();

    for (QAction *action : form.findChildren<QAction *>()) {
        action->trigger();
        QCoreApplication::processEvents();
    }
    // And by the keyboard: Alt+X opens メニュー, Z chooses its 終了.
    QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(form.N1->isVisible());
    QTest::keyClick(form.N1, Qt::Key_Z);
    QTRY_VERIFY(!form.N1->isVisible());

    QVERIFY(form.isVisible());
    QCOMPARE(form.LabelKami->text(), question);
    QCOMPARE(form.ProgressBar->value(), bar);
}

void TestMenusAndStrip::menuItemKeys_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    for (const char *item : {"N2", "N3", "N4", "N5"})
        QTest::newRow(item) << u"N1"_s << QString::fromLatin1(item);
    for (const char *item : {"N7", "N8", "N51", "N9"})
        QTest::newRow(item) << u"N6"_s << QString::fromLatin1(item);
}

// Every item answers the key its caption shows, pressed in its open menu.
void TestMenusAndStrip::menuItemKeys()
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *opened = form.findChild<QMenu *>(menu);
    auto *action = form.findChild<QAction *>(item);
    QVERIFY(opened && action);
    const auto keyOf = [](const QString &text) {
        const qsizetype at = text.lastIndexOf(u'&');
        return Qt::Key(text.at(at + 1).toUpper().unicode());
    };
    QSignalSpy chosen(action, &QAction::triggered);
    QTest::keyClick(&form, keyOf(opened->title()), Qt::AltModifier);
    QTRY_VERIFY(opened->isVisible());
    QTest::keyClick(opened, keyOf(action->text()));
    QTRY_VERIFY(!opened->isVisible());
    QCOMPARE(chosen.count(), 1);
}

void TestMenusAndStrip::stripErrors_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("byKey");
    for (int b = 0; b < MediaPlayerStrip::buttonCount; ++b)
        QTest::addRow("mouse on button %d", b) << b << false;
    QTest::newRow("Space on the strip") << 0 << true;
    QTest::newRow("Space after Right") << 3 << true;
}

// Every press on the strip shows the error box; after OK all goes on.
void TestMenusAndStrip::stripErrors()
{
    QFETCH(int, button);
    QFETCH(bool, byKey);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.TimerGame->stop();
    const QString question = form.LabelKami->text();
    MediaPlayerStrip *strip = form.MediaPlayer1;

    const ErrorBoxSeen seen = answerErrorBox([&] {
        if (byKey) {
            strip->setFocus();
            for (int i = 0; i < button; ++i)
                QTest::keyClick(strip, Qt::Key_Right);
            QTest::keyClick(strip, Qt::Key_Space);
        } else {
            QTest::mouseClick(strip->button(MediaPlayerStrip::Button(button)), Qt::LeftButton);
        }
    });
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, u"MCI デバイスがありません."_s);
    QCOMPARE(seen.title, QCoreApplication::applicationName());
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(int(strip->current()), button);

    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(form.isVisible());
    QCOMPARE(form.LabelKami->text(), question);
    QTest::mouseClick(form.ButtonNX, Qt::LeftButton);
    QVERIFY(showsLegalTurn(form));
}

void TestMenusAndStrip::stripArrowsWrap_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("current");
    const auto presses = [](std::initializer_list<Qt::Key> keys) {
        QTestEventList list;
        for (Qt::Key key : keys)
            list.addKeyClick(key);
        return list;
    };
    const int eject = MediaPlayerStrip::buttonCount - 1;
    QTest::newRow("Left from play goes round to eject") << presses({Qt::Key_Left}) << eject;
    QTest::newRow("Up from play goes round to eject") << presses({Qt::Key_Up}) << eject;
    QTest::newRow("Right from eject goes round to play")
        << presses({Qt::Key_Left, Qt::Key_Right}) << 0;
    QTest::newRow("Down from eject goes round to play") << presses({Qt::Key_Up, Qt::Key_Down}) << 0;
}

// The strip's arrows go round at either end, never leaving the focus nowhere.
void TestMenusAndStrip::stripArrowsWrap()
{
    QFETCH(QTestEventList, keys);
    QFETCH(int, current);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.MediaPlayer1->setFocus();
    keys.simulate(form.MediaPlayer1);
    QCOMPARE(int(form.MediaPlayer1->current()), current);
    QVERIFY(form.MediaPlayer1->hasFocus());
}

QTEST_MAIN(TestMenusAndStrip)
#include "tst_menus_and_strip.moc"
