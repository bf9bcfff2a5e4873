// The limit for the start-up benchmark: the least a Qt program does to show a window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(320, 200);
    window.show();
    return application.exec();
}
