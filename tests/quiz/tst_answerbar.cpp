// Unit tests of the answer-time bar's arithmetic.
#include "answerbar.h"

#include <QTest>

namespace bar = quiz::answerbar;

class TestAnswerBar : public QObject
{
    Q_OBJECT

private slots:
    void tick_data();
    void tick();
    void fillsJustUnderTenSeconds();
};

void TestAnswerBar::tick_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("expected");

    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("fresh question") << 1 << 2;
    QTest::newRow("one short of full") << 99 << 100;
    QTest::newRow("full stays full") << 100 << 100;
}

void TestAnswerBar::tick()
{
    QFETCH(int, position);
    QFETCH(int, expected);
    QCOMPARE(bar::ticked(position), expected);
}

// A question shows the bar at 1; the 99th tick after it fills the bar, and
// any number of later ticks leave it full.
void TestAnswerBar::fillsJustUnderTenSeconds()
{
    int position = bar::ticked(bar::emptied());
    QCOMPARE(position, 1);
    for (int tick = 1; tick <= 98; ++tick)
        position = bar::ticked(position);
    QCOMPARE(position, 99);
    position = bar::ticked(position);
    QCOMPARE(position, bar::maximum);
    for (int tick = 0; tick < 100000; ++tick)
        position = bar::ticked(position);
    QCOMPARE(position, bar::maximum);
}

QTEST_GUILESS_MAIN(TestAnswerBar)
#include "tst_answerbar.moc"
