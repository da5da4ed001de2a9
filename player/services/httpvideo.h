#pragma once

#include "player/storage/downloadvideo.h"

#include <QObject>
#include <QString>

// A video of the video site looked up by its id: title and thumbnail from
// the site's oEmbed service, and the file it would be saved to in the
// video recordings folder. GUI thread only.
class HttpVideo : public QObject
{
    Q_OBJECT
public:
    explicit HttpVideo(QObject* parent = nullptr);

    // Asks under a download dialog and waits for the answer; false when the
    // look-up was cancelled, failed or answered nothing, the record then
    // unchanged.
    bool getVideoInfo(const QString& videoId);
    const DownloadVideo& video() const { return m_video; }
    // The last look-up was cancelled or its request failed (the dialog
    // said why); false when it was answered, empty or not.
    bool requestFailed() const { return m_requestFailed; }

    // The text between the opening and the closing tag, searched without
    // regard to case; a missing opening tag reads from the start, a missing
    // closing one to the end.
    static QString elementText(const QString& reply, const QString& tag);

private:
    DownloadVideo m_video;
    bool m_requestFailed = false;
};
