#pragma once

#include <QString>
#include <QVariant>

namespace QT_EXT {

// What keeps a program's INI files while it runs. A program that holds its
// settings in memory installs one (Settings::setBackend), so that the
// library's own keys in the same file go through it and the file is never
// written by two hands. Keys are QSettings' full keys ("Group/Key").
// Called from any thread.
class SettingsBackend
{
public:
    virtual ~SettingsBackend() = default;
    virtual QVariant value(const QString& path, const QString& key, const QVariant& defaultValue) = 0;
    virtual void setValue(const QString& path, const QString& key, const QVariant& value) = 0;
};

} // namespace QT_EXT
