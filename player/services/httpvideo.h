#pragma once

#include "player/storage/downloadvideo.h"
#include "qtextlib/qhttpext.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

// A video of the video site: its title and thumbnail looked up by id from
// the site's oEmbed service with the file it is saved to in the video
// recordings folder, and the download of that file, reported at its start,
// once a second while it runs and at its end. GUI thread only.
class HttpVideo : public QObject
{
    Q_OBJECT
public:
    // What a progress report carries.
    struct Progress
    {
        // Bytes received at the report before.
        qint64 previous = 0;
        qint64 received = 0;
        // As the client reports it; negative when unknown.
        qint64 total = 0;
        int percent = 0;
        // Reports of the speed timer since the request started.
        int seconds = 0;
        // Bytes received since the report before.
        qint64 lastSecond = 0;
        // The caller's list row, handed back untouched.
        void* row = nullptr;
    };

    explicit HttpVideo(QObject* parent = nullptr);
    ~HttpVideo() override;

    // Asks under a download dialog and waits for the answer; false for an
    // id that is not valid, and when the look-up was cancelled, failed or
    // answered nothing, the record then unchanged.
    bool getVideoInfo(const QString& videoId);
    const DownloadVideo& video() const { return m_video; }
    // The last look-up was cancelled or its request failed (the dialog
    // said why); false when it was answered, empty or not.
    bool requestFailed() const { return m_requestFailed; }

    // Fetches the record's address into its file (DownloadVideo::data),
    // skipping the resumeFrom bytes the file already holds; the request id,
    // 0 when none started. A failure's reason stays in http().lastError().
    int download(const DownloadVideo& record, void* row, qint64 resumeFrom);
    // Ends the download and reports it finished and canceled at once.
    void cancel(bool canceled);
    bool isDownloading() const { return m_downloading; }
    bool isCanceled() const { return m_canceled; }
    const QT_EXT::QHttpExt& http() const { return m_http; }
    void setRow(void* row) { m_row = row; }

    // A copy of a record kept to start the download again.
    void setRestartRecord(const DownloadVideo& record);
    const DownloadVideo* restartRecord() const { return m_restartRecord.get(); }
    void clearRestartRecord() { m_restartRecord.reset(); }
    bool hasRestartRecord() const { return m_restartRecord && !m_restartRecord->id.isEmpty(); }

    // The text between the opening and the closing tag, searched without
    // regard to case; a missing opening tag reads from the start, a missing
    // closing one to the end.
    static QString elementText(const QString& reply, const QString& tag);
    // "<folder>/<title made a file name>_<id>.mp4".
    static QString videoFilePath(const QString& folder, const QString& title, const QString& videoId);

    // A download that leaves fewer bytes (an error page, an empty answer)
    // is no video: its file is removed.
    static constexpr qint64 kMinimumFileSize = 1024;

signals:
    void signal_DownloadStarted(HttpVideo* video);
    void signal_DownloadFinished(HttpVideo* video, bool failed, bool canceled);
    void signal_DownloadProgress(const HttpVideo::Progress& progress);

public slots:
    void slot_requestStarted(const QT_EXT::QHttpExt::httpInfo* record);
    void slot_requestFinished(const QT_EXT::QHttpExt::httpInfo* record);
    void slot_readProgress(qint64 received, qint64 total);
    void slot_speedTimer();

private:
    void removeSmallFile() const;

    void* m_row = nullptr;
    QT_EXT::QHttpExt m_http;
    Progress m_progress;
    bool m_downloading = false;
    bool m_canceled = false;
    std::unique_ptr<DownloadVideo> m_restartRecord;
    DownloadVideo m_video;
    QTimer m_speedTimer;
    bool m_requestFailed = false;
};

Q_DECLARE_METATYPE(HttpVideo::Progress)
