// The text floor that make bench holds kotonami against draws what the
// window draws: the same texts in the same faces and sizes at the same
// places, under the same caption and menus. A change to the window that
// the floor does not follow fails here, not silently in a benchmark.
#include "textfloor.h"
#include "windowtest.h"

#include <QMainWindow>
#include <QMenuBar>

using namespace Qt::StringLiterals;

class TestBenchFloor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { windowtest::startWindowTests(); }
    void drawsTheWindowsTexts_data();
    void drawsTheWindowsTexts();
    void hasTheWindowsCaptionMenusAndSize();
};

namespace {

// The floor's texts, as it creates them: title, date, the two buttons, the
// question and the eight answers.
QList<QWidget *> floorTexts(QMainWindow &floor)
{
    QList<QWidget *> texts;
    for (QObject *child : floor.centralWidget()->children()) {
        if (child->inherits("QLabel") || child->inherits("QPushButton"))
            texts << static_cast<QWidget *>(child);
    }
    return texts;
}

QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    return static_cast<const QPushButton *>(widget)->text();
}

} // namespace

void TestBenchFloor::drawsTheWindowsTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("sameText"); // a turn's verses are the turn's
    QTest::addColumn<bool>("sameSize"); // a label's size is its text's

    QTest::newRow("LabelTitle") << u"LabelTitle"_s << 0 << true << true;
    QTest::newRow("LabelDATE") << u"LabelDATE"_s << 1 << true << true;
    QTest::newRow("ButtonNX") << u"ButtonNX"_s << 2 << true << true;
    QTest::newRow("Button1") << u"Button1"_s << 3 << true << true;
    QTest::newRow("LabelKami") << u"LabelKami"_s << 4 << false << false;
    for (int k = 1; k <= quiz::slotCount; ++k) {
        const QString name = u"LabelSimo"_s + QString::number(k);
        QTest::newRow(qPrintable(name)) << name << 4 + k << false << false;
    }
}

void TestBenchFloor::drawsTheWindowsTexts()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(bool, sameText);
    QFETCH(bool, sameSize);

    TForm1 form;
    QMainWindow floor;
    buildTextFloor(floor);
    const QList<QWidget *> texts = floorTexts(floor);
    QCOMPARE(texts.size(), 13);

    const auto *shown = form.findChild<QWidget *>(name);
    QVERIFY(shown);
    const QWidget *drawn = texts.at(index);
    if (sameText)
        QCOMPARE(textOf(drawn), textOf(shown));
    QCOMPARE(drawn->font().family(), shown->font().family());
    QCOMPARE(drawn->font().pixelSize(), shown->font().pixelSize());
    QCOMPARE(drawn->font().bold(), shown->font().bold());
    QCOMPARE(drawn->mapTo(&floor, QPoint()) - floor.centralWidget()->pos(),
             shown->mapTo(&form, QPoint()) - form.centralWidget()->pos());
    if (sameSize)
        QCOMPARE(drawn->size(), shown->size());
}

void TestBenchFloor::hasTheWindowsCaptionMenusAndSize()
{
    TForm1 form;
    QMainWindow floor;
    buildTextFloor(floor);
    QCOMPARE(floor.windowTitle(), form.windowTitle());
    const auto titles = [](QMainWindow &window) {
        QStringList titles;
        for (const QAction *menu : window.menuBar()->actions())
            titles << menu->text();
        return titles;
    };
    QCOMPARE(titles(floor), titles(form));
    QCOMPARE(floor.centralWidget()->size(), form.centralWidget()->size());
}

QTEST_MAIN(TestBenchFloor)
#include "tst_benchfloor.moc"
