#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Ondrel");
    QApplication::setApplicationName("Velmora");

    QMainWindow window;
    window.setWindowTitle("Velmora");
    window.resize(900, 600);
    window.show();
    return app.exec();
}
