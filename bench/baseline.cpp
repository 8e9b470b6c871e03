// The toolkit's floor: a bare Qt main window of kotonami's size and caption
// with no controls. With --timer it also runs an empty 100 ms timer, the
// floor of ten wake-ups a second.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(834, 711);
    QTimer timer;
    if (app.arguments().contains(QStringLiteral("--timer"))) {
        QObject::connect(&timer, &QTimer::timeout, [] {});
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(100);
    }
    window.show();
    return app.exec();
}
