// Unit tests of how menu captions get their access keys.
#include "accesskeys.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks which access key each caption of a menu gets and how a key is written into its caption.
// Each data row lists captions and, in the same order, one expected key character per caption.
class TestAccessKeys : public QObject
{
    Q_OBJECT

private slots:
    void assign_data();
    void assign();
    void withKey();
};

void TestAccessKeys::assign_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("keys");

    // Captions with no usable character share the alphabet's last letters, ending at Z: three get
    // XYZ, four WXYZ.
    QTest::newRow("menu bar") << QStringList{u"メニュー"_s, u"ゲームモード"_s, u"画面モード"_s}
                              << u"XYZ"_s;
    QTest::newRow("メニュー") << QStringList{u"新規作成"_s, u"開く"_s, u"保存"_s, u"終了"_s}
                              << u"WXYZ"_s;
    // The ASCII 5 serves as a key but 五 does not, so three captions need spares: X, Y and Z.
    QTest::newRow("ゲームモード: a caption holding 5")
        << QStringList{u"上の句から下の句"_s, u"下の句から上の句"_s, u"上の句の最初の5文字"_s,
                       u"下の句の最初の五文字"_s}
        << u"XY5Z"_s;
    QTest::newRow("a held letter is no spare")
        << QStringList{u"開く"_s, u"保存"_s, u"X"_s} << u"YZX"_s;
    QTest::newRow("lower case is taken as upper") << QStringList{u"a"_s, u"開く"_s} << u"AZ"_s;
    // The first caption takes 5, so the second falls back to Z.
    QTest::newRow("a character already taken") << QStringList{u"5"_s, u"5"_s} << u"5Z"_s;
    QTest::newRow("none") << QStringList{} << QString();
}

void TestAccessKeys::assign()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, keys);

    // Joined into one string, a missing or extra key fails too.
    QString got;
    for (QChar key : accesskeys::assign(captions))
        got += key;
    QCOMPARE(got, keys);
}

void TestAccessKeys::withKey()
{
    QCOMPARE(accesskeys::withKey(u"メニュー"_s, u'X'), u"メニュー(&X)"_s);
    // The key is appended even where the caption already holds it.
    QCOMPARE(accesskeys::withKey(u"上の句の最初の5文字"_s, u'5'), u"上の句の最初の5文字(&5)"_s);
}

QTEST_GUILESS_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
