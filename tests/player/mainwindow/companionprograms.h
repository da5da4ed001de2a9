#pragma once

#include "tests/support/filecontents.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

// Stand-ins for the programs the window starts: shell scripts in the place
// of the real files that run the fake companion (or just note their
// arguments), each writing what it got to a log file.
namespace CompanionPrograms {

inline QString logPath(const QString& folder, const QString& file)
{
    return QDir(folder).filePath(file + QStringLiteral(".log"));
}

inline void writeScript(const QString& path, const QString& body)
{
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
}

// A companion under `file` in the folder that listens as `serverName`
// `startSeconds` after it was started and ends on `quitCommand`; its log is
// logPath(folder, file).
inline void install(const QString& folder, const QString& file, const QString& serverName, uint quitCommand,
                    int startSeconds = 0)
{
    QFile::remove(logPath(folder, file));
    writeScript(QDir(folder).filePath(file), QStringLiteral("sleep %5; exec '%1' '%2' '%3' %4 \"$@\"")
                                                 .arg(QStringLiteral(FAKE_COMPANION_PROGRAM), serverName,
                                                      logPath(folder, file))
                                                 .arg(quitCommand)
                                                 .arg(startSeconds));
}

// A program that writes each argument on a line of its log and ends.
inline void installArgumentWriter(const QString& folder, const QString& file)
{
    QFile::remove(logPath(folder, file));
    writeScript(QDir(folder).filePath(file),
                QStringLiteral("printf '%s\\n' \"$@\" > '%1'").arg(logPath(folder, file)));
}

inline QStringList logLines(const QString& path)
{
    return QString::fromUtf8(TestSupport::fileContents(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Until the log has `count` lines. A busy machine may take seconds to start
// a companion program.
inline QStringList waitForLines(const QString& path, int count, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (logLines(path).size() < count && !deadline.hasExpired())
        QTest::qWait(50);
    return logLines(path);
}

} // namespace CompanionPrograms
