#pragma once

#include "player/panes/downloadvideo.h"

#include <QObject>
#include <QString>

// One video of the video site: the bookmarked videos, the videos the
// video player reports and the download queue keep these.
//
// GUI thread only.
class Video : public QObject
{
    Q_OBJECT
public:
    explicit Video(QObject* parent = nullptr);
    ~Video() override;

    // Copies the record, the image bytes deeply when the other video has
    // some (else this one keeps its own); the check mark stays.
    Video& operator=(const Video& other);
    void setRecord(const DownloadVideo& record);

    bool isEmpty() const { return m_record.id.isEmpty(); }
    QString videoId() const { return m_record.id; }
    QString title() const { return m_record.title; }
    QString url() const { return m_record.url; }
    QString data() const { return m_record.data; }
    QString thumbnail() const { return m_record.thumbnail; }
    QString duration() const { return m_record.duration; }
    int status() const { return m_record.status; }
    bool isEmbeddingAllowed() const { return m_record.embeddingAllowed; }
    void setTitle(const QString& title) { m_record.title = title; }
    void setStatus(int status) { m_record.status = status; }

private:
    DownloadVideo m_record;
};
