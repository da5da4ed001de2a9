// A program for the restart test, built on the real main window.
//   --first   builds the window and asks for the restart without a question
//   (none)    the restarted copy: appends to the file RESTART_PROBE_MARKER
//             names whether it became the running copy, whether the
//             first copy's window state was saved before it started, and
//             the data folder it started with

#include "player/mainwindow/saffrel.h"
#include "player/storage/appsettings.h"
#include "qtextlib/qtsingleapplication.h"

#include <QFile>
#include <QSettings>
#include <QThread>
#include <QTimer>

namespace {

const QString kId = QStringLiteral("velmora-restart-probe");

bool windowStateSaved()
{
    const QStringList keys = QSettings(AppSettings::instance().settingsFilePath(), QSettings::IniFormat).allKeys();
    for (const QString& key : keys) {
        if (key.startsWith(QLatin1String("Window")))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QT_EXT::QtSingleApplication app(kId, argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--first") {
        Saffrel window;
        QTimer::singleShot(0, &window, [&window] { window.askRestart(true, false); });
        const int code = app.exec();
        // The old copy's teardown goes on while the new copy starts.
        QThread::sleep(2);
        return code;
    }
    QFile marker(qEnvironmentVariable("RESTART_PROBE_MARKER"));
    if (!marker.open(QIODevice::Append))
        return 2;
    marker.write(QStringLiteral("started primary=%1 saved=%2 data=%3\n")
                     .arg(int(app.isPrimary()))
                     .arg(int(windowStateSaved()))
                     .arg(AppSettings::instance().dataFolder())
                     .toUtf8());
    return 0;
}
