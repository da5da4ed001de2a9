// A companion program as the tests start it: listens under a name with the
// program's own message channel and appends what it hears to a file.
//   fakecompanion NAME LOGFILE QUITCOMMAND [ARGUMENTS...]
// The first line is "started" and the arguments after QUITCOMMAND; then one
// line "%1|%2" per message. QUITCOMMAND ends it, as does a minute's life.

#include "qtextlib/ipcsocket.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTimer>

namespace {

const int kLifetimeMs = 60000;

void appendLine(const QString& path, const QString& line)
{
    QFile file(path);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4)
        return 2;
    const QString logPath = arguments.at(2);
    const uint quitCommand = arguments.at(3).toUInt();
    QT_EXT::IPCSocket server(nullptr, arguments.at(1));
    QObject::connect(&server, &QT_EXT::IPCSocket::signal_commandReceived, [&](uint command, const QString& text) {
        appendLine(logPath, QStringLiteral("%1|%2").arg(command).arg(text));
        if (command == quitCommand)
            app.quit();
    });
    appendLine(logPath, (QStringList(QStringLiteral("started")) + arguments.mid(4)).join(QLatin1Char(' ')));
    QTimer::singleShot(kLifetimeMs, &app, &QCoreApplication::quit);
    return app.exec();
}
