#pragma once

#include "bassqt/bassqt.h"
#include "tests/bassqt/engineprobe.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>

#include <functional>

// A stream player that keeps its log lines (written on any thread).
class StreamProbe : public BASS::BassQt
{
public:
    QStringList LogLines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    QStringList LogLinesStartingWith(const QString& start) const { return linesStartingWith(LogLines(), start); }

    void AddLog(const QString& text) override
    {
        QMutexLocker lock(&m_mutex);
        m_lines << text;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// The events of a stream as a receiver on the GUI thread gets them.
class EventRecorder
{
public:
    struct Event
    {
        uint code;
        uint param;
        bool onGuiThread;
    };

    explicit EventRecorder(BASS::BassQt& stream)
    {
        QObject::connect(&stream, &BASS::BassQt::sig_bassEvent, &m_receiver, [this](BASS::BassQt*, uint code,
                                                                                  uint param) {
            m_events << Event {code, param, QThread::currentThread() == QCoreApplication::instance()->thread()};
            if (onEvent)
                onEvent(code, param);
        });
    }

    // Runs on the GUI thread at each event.
    std::function<void(uint code, uint param)> onEvent;

    // Codes in arrival order, without the stall reports that a slow network brings.
    QList<uint> Codes() const
    {
        QList<uint> codes;
        for (const Event& event : m_events) {
            if (event.code != BASS::WM_BASS_STALLED)
                codes << event.code;
        }
        return codes;
    }
    QList<uint> Params(uint code) const
    {
        QList<uint> params;
        for (const Event& event : m_events) {
            if (event.code == code)
                params << event.param;
        }
        return params;
    }
    bool AllOnGuiThread() const
    {
        for (const Event& event : m_events) {
            if (!event.onGuiThread)
                return false;
        }
        return true;
    }
    int Count() const { return m_events.size(); }

private:
    QObject m_receiver;
    QList<Event> m_events;
};
