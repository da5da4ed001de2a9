/*
 * Manages desktop entry files in the user's autostart folder, which the desktop session reads to
 * start programs at login. Each name maps to one file through entryPath, and the functions that
 * take a name check it with isPlainName before a path is built from it. The Exec value passes
 * through two layers of escaping, one for quoted words and one for entry strings.
 */
#include "platform/win/autostart.h"

#include "platform/win/logcategories.h"
#include "platform/win/savefile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Win {

namespace {

// A slash would let the name lead out of the folder, so "../x" is refused.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\n'));
}

QString entryPath(const QString& name)
{
    return autostartFolder() + QLatin1Char('/') + name + QLatin1String(".desktop");
}

// One word of an Exec line: quoted, with the four characters that stay
// special inside quotes escaped.
QString quotedWord(const QString& word)
{
    QString quoted;
    quoted.reserve(word.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : word) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// The string escapes of a desktop entry value.
QString escapedValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            escaped += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("\\r");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

QString autostartFolder()
{
    // The configuration folder shared by all programs, usually ~/.config, not one of this
    // program's own.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/autostart");
}

bool hasAutostartEntry(const QString& name)
{
    return isPlainName(name) && QFile::exists(entryPath(name));
}

// The entry escapes come last because a reader of the file undoes them first. The argument $5 is
// first quoted as "\$5" and then stands in the line as "\\$5".
QString desktopExecLine(const QString& program, const QStringList& arguments)
{
    QStringList words{quotedWord(QDir::toNativeSeparators(program))};
    for (const QString& argument : arguments)
        words << quotedWord(argument);
    // A plain "%" would start a field code.
    return escapedValue(words.join(QLatin1Char(' ')).replace(QLatin1Char('%'), QLatin1String("%%")));
}

bool writeAutostartEntry(const QString& name, const QString& program, const QStringList& arguments)
{
    // mkpath also succeeds when the folder is already there.
    if (!isPlainName(name) || !QDir().mkpath(autostartFolder())) {
        qCWarning(lcPlatform) << "Win::writeAutostartEntry cannot write" << name;
        return false;
    }
    const QString entry = QLatin1String("[Desktop Entry]\nType=Application\nName=") + escapedValue(name)
                          + QLatin1String("\nExec=") + desktopExecLine(program, arguments)
                          + QLatin1String("\nX-GNOME-Autostart-enabled=true\n");
    return saveFileWhole(entryPath(name), entry.toUtf8());
}

bool removeAutostartEntry(const QString& name)
{
    if (!isPlainName(name))
        return false;
    const QString path = entryPath(name);
    // A missing entry counts as removed, so a second call succeeds too.
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace Win
