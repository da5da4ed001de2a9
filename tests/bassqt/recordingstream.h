#pragma once

#include "bassqt/stream.h"
#include "tests/bassqt/playedsound.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// A stream that keeps the errors it would show (from any thread) instead of
// showing boxes, and tells which encoder command line it started.
// A class derived from it whose members the layer's threads touch frees
// the stream in its own destructor too, before those members go.
class RecordingStream : public BASS::Stream
{
public:
    // Errors come from the layer's threads until the stream is freed.
    ~RecordingStream() override { StreamFree(); }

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
