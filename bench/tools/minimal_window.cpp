// The limit for the start-up benchmark: the least a Qt program does to show a window that
// draws text. One label is enough to resolve a font, as every window of the programs does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(320, 200);
    QLabel label("Minimal window", &window);
    label.move(16, 16);
    window.show();
    return application.exec();
}
