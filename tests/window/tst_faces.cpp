// Widget tests of the faces the window draws in, under the offscreen platform: each family's
// chain of faces, installed and in order, and every text drawn with no empty box.
#include "mediaplayerstrip.h"
#include "windowtest.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QMenu>
#include <QMenuBar>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace windowtest;

namespace {

// The runs of glyphs, each from one face, that draw `string` in `font`.
QList<QGlyphRun> glyphRuns(const QFont &font, const QString &string)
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
int missingGlyphs(const QFont &font, const QString &string)
{
    int missing = 0;
    for (const QGlyphRun &run : glyphRuns(font, string)) {
        const bool noFace = run.rawFont().fontTable("cmap").isEmpty();
        for (quint32 index : run.glyphIndexes())
            missing += index == 0 || noFace ? 1 : 0;
    }
    return missing;
}

} // namespace

class TestFaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWindowTests(); }

    void fontsHaveEveryGlyph_data();
    void fontsHaveEveryGlyph();
    void faceChains_data();
    void faceChains();
    void textsDrawnInChosenFaces();
};

void TestFaces::fontsHaveEveryGlyph_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("substitute");
    QTest::addColumn<QStringList>("texts");

    QStringList verses;
    QStringList questions;
    for (int i = 1; i <= quiz::utaSize; ++i) {
        verses << text(quiz::uta(i));
        if (i % 2 == 1)
            questions << text(quiz::questionPrefix) + verses.last();
    }

    QTest::newRow("answers") << fonts::gyosho.toString() << 21 << false
                             << u"KouzanBrushFontGyousyo"_s << verses;
    QTest::newRow("questions") << fonts::gyosho.toString() << 24 << true
                               << u"KouzanBrushFontGyousyo"_s << questions;
    QTest::newRow("title") << fonts::mincho.toString() << 19 << true << u"IPAMincho"_s
                           << QStringList{u"コトナミゲーム"_s};
    QTest::newRow("window font") << fonts::tahoma.toString() << 11 << false << u"DejaVu Sans"_s
                                 << QStringList{u"２０１９．１０．１７　歌野詠人"_s, u"次の歌"_s,
                                                u"終了"_s, u"MCI デバイスがありません."_s,
                                                u"Form1"_s};
}

// Where the named family is missing, its stand-in draws every character.
void TestFaces::fontsHaveEveryGlyph()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, substitute);
    QFETCH(QStringList, texts);

    // The chain begins with the face that the project's dependencies bring.
    // (Qt keeps the chain's names in lower case.)
    const QStringList chain = QFont::substitutes(family);
    QCOMPARE(chain.value(0), substitute.toLower());
    // Where the family is missing, the first face of its chain that this
    // system has draws it, also where a face early in the chain is missing.
    const QFont font = fonts::font(family, pixels, bold);
    const QString resolved = QFontInfo(font).family();
    if (resolved != family) {
        const auto installed = std::find_if(chain.begin(), chain.end(), [](const QString &face) {
            return QFontDatabase::hasFamily(face);
        });
        QVERIFY(installed != chain.end());
        QCOMPARE(resolved.toLower(), *installed);
    }
    for (const QString &string : texts)
        QVERIFY2(missingGlyphs(font, string) == 0, qPrintable(string));
}

void TestFaces::faceChains_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("faces");

#ifdef Q_OS_WIN
    // Each face that travels with the program in its fonts folder, in the
    // order its family's chain tries them.
    QTest::newRow("brush face") << fonts::gyosho.toString()
                                << QStringList{u"KouzanBrushFontGyousyo"_s, u"IPAMincho"_s};
    QTest::newRow("mincho") << fonts::mincho.toString() << QStringList{u"IPAMincho"_s};
    QTest::newRow("window font") << fonts::tahoma.toString() << QStringList{u"IPAPGothic"_s};
#else
    // Each face that the project's font packages bring, in the order its
    // family's chain tries them: fonts-kouzan-mouhitsu, fonts-aoyagi-kouzan-t,
    // fonts-ipafont-mincho, fonts-ipaexfont-mincho, fonts-dejavu-core and
    // fonts-ipafont-gothic.
    const QStringList minchos{u"IPAMincho"_s, u"IPAexMincho"_s};
    QTest::newRow("brush face") << fonts::gyosho.toString()
                                << QStringList{u"KouzanBrushFontGyousyo"_s, u"AoyagiKouzanFontT"_s}
            + minchos;
    QTest::newRow("mincho") << fonts::mincho.toString() << minchos;
    QTest::newRow("window font") << fonts::tahoma.toString()
                                 << QStringList{u"DejaVu Sans"_s, u"IPAPGothic"_s};
#endif
}

// Every face the packages bring for a family (or, on Windows, the program
// brings with it) stands in its chain, in order, and is installed: a face
// misspelt in the chain is simply no family, and would otherwise go unseen
// until the faces before it are missing.
void TestFaces::faceChains()
{
    QFETCH(QString, family);
    QFETCH(QStringList, faces);
    // (Qt keeps the chain's names in lower case.)
    QStringList lowerFaces;
    for (const QString &face : faces) {
        lowerFaces << face.toLower();
        QVERIFY2(QFontDatabase::hasFamily(face), qPrintable(face + u" is not installed"_s));
    }
    QStringList lowerChained;
    for (const QString &face : QFont::substitutes(family)) {
        if (lowerFaces.contains(face.toLower()))
            lowerChained << face.toLower();
    }
    QCOMPARE(lowerChained, lowerFaces);
}

// Every text the window shows, the menus' and the error box's included, is
// drawn with no empty box; on Windows, also only in faces the program names
// for it, never in one that the system's fallback happened upon.
void TestFaces::textsDrawnInChosenFaces()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.TimerGame->stop();

    QList<std::pair<QFont, QString>> texts;
    for (const QLabel *label : form.findChildren<QLabel *>())
        texts.append({label->font(), label->text()});
    for (const QAbstractButton *button : form.findChildren<QAbstractButton *>())
        texts.append({button->font(), button->text()});
    for (const QWidget *menu : std::initializer_list<QWidget *>{form.MainMenu1, form.N1, form.N6}) {
        for (const QAction *action : menu->actions())
            texts.append({menu->font(), action->text()});
    }
    const ErrorBoxSeen box = answerErrorBox([&] {
        QTest::mouseClick(form.MediaPlayer1->button(MediaPlayerStrip::Button(0)), Qt::LeftButton);
    });
    QVERIFY(box.shown);
    texts.append({box.font, box.text});
    QVERIFY(texts.size() > 20);

    for (const auto &[font, text] : texts) {
        if (text.isEmpty())
            continue;
        // (So every run below is drawn in a face, which has a name.)
        QVERIFY2(missingGlyphs(font, text) == 0, qPrintable(text));
#ifdef Q_OS_WIN
        QStringList named;
        for (const QString &family : font.families())
            named << family.toLower() << QFont::substitutes(family);
        for (const QGlyphRun &run : glyphRuns(font, text)) {
            const QString face = run.rawFont().familyName();
            QVERIFY2(named.contains(face.toLower()),
                     qPrintable(text + u" is drawn in "_s + face + u", not one of "_s
                                + named.join(u", "_s)));
        }
#endif
    }
}

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
