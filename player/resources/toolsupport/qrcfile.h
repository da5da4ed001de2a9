#pragma once

// The qrc file the build-time resource tools write: entries are collected,
// then written in one go so a failed tool leaves no half-written list.

#include <QString>

class QrcFile
{
public:
    explicit QrcFile(const QString& prefix);

    // `file` is relative to the qrc file; the resource is reached as prefix/alias.
    void add(const QString& alias, const QString& file);
    bool write(const QString& path) const;

private:
    QString m_prefix;
    QString m_entries;
};

// Prints "<tool>: <message>" on stderr and returns false for the caller's return.
bool toolFailure(const char* tool, const QString& message);
