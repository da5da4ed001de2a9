#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {

// The whole file; empty when it cannot be read.
QByteArray fileContents(const QString& path);

} // namespace TestSupport
