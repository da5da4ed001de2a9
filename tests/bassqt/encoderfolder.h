#pragma once

#include "bassqt/basscpp.h"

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
    // The engines' folder is process-wide: it goes back to the default with this one.
    ~EncoderFolder()
    {
        if (m_used)
            BASS::CBass::SetEncoderFolder(QString());
    }
    EncoderFolder(const EncoderFolder&) = delete;
    EncoderFolder& operator=(const EncoderFolder&) = delete;

    // Makes it the folder the engines take their encoders from.
    void use()
    {
        BASS::CBass::SetEncoderFolder(path());
        m_used = true;
    }

    QString path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    bool addProgram(const QString& name, bool executable = true) { return addScript(name, "exit 0\n", executable); }

    // A shell script of the given commands; false when it could not be written.
    bool addScript(const QString& name, const QByteArray& commands, bool executable = true)
    {
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + commands) < 0)
            return false;
        file.close();
        return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

private:
    QTemporaryDir m_folder;
    bool m_used = false;
};
