// A second program for the single-instance tests.
//   send <id> <message>  hands the message to the running copy: exit 0 when it took it, 1 otherwise
//   serve <id>           runs as the copy, prints "ready", then the first message it gets, and ends
//   crash <id>           runs as the copy and ends without cleaning up, like a crash

#include "qtextlib/qtsingleapplication.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    QT_EXT::QtSingleApplication app(QString::fromUtf8(argv[2]), argc, argv);
    if (mode == "send" && argc > 3)
        return app.sendMessage(QString::fromUtf8(argv[3])) ? 0 : 1;
    if (mode == "crash")
        std::_Exit(3);
    if (mode != "serve")
        return 2;
    QObject::connect(&app, &QT_EXT::QtSingleApplication::messageReceived, [&app](const QString& message) {
        std::printf("%s\n", message.toUtf8().constData());
        app.quit();
    });
    QTimer::singleShot(30000, &app, [&app] { app.exit(4); });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
