#pragma once

#include "player/storage/downloadvideo.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class QByteArray;
class QPixmap;
class QXmlStreamReader;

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
    // The tick of the bookmark lists; every list showing this video shares it.
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

    bool hasNoImage() const;
    // The thumbnail's bytes come from outside: a picture that cannot be
    // decoded leaves the pixmap as it is.
    void loadImage(QPixmap& pixmap) const;
    // Kept as JPEG.
    void setImage(const QPixmap& pixmap);

    // Appends one video per entry of the video site's search feed, in feed
    // order, up to the first XML error. Feed entries carry no id.
    static void readFeed(const QByteArray& xml, QList<QSharedPointer<Video>>& videos);
    // Takes the members of one video's JSON object; the id is cleared
    // first, other fields without a member stay.
    void fromJson(const QString& json);

private:
    // Reads from after an entry's start tag up to its end.
    static void readEntry(QXmlStreamReader& reader, DownloadVideo& record);
    static void readMediaGroup(QXmlStreamReader& reader, DownloadVideo& record);

    DownloadVideo m_record;
    bool m_checked = false;

public:
    // The video list file: one UTF-8 line per video, "id|url|thumbnail|
    // title|duration", a "|" inside a field written as "¦" (as older files
    // hold it), a "¦" of the text as "%A6" and a "%" that would read as such
    // a code as "%25", so that a field reads back as it was. A file that
    // cannot be written or read is reported in an error box and gives
    // false; the old file then stays as it was.
    static bool saveList(const QVector<Video*>& videos, const QString& path);
    // Appends a new video without parent per line that has an id; the
    // caller owns them.
    static bool loadList(QVector<Video*>& videos, const QString& path);
    // The video list text the video player reads: an object whose one
    // member "entry" holds an object per video, in list order or, with
    // reverse, from the last; at most max of them when max is 1 or more.
    // An empty list leaves the text as it is.
    static void toJson(const QList<QSharedPointer<Video>>& videos, QString& json, int max, bool reverse);
    // Ids name files in the video folder and go into addresses: only
    // letters, digits, "-" and "_" are taken.
    static bool isValidId(const QString& id);
};
