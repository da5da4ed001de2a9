#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace TestSupport {

// The whole file; empty when it cannot be read.
QByteArray fileContents(const QString& path);
// Writes the file, its folders made, and gives it the modification time
// when that is valid; false when it could not.
bool writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = QDateTime());

} // namespace TestSupport
