// Long runs of the core, without waiting in real time: a million turns and a
// hundred thousand ticks keep every invariant.
#include "answerbar.h"
#include "randomsource.h"
#include "turn.h"

#include <QTest>

#include <unordered_map>

using namespace quiz;

class TestLongRun : public QObject
{
    Q_OBJECT

private slots:
    void millionTurns();
    void hundredThousandTicks();
};

void TestLongRun::millionTurns()
{
    // Slot texts are views into the table, so an entry is known by where its
    // text starts.
    std::unordered_map<const char16_t *, int> entryAt;
    for (int i = 1; i <= utaSize; ++i)
        entryAt.emplace(uta(i).data(), i);

    RandomSource random;
    random.seedFromClock();
    std::vector<int> drawn;
    const auto recording = [&](int low, int high) { return drawn.emplace_back(random(low, high)); };

    for (int n = 0; n < 1000000; ++n) {
        drawn.clear();
        const Turn turn = drawTurn(recording);
        const int RandKami = drawn[0];
        const int Kesi = drawn[2];
        const int ans = 2 * RandKami;

        if (turn.question.compare(0, questionPrefix.size(), questionPrefix) != 0
            || std::u16string_view(turn.question).substr(questionPrefix.size()) != uta(ans - 1)
            || turn.bar != 1)
            QFAIL(qPrintable(QStringLiteral("question of turn %1").arg(n)));
        for (int k = 1; k <= slotCount; ++k) {
            const Slot &slot = turn.answers[k - 1];
            const auto found = entryAt.find(slot.text.data());
            const int entry = found == entryAt.end() ? 0 : found->second;
            const bool right
                = k == Kesi ? entry == ans : entry % 2 == 0 && entry >= 2 && entry <= 98;
            if (!right || slot.top != yr(k) || slot.text != uta(entry))
                QFAIL(qPrintable(QStringLiteral("slot %1 of turn %2").arg(k).arg(n)));
        }
    }
}

void TestLongRun::hundredThousandTicks()
{
    int position = answerbar::emptied();
    for (int tick = 1; tick <= 100000; ++tick) {
        const int next = answerbar::ticked(position);
        if (next < position || next > answerbar::maximum || next != std::min(tick, 100))
            QFAIL(qPrintable(QStringLiteral("tick %1").arg(tick)));
        position = next;
    }
    QCOMPARE(position, answerbar::maximum);
}

QTEST_GUILESS_MAIN(TestLongRun)
#include "tst_longrun.moc"
