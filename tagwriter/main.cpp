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
    const QStringList arguments = QApplication::arguments();
    const bool hidden = arguments.size() >= 2 && arguments.at(1) == QLatin1String("/visible=hide");
    if (!hidden)
        window.show();
    return app.exec();
}
