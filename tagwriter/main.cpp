#include "tagwriter/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(MainWindow::kProgramName);
    MainWindow window;
    // A second Lumaset could never get a job: the first one has the name.
    if (!window.isListening())
        return 0;
    if (MainWindow::startsHidden(QApplication::arguments()))
        window.setEndsWithProgram(true);
    else
        window.show();
    return app.exec();
}
