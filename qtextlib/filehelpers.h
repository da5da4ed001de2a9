#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace QT_EXT {

// File helpers. findFiles and deleteToRecycleBin are also called on the
// recordings clean-up thread; none of them keeps state of its own.

// Deletes a file or folder: to the trash when allowUndo is set and Shift is
// not held (Shift is only read on the GUI thread), else for good. Linux asks
// no confirmation either way, so noConfirmation changes nothing.
bool deleteToRecycleBin(const QString& path, bool allowUndo, bool noConfirmation);
// Appends every file below the folder, at any depth, whose name matches one
// of the filters. Hidden entries are skipped, folder links not followed.
// A stop test, when given, is asked before each folder is listed: once it
// answers true, no further folder is listed.
void findFiles(QStringList& out, const QString& folder, const QStringList& nameFilters,
               const std::function<bool()>& stopped = {});
// Deletes the folder with everything in it; a missing folder counts as
// removed. Links and hidden entries are left alone, which makes it fail.
bool removeFolderTree(const QString& folder);
// Where keepDamagedCopy keeps a copy of the file: beside it as
// "<name>_damaged.<suffix>", else the first free "<name>_damaged<n>.<suffix>"
// from 2 on; an earlier copy with the same bytes is reused.
QString damagedCopyPath(const QString& path);
// Copies a file that did not read cleanly aside before the program writes
// over it, never over an earlier copy. Answers the copy's path; empty when
// nothing could be copied.
QString keepDamagedCopy(const QString& path);
// The MIME type of an audio file extension (exact, case-sensitive);
// "unknown" for any other text.
QString mimeTypeOfFormat(const QString& extension);

} // namespace QT_EXT
