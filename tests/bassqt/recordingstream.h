#pragma once

#include "bassqt/stream.h"
#include "tests/bassqt/playedsound.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// A stream that keeps the errors it would show (from any thread) instead of
// showing boxes, and tells which encoder command line it started.
class RecordingStream : public BASS::Stream
{
public:
    QStringList Errors() const
    {
        QMutexLocker lock(&m_mutex);
        return m_errors;
    }
    QString EncoderCommandLine() const { return m_encoderCommandLine; }

    void ShowError(const QString& message, bool) override
    {
        QMutexLocker lock(&m_mutex);
        m_errors << message;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_errors;
};
