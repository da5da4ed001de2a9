#pragma once

#include "tagwriter/threadtags.h"

#include <QObject>
#include <QString>

class TrackInfo;

// Reads tag jobs (JSON objects of texts) and queues them on the worker.
// GUI thread.
class TagManager : public QObject
{
    Q_OBJECT
public:
    explicit TagManager(const QString& journalPath = JobJournal::defaultPath());
    ~TagManager() override;

    // Queues what an earlier run left undone.
    void resumeJobs();
    void parseTagJob(const QString& text);
    void addSong(const TrackInfo* job);

    bool hasQueuedSongs();
    void wakeWorker();

signals:
    void signal_statusMess(const QString& text);

public slots:
    void slot_statusMess(const QString& text);

private:
    ThreadTags m_threadTags;
};
