#include "videoplayer/application.h"
#include "videoplayer/mainwindow.h"

namespace {

const QString kWakeUpMessage = QStringLiteral("Wake up!");
const int kWakeUpTimeoutMs = 5000;

} // namespace

int main(int argc, char** argv)
{
    Application app(argc, argv);
    // A second start brings the running one forward and ends.
    if (app.sendMessage(kWakeUpMessage, kWakeUpTimeoutMs))
        return 0;
    MainWindow window;
    window.show();
    app.setActivationWindow(&window, true);
    QObject::connect(&app, &Application::messageReceived, &window, &MainWindow::slot_oneInstance);
    return app.exec();
}
