// Unit tests of the poem table.
#include "uta.h"

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <set>

using namespace Qt::StringLiterals;
using quiz::uta;
using quiz::utaSize;

namespace {

constexpr char16_t ideographicSpace = u'\u3000';

QString text(std::u16string_view view)
{
    return QStringView(view).toString();
}

} // namespace

class TestUta : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void structure();
    void fingerprint();
};

void TestUta::entries_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    QTest::newRow("1, first upper verse") << 1 << u"秋の田の　かり穂の庵の　苫をあらみ　"_s;
    QTest::newRow("2, first lower verse") << 2 << u"わが衣手は　露にぬれつつ　"_s;
    QTest::newRow("60, poem 30's lower verse") << 60 << u"あかつきばかり　うきものはなし　"_s;
    QTest::newRow("128, the iteration mark") << 128 << u"あらはれわたる　瀬々の網代木　"_s;
    QTest::newRow("130, two spaces at the end") << 130 << u"恋にくちなむ　名こそをしけれ　　"_s;
    QTest::newRow("199, last upper verse") << 199 << u"ももしきや　ふるき軒ばの　しのぶにも　"_s;
    QTest::newRow("200, last lower verse") << 200 << u"なほあまりある　昔なりけり　"_s;
}

void TestUta::entries()
{
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(text(uta(index)), expected);
}

void TestUta::structure()
{
    std::set<std::u16string_view> seen;
    for (int i = 1; i <= utaSize; ++i) {
        const std::u16string_view entry = uta(i);
        const auto spaces = std::count(entry.begin(), entry.end(), ideographicSpace);
        const bool upper = i % 2 == 1;
        const int expectedSpaces = upper || i == 130 ? 3 : 2;

        QVERIFY2(entry.size() >= 12 && entry.size() <= 21, qPrintable(QString::number(i)));
        QVERIFY2(spaces == expectedSpaces, qPrintable(QString::number(i)));
        QVERIFY2(entry.back() == ideographicSpace, qPrintable(QString::number(i)));
        QVERIFY2(entry.find(u' ') == std::u16string_view::npos, qPrintable(QString::number(i)));
        QVERIFY2(entry.find(u"\u3000\u3000") == (i == 130 ? entry.size() - 2 : entry.npos),
                 qPrintable(QString::number(i)));
        QVERIFY2(seen.insert(entry).second, qPrintable(QString::number(i)));
    }
    QCOMPARE(seen.size(), std::size_t(utaSize));
}

// Guards every character of the table at once: any edit to it changes this.
void TestUta::fingerprint()
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    std::size_t characters = 0;
    for (int i = 1; i <= utaSize; ++i) {
        std::u16string_view entry = uta(i);
        characters += entry.size();
        for (char16_t c : entry) {
            hash = (hash ^ c) * 0x100000001b3u;
        }
        hash = (hash ^ 0u) * 0x100000001b3u;
    }
    QCOMPARE(characters, std::size_t(3225));
    QCOMPARE(hash, std::uint64_t(0xcaa3b14e7fd29317u));
}

QTEST_GUILESS_MAIN(TestUta)
#include "tst_uta.moc"
