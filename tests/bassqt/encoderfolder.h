#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A temporary encoder folder holding stand-in programs of the given names.
class EncoderFolder
{
public:
    explicit EncoderFolder(const QStringList& programs = {})
    {
        for (const QString& name : programs)
            addProgram(name);
    }

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    void addProgram(const QString& name, bool executable = true)
    {
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

private:
    QTemporaryDir m_folder;
};
