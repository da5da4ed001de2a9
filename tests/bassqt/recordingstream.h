#pragma once

#include "bassqt/stream.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTest>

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

// How far the stream has played, in seconds.
inline double playedUpTo(BASS::CBass& stream)
{
    return stream.ChannelBytes2Seconds(stream.ChannelGetPosition(BASS_POS_BYTE));
}

// Waits until the stream has played `seconds` more of its sound, which a
// recording then holds however slowly a busy machine plays it.
inline bool waitForPlayed(BASS::CBass& stream, double seconds)
{
    const double from = playedUpTo(stream);
    return QTest::qWaitFor([&stream, from, seconds] { return playedUpTo(stream) - from >= seconds; },
                           int(seconds * 1000) + 30000);
}
