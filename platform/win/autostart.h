#pragma once

#include <QString>
#include <QStringList>

namespace Win {

// Start with the session: one XDG autostart entry ("<name>.desktop" in the
// user's autostart folder) per name, the counterpart of a value under the
// user's Run key. Names that are no plain file name are refused.
QString autostartFolder();
bool hasAutostartEntry(const QString& name);
// Writes the entry through a temporary file; false when it cannot.
bool writeAutostartEntry(const QString& name, const QString& program, const QStringList& arguments);
// True when no entry of that name is left.
bool removeAutostartEntry(const QString& name);

// The Exec line of a desktop entry that starts the program with exactly
// these arguments: every word quoted and escaped as the desktop entry
// format asks, so no text is read as a field code or split again.
QString desktopExecLine(const QString& program, const QStringList& arguments);

} // namespace Win
