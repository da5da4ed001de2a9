#pragma once

#include "bassqt/basscpp.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// The codec kinds that a network address without a scheme or extension rule
// is tried with, in order.
inline QList<uint> codecChain()
{
    return {BASS::CodecPlain, BASS::CodecAAC, BASS::CodecMP4, BASS::CodecWMA, BASS::CodecFLAC};
}

// Local files open as float samples, the file name in UTF-16.
const DWORD kFileFlags = BASS_UNICODE | BASS_SAMPLE_FLOAT;

inline QStringList linesStartingWith(const QStringList& lines, const QString& start)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(start))
            found << line;
    }
    return found;
}

// An engine that writes down what it reports: its log lines and events in
// one list, in order, and the channel volume at the steps of playing and
// stopping. Events may come from the library's threads.
class EngineProbe : public BASS::CBass
{
public:
    QStringList Entries() const
    {
        QMutexLocker lock(&m_mutex);
        return m_entries;
    }
    QList<uint> EventCodes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_codes;
    }
    int EventCount(uint code) const { return EventCodes().count(code); }
    QStringList LinesStartingWith(const QString& start) const { return linesStartingWith(Entries(), start); }
    void ClearEntries()
    {
        QMutexLocker lock(&m_mutex);
        m_entries.clear();
        m_codes.clear();
    }

    static QString EventEntry(uint code, uint param)
    {
        return QStringLiteral("event %1 %2").arg(code, 0, 16).arg(param);
    }

    float Volume()
    {
        float volume = -1.0f;
        BASS_ChannelGetAttribute(GetHChannel(), BASS_ATTRIB_VOL, &volume);
        return volume;
    }

    // What the channel volume was when the buffer wait began and when the
    // stop began; -1 before that.
    float volumeAtWait = -1.0f;
    float volumeAtStopping = -1.0f;
    int plays = 0;
    int stoppedHooks = 0;
    QStringList shownErrors;

    BASS::StreamHeaderValues& HeaderValues() { return m_headerValues; }
    const BASS::ChannelInfo& CachedChannelInfo() const { return m_channelInfo; }

    void AddLog(const QString& text) override { Append(QStringLiteral("log ") + text, 0, false); }
    void SendBassEvent(uint code, uint param) override { Append(EventEntry(code, param), code, true); }
    void WaitForConnection() override
    {
        volumeAtWait = Volume();
        CBass::WaitForConnection();
    }
    void OnPlay() override { ++plays; }
    void OnStopping() override { volumeAtStopping = Volume(); }
    void OnStopped() override { ++stoppedHooks; }
    void ShowError(const QString& message, bool show) override
    {
        shownErrors << QStringLiteral("%1|%2").arg(message).arg(show);
    }

private:
    void Append(const QString& entry, uint code, bool isEvent)
    {
        QMutexLocker lock(&m_mutex);
        m_entries << entry;
        if (isEvent)
            m_codes << code;
    }

    mutable QMutex m_mutex;
    QStringList m_entries;
    QList<uint> m_codes;
};
