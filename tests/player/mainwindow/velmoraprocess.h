#pragma once

#include "tests/player/storage/storagetest.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QtTest>

// The real program in a process of its own, in the test's home. Its
// diagnostics are read to see what it did.
class VelmoraProcess
{
public:
    // Installed unless a program folder is given: settings and data then
    // live in the test's home. The program's own debug lines are on (Qt's
    // would slow it many times over) unless other logging rules are given;
    // empty ones leave the program's own. A benchmark beside another
    // program's window names the display's platform.
    explicit VelmoraProcess(const QStringList& arguments, const QString& program = QStringLiteral(VELMORA_PROGRAM),
                            const QString& programFolder = StorageTest::installedProgramFolder(),
                            const QString& loggingRules = QStringLiteral("velmora.*.debug=true"),
                            const QString& platform = QStringLiteral("offscreen"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (loggingRules.isEmpty())
            environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        else
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        environment.insert(QStringLiteral("VELMORA_PROGRAM_FOLDER"), programFolder);
        QDir().mkpath(programFolder);
        if (programFolder == StorageTest::installedProgramFolder())
            keepDirectoryLocal();
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
    }

    ~VelmoraProcess()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Until a line of the program's output holds the text.
    bool waitForOutput(const QString& text, int timeoutMs = 20000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (!output().contains(text)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return output().contains(text);
            m_process.waitForReadyRead(100);
        }
        return true;
    }

    // The exit code, or -1 when the program did not end normally in time.
    int waitForExit(int timeoutMs = 20000)
    {
        if (!m_process.waitForFinished(timeoutMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        output();
        return m_process.exitCode();
    }

    // As the session's end does: the window is taken down in order.
    int terminate()
    {
        m_process.terminate();
        return waitForExit();
    }

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }

    QString output()
    {
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_output;
    }

private:
    // The program's start-up asks the directory, the station page of the
    // first favourite what is on now, and the New Stations pane the user's
    // country: a loopback port where nothing listens, unless the test named
    // a server of its own. The test's own settings go on disk first: the
    // program reads the files as this process leaves them.
    static void keepDirectoryLocal()
    {
        StorageTest::editIni(StorageTest::defaultDataFolder() + QStringLiteral("/Ondrel/Velmora.ini"),
                             [](QSettings& shared) {
                                 for (const char* key : {"Services/Directory", "Services/TuneIn", "Services/RadioTime",
                                                         "Services/PublicIp", "Services/IpLocation"}) {
                                     if (!shared.contains(QLatin1String(key)))
                                         shared.setValue(QLatin1String(key), QStringLiteral("http://127.0.0.1:9/"));
                                 }
                             });
    }

    QProcess m_process;
    QString m_output;
};

// What the program logs at the moments a test waits for.
namespace VelmoraLog {
inline const QString kShown = QStringLiteral("ProgramStart::runWindow shown");
inline const QString kStartedHidden = QStringLiteral("ProgramStart::runWindow started hidden");
inline const QString kHandedOver = QStringLiteral("ProgramStart::run handed over");
inline const QString kRestored = QStringLiteral("Saffrel::restoreWindow");
inline const QString kMessage = QStringLiteral("Saffrel::slot_oneInstance");
} // namespace VelmoraLog
