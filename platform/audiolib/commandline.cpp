/*
 * Splits a command line into program and arguments, and also accepts an unquoted program path with
 * blanks by testing ever longer beginnings against the file system.
 */
#include "platform/audiolib/commandline.h"

#include <QFileInfo>
#include <QProcess>

namespace AudioLib {

namespace {

bool isProgramFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QStringList CommandLine::split(const QString& text)
{
    const QString line = text.trimmed();
    const QStringList words = QProcess::splitCommand(line);
    if (words.isEmpty() || line.startsWith('"') || isProgramFile(words.first()))
        return words;
    // For `/opt/my tools/enc -b 128`, `/opt/my` is no program but `/opt/my tools/enc` is, leaving
    // `-b` and `128`.
    for (int blank = line.indexOf(' '); blank > 0; blank = line.indexOf(' ', blank + 1)) {
        const QString head = line.left(blank);
        if (head.contains('"'))
            break;
        if (isProgramFile(head))
            return QStringList {head} + QProcess::splitCommand(line.mid(blank + 1));
    }
    return words;
}

} // namespace AudioLib
