// Widget tests of the window's layout, under the offscreen platform: every control where the
// design puts it, with its caption, font and colours, under any theme, before it is shown and
// after a resize; labels sized to their texts.
#include "panel.h"
#include "windowtest.h"

#include <QMenuBar>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;
using namespace windowtest;

namespace {

// WCAG's contrast ratio of two colours, from 1:1 to 21:1.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A desktop theme's palette: light text on a dark window.
QPalette themePalette(const QColor &window, const QColor &text)
{
    QPalette palette;
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    return palette;
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startWindowTests(); }

    void controls_data();
    void controls();
    void panels();
    void panelTextUnderThemes_data();
    void panelTextUnderThemes();
    void beforeShow();
    void clientArea();
    void labelsSizeToText();
    void remembersSizesPerFont();
    void dateFitsTheWindow();
};

void TestLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // an empty size: the label sizes itself
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");

    const QString tahoma = fonts::tahoma.toString();
    const QString gyosho = fonts::gyosho.toString();
    QTest::newRow("Image1") << u"Image1"_s << QRect(706, 35, 120, 105) << QString() << tahoma << 11
                            << false;
    QTest::newRow("LabelTitle") << u"LabelTitle"_s << QRect(160, 32, 0, 0) << u"コトナミゲーム"_s
                                << fonts::mincho.toString() << 19 << true;
    QTest::newRow("LabelDATE") << u"LabelDATE"_s << QRect(690, 16, 0, 0)
                               << u"２０１９．１０．１７　歌野詠人"_s << tahoma << 11 << false;
    QTest::newRow("ButtonNX") << u"ButtonNX"_s << QRect(706, 160, 120, 39) << u"次の歌"_s << tahoma
                              << 11 << false;
    QTest::newRow("Button1") << u"Button1"_s << QRect(706, 220, 120, 81) << u"終了"_s << tahoma
                             << 11 << false;
    QTest::newRow("ProgressBar") << u"ProgressBar"_s << QRect(93, 625, 337, 17) << QString()
                                 << tahoma << 11 << false;
    QTest::newRow("MediaPlayer1") << u"MediaPlayer1"_s << QRect(431, -1, 253, 30) << QString()
                                  << tahoma << 11 << false;
    QTest::newRow("PanelAns") << u"PanelAns"_s << QRect(93, 160, 337, 449) << QString() << tahoma
                              << 11 << false;
    QTest::newRow("Panel1") << u"Panel1"_s << QRect(56, 90, 601, 64) << QString() << tahoma << 11
                            << false;
    QTest::newRow("LabelKami") << u"LabelKami"_s << QRect(37, 0, 0, 0) << QString() << gyosho << 24
                               << true;
    constexpr int lefts[] = {18, 18, 18, 16, 18, 18, 16, 16};
    for (int k = 1; k <= quiz::slotCount; ++k) {
        const QString name = u"LabelSimo"_s + QString::number(k);
        QTest::newRow(qPrintable(name))
            << name << QRect(lefts[k - 1], quiz::yr(k), 0, 0) << QString() << gyosho << 21 << false;
    }
}

// Every control where the design puts it, with its caption and font.
void TestLayout::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);

    TForm1 form;
    auto *widget = form.findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->objectName(), name);
    if (geometry.size().isEmpty()) {
        QCOMPARE(widget->x(), geometry.x());
        if (geometry.y() != 0)
            QCOMPARE(widget->y(), geometry.y());
        QCOMPARE(widget->size(), widget->sizeHint());
    } else {
        // Where the design puts a control: in the client area, or in its
        // panel, whatever stands between them that draws nothing.
        QWidget *designParent = qobject_cast<Panel *>(widget->parentWidget())
            ? widget->parentWidget()
            : form.centralWidget();
        QCOMPARE(QRect(widget->mapTo(designParent, QPoint()), widget->size()), geometry);
    }
    if (!caption.isNull()) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            QCOMPARE(label->text(), caption);
        else
            QCOMPARE(qobject_cast<QPushButton *>(widget)->text(), caption);
    }
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), pixels);
    QCOMPARE(widget->font().bold(), bold);
}

void TestLayout::panels()
{
    TForm1 form;
    QCOMPARE(form.PanelAns->colour(), QColor(187, 210, 198));
    QCOMPARE(form.Panel1->colour(), QColor(254, 241, 211));
    for (QLabel *slot : form.answerSlots())
        QCOMPARE(slot->parentWidget(), form.PanelAns);
    QCOMPARE(form.LabelKami->parentWidget(), form.Panel1);

    // The panel paints its colour inside a bevel that is light above and
    // dark below.
    // (Below the last slot nothing is drawn on the panel's own colour.)
    const QImage image = form.PanelAns->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    QCOMPARE(image.pixelColor(int(300 * ratio), int(430 * ratio)), QColor(187, 210, 198));
    QVERIFY(image.pixelColor(int(300 * ratio), 0).lightness()
            > image.pixelColor(int(300 * ratio), image.height() - 1).lightness());
    QVERIFY(!form.ProgressBar->isTextVisible());
}

void TestLayout::panelTextUnderThemes_data()
{
    QTest::addColumn<QPalette>("theme");
    QTest::addColumn<bool>("changedWhileRunning");

    const QPalette dark = themePalette(QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xec));
    const QPalette highContrast = themePalette(Qt::black, Qt::white);
    QTest::newRow("dark") << dark << false;
    QTest::newRow("high contrast, white on black") << highContrast << false;
    QTest::newRow("dark, switched to while running") << dark << true;
}

// The verses stand dark on their fixed panels under any theme; the rest of
// the window follows the theme.
void TestLayout::panelTextUnderThemes()
{
    QFETCH(QPalette, theme);
    QFETCH(bool, changedWhileRunning);

    const QPalette original = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
    if (!changedWhileRunning)
        QApplication::setPalette(theme);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (changedWhileRunning)
        QApplication::setPalette(theme);
    // The title stands on the window's own background: it follows the theme,
    // which also tells that the new palette has reached every widget.
    const QColor themeText = theme.color(QPalette::WindowText);
    QTRY_COMPARE(form.LabelTitle->palette().color(form.LabelTitle->foregroundRole()), themeText);

    QList<QPair<QLabel *, Panel *>> onPanels = {{form.LabelKami, form.Panel1}};
    for (QLabel *slot : form.answerSlots())
        onPanels.append({slot, form.PanelAns});
    for (const auto &[label, panel] : onPanels) {
        const QColor text = label->palette().color(label->foregroundRole());
        QVERIFY2(contrast(text, panel->colour()) >= 7.0,
                 qPrintable(u"%1: %2 on %3"_s.arg(label->objectName(), text.name(),
                                                  panel->colour().name())));
    }

    QCOMPARE(form.LabelDATE->palette().color(form.LabelDATE->foregroundRole()), themeText);
    QCOMPARE(form.palette().color(QPalette::Window), theme.color(QPalette::Window));
    QCOMPARE(form.ButtonNX->palette().color(QPalette::ButtonText),
             theme.color(QPalette::ButtonText));
}

// Before the window is first shown it already holds the first question.
void TestLayout::beforeShow()
{
    TForm1 form;
    QVERIFY(!form.isVisible());
    QCOMPARE(form.windowTitle(), u"Form1"_s);
    QCOMPARE(form.objectName(), u"Form1"_s);
    QVERIFY(!form.windowIcon().isNull());
    QVERIFY(form.LabelKami->text().startsWith(u"問題　　　"_s));
    QVERIFY(showsLegalTurn(form));
    for (QLabel *label : form.answerSlots())
        QVERIFY(!label->text().startsWith(u"LabelSimo"_s));
    QCOMPARE(form.ProgressBar->minimum(), quiz::answerbar::minimum);
    QCOMPARE(form.ProgressBar->maximum(), quiz::answerbar::maximum);
    QCOMPARE(form.ProgressBar->value(), 1);
    QVERIFY(form.TimerGame->isActive());
    QCOMPARE(form.TimerGame->interval(), quiz::answerbar::tickMilliseconds);
    QCOMPARE(form.TimerGame->timerType(), Qt::PreciseTimer);
}

void TestLayout::clientArea()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.centralWidget()->size(), QSize(834, 692));
    QCOMPARE(form.centralWidget()->y(), form.menuBar()->height());

    // Resizing moves and resizes nothing.
    const QRect panel = form.PanelAns->geometry();
    form.resize(400, 300);
    QTRY_COMPARE(form.centralWidget()->width(), 400);
    QCOMPARE(form.PanelAns->geometry(), panel);
}

// A label fits its text and grows to the right; the panel does not grow
// and cuts the label off at its edge.
void TestLayout::labelsSizeToText()
{
    TForm1 form;
    // Poem 57 has the longest upper verse, and poem 20's lower verse is among
    // the longest answers.
    form.showTurn(quiz::makeTurn(57, 40, 1));
    const QRect panel = form.Panel1->geometry();
    QCOMPARE(form.LabelKami->pos(), QPoint(37, 16));
    QCOMPARE(form.LabelKami->size(), form.LabelKami->sizeHint());
    QVERIFY(form.LabelKami->width() > form.Panel1->width() - 37);
    QCOMPARE(form.Panel1->geometry(), panel);

    const int shortWidth = form.LabelSimo1->width();
    form.showTurn(quiz::makeTurn(20, 42, 1));
    QCOMPARE(form.LabelSimo1->text(), u"みをつくしても　あはむとぞおもふ　"_s);
    QVERIFY(form.LabelSimo1->width() > shortWidth);
    QCOMPARE(form.LabelSimo1->x(), 18);
    QCOMPARE(form.LabelSimo1->size(), form.LabelSimo1->sizeHint());
    QCOMPARE(form.PanelAns->size(), QSize(337, 449));
}

// Sizes found once are reused, but a new font lays the texts out anew.
void TestLayout::remembersSizesPerFont()
{
    QWidget parent;
    const auto sizes = std::make_shared<FittingLabel::SizeCache>();
    FittingLabel first(&parent, sizes);
    FittingLabel second(&parent, sizes);
    first.setFittedText(u"わが衣手は　露にぬれつつ　"_s);
    second.setFittedText(u"わが衣手は　露にぬれつつ　"_s);
    QCOMPARE(sizes->size(), 1);
    QCOMPARE(second.size(), second.sizeHint());

    QFont larger = first.font();
    larger.setPixelSize(40);
    first.setFont(larger);
    second.setFont(larger);
    first.setFittedText(u"わが衣手は　露にぬれつつ　"_s);
    QCOMPARE(first.size(), first.sizeHint());
    QVERIFY(first.width() > second.width());
}

// The date keeps about its design width in the window's font, and so stays
// inside the window.
void TestLayout::dateFitsTheWindow()
{
    TForm1 form;
    QVERIFY2(form.LabelDATE->width() >= 100 && form.LabelDATE->width() <= 140,
             qPrintable(QString::number(form.LabelDATE->width())));
    QVERIFY(form.LabelDATE->geometry().right() < 834);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
