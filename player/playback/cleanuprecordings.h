#pragma once

#include "player/playback/cleanuprecordingsthread.h"

#include <QDate>
#include <QDateTime>
#include <QObject>

#include <atomic>
#include <functional>

// Moves the audio recordings older than CleanUpOldRecordingsDays from the
// music recordings folder, sub-folders included, to the trash on a worker
// thread, and reports how many it moved.
//
// Threads: start, stop, isRunning, setClock and the signal belong to the
// GUI thread; deleteOldRecordings runs on the worker and reads the clock
// (set only while idle) and the stop flag, which is atomic because the GUI
// thread sets it during the walk. The worker writes the count as the walk
// ends; the GUI thread reads it only after the thread's finished().
class CleanupRecordings : public QObject
{
    Q_OBJECT
public:
    explicit CleanupRecordings(QObject* parent = nullptr);
    // Waits for a running walk to end at its next file.
    ~CleanupRecordings() override;

    void start(bool reportResult);
    // On a running walk: asks it to stop at its next folder or file and
    // returns; signal_finished tells when it has ended. With terminate (the
    // owner's teardown) it also waits for that end. The thread is never
    // killed: a kill during a move could leave a half-written trash entry.
    void stop(bool terminate);
    bool isRunning() const;
    int deleteOldRecordings();
    // Today's date for the cut-off.
    void setClock(std::function<QDate()> today);

    // A recording counts from its creation date, else from its last change;
    // one with neither date is never old.
    static bool isOlderThan(const QDateTime& created, const QDateTime& modified, const QDate& cutOff);

signals:
    void signal_finished(int deleted, bool reportResult);

public slots:
    void slot_finished();

private:
    bool m_reportResult = false;
    int m_deletedCount = 0;
    std::atomic<bool> m_stopRequested {false};
    CleanupRecordingsThread m_thread;
    std::function<QDate()> m_today;
};
