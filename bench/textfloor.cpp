// The toolkit's floor for what kotonami shows: a bare Qt main window of its
// size and caption that draws the same kinds of text in the same faces at
// the same sizes, with its fonts set up as kotonami sets up its own: the
// title, the date, the two buttons, the three menus, a question and eight
// answers, on plain labels and buttons, with no quiz logic and no widgets of
// kotonami's. With --timer it also runs an empty 100 ms timer.
#include "textfloor.h"

#include "fonts.h"
#include "turn.h"
#include "uta.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QString verse(int index)
{
    return QStringView(quiz::uta(index)).toString();
}

QLabel *label(const QString &text, QWidget *parent, QPoint at, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->move(at);
    label->resize(label->sizeHint());
    return label;
}

} // namespace

void buildTextFloor(QMainWindow &window)
{
    window.setWindowTitle(u"Form1"_s);
    window.setFont(fonts::font(fonts::tahoma, 11));
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);

    QMenuBar *menus = window.menuBar();
    menus->setFont(QApplication::font(menus));
    for (const QString &menu : {u"メニュー(&X)"_s, u"ゲームモード(&Y)"_s, u"画面モード(&Z)"_s})
        menus->addMenu(menu);

    label(u"コトナミゲーム"_s, client, {160, 32}, fonts::font(fonts::mincho, 19, true));
    label(u"２０１９．１０．１７　歌野詠人"_s, client, {690, 16}, window.font());
    (new QPushButton(u"次の歌"_s, client))->setGeometry(706, 160, 120, 39);
    (new QPushButton(u"終了"_s, client))->setGeometry(706, 220, 120, 81);

    // Poem 1 and the eight lower verses that follow it in the table.
    label(u"問題　　　"_s + verse(1), client, {93, 106}, fonts::font(fonts::gyosho, 24, true));
    const QFont answers = fonts::font(fonts::gyosho, 21);
    // Each answer at its slot's left in the answer panel.
    constexpr int lefts[quiz::slotCount] = {18, 18, 18, 16, 18, 18, 16, 16};
    for (int k = 1; k <= quiz::slotCount; ++k)
        label(verse(2 * k), client, {93 + lefts[k - 1], 160 + quiz::yr(k)}, answers);

    window.resize(834, 692 + menus->sizeHint().height());
}

#ifndef KOTONAMI_NO_FLOOR_MAIN
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    fonts::installSubstitutions();

    QMainWindow window;
    buildTextFloor(window);
    QTimer timer;
    if (app.arguments().contains(u"--timer"_s)) {
        QObject::connect(&timer, &QTimer::timeout, [] {});
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(100);
    }
    window.show();
    return app.exec();
}
#endif
