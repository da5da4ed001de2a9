#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

namespace Win {

// Writes a file whole or not at all, through a QSaveFile: the old file is
// replaced only when the new one opened, `write` answered true and the
// flush took every byte. A full disk refuses bytes only when the buffer
// goes out, and QSaveFile::commit alone lets that pass: it would put a cut
// or empty file in place of the old one. False with the reason in error.
bool saveFileWhole(const QString& path, const std::function<bool(QIODevice& file)>& write, QString* error = nullptr,
                   QIODevice::OpenMode mode = QIODevice::WriteOnly);
// The file's bytes, as they are.
bool saveFileWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                   QIODevice::OpenMode mode = QIODevice::WriteOnly);

} // namespace Win
