// The program entry: one application, one window, its event loop.
#include "fonts.h"
#include "tform1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    fonts::installSubstitutions();
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
