#pragma once

#include "qtextlib/basedialog.h"
#include "qtextlib/qhttpext.h"

#include <QHash>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

// The tracks of a dropped list of music-service links: each link is looked
// up on the service and becomes a checked "artist - title" entry; the user
// unchecks what should not go to the playlist. Look-ups run while the
// dialog is shown. GUI thread only.
class ListDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit ListDlg(QWidget* parent = nullptr);

    // Starts one look-up per track link of the text.
    void lookUpSpotifyTracks(const QString& text);
    // The texts of the checked entries, in list order.
    QStringList checkedTexts() const;
    QListWidget* trackList() const { return lstTracks; }
    // "spotify:track:<id>" of a track link in either form; empty for none.
    static QString trackUri(const QString& link);
    // "artist - title" of the service's answer, which names the title
    // first, then the artist; empty when it names no title.
    static QString trackTextOfReply(const QString& reply);

private slots:
    void slot_lookupFinished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    QListWidget* lstTracks;
    QT_EXT::QHttpExt m_http;
    // The row waiting for each look-up, by request id.
    QHash<int, QListWidgetItem*> m_pending;
};
