#pragma once

#include "platform/audiolib/bass.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QVector>

// What a decoding channel of float samples hands out, and where the sound of
// each title is reached: the DSP step keeps the samples, the mix-time title
// sync the frame it comes at, the ordinary title sync the titles found.
class TitleWatch
{
public:
    struct Reached
    {
        qint64 frame;
        DWORD title;
    };

    explicit TitleWatch(HSTREAM stream)
        : m_stream(stream)
    {
        BASS_CHANNELINFO info {};
        BASS_ChannelGetInfo(stream, &info);
        channels = int(info.chans);
        rate = int(info.freq);
        BASS_ChannelSetDSP(stream, &TitleWatch::onSamples, this, 0);
        mixTimeSyncSet = BASS_ChannelSetSync(stream, BASS_SYNC_META | BASS_SYNC_MIXTIME, 0, &TitleWatch::onReached, this);
        BASS_ChannelSetSync(stream, BASS_SYNC_META, 0, &TitleWatch::onFound, this);
    }

    // Decodes up to `seconds` of sound, less at the end.
    void decode(double seconds)
    {
        QVector<float> buffer(4096 * channels);
        const qint64 wanted = qint64(seconds * rate) * channels;
        while (samples.size() < wanted) {
            const DWORD got = BASS_ChannelGetData(m_stream, buffer.data(), DWORD(buffer.size() * 4) | BASS_DATA_FLOAT);
            if (got == DWORD(-1) || got == 0)
                break;
        }
    }

    // The frames where the title's sound was reached.
    QList<qint64> framesReached(DWORD title) const
    {
        QList<qint64> frames;
        for (const Reached& one : reached) {
            if (one.title == title)
                frames << one.frame;
        }
        return frames;
    }

    QList<DWORD> found() const
    {
        QMutexLocker lock(&m_mutex);
        return m_found;
    }

    int channels = 0;
    int rate = 0;
    bool mixTimeSyncSet = false;
    QVector<float> samples; // interleaved, as the DSP step saw them
    QList<Reached> reached;

private:
    static void onSamples(HDSP, DWORD, void* buffer, DWORD length, void* user)
    {
        auto* watch = static_cast<TitleWatch*>(user);
        const auto* floats = static_cast<const float*>(buffer);
        for (DWORD i = 0; i < length / 4; ++i)
            watch->samples << floats[i];
    }

    static void onReached(HSYNC, DWORD, DWORD title, void* user)
    {
        auto* watch = static_cast<TitleWatch*>(user);
        watch->reached << Reached {watch->samples.size() / watch->channels, title};
    }

    static void onFound(HSYNC, DWORD, DWORD title, void* user)
    {
        auto* watch = static_cast<TitleWatch*>(user);
        QMutexLocker lock(&watch->m_mutex);
        watch->m_found << title;
    }

    const HSTREAM m_stream;
    mutable QMutex m_mutex; // the title sync runs on the library's thread
    QList<DWORD> m_found;
};
