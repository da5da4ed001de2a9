#pragma once

#include "qtextlib/basedialog.h"
#include "qtextlib/qhttpext.h"

#include <QHash>
#include <QList>

class QListWidget;
class QListWidgetItem;

// The tracks of a dropped list of music-service links: one checked row per
// link, looked up one after the other on the service, each ending with its
// artist and title or a reason (then unchecked). The checked rows can be
// copied, saved as a playlist, or taken by the caller after OK. GUI thread
// only.
class ListDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit ListDlg(QWidget* parent = nullptr);

    // One row per link of the text; the look-ups start shortly after.
    void lookUpSpotifyTracks(const QString& text);
    // The texts of the checked rows, each followed by "\n".
    QString checkedTexts() const;
    // Their data: "artist - title", then the duration and the album, each
    // after a tab, once looked up; each row followed by "\n".
    QString checkedData() const;
    QListWidget* trackList() const { return lwItems; }
    // "spotify:track:<id>" of a track link in either form; empty for none.
    static QString trackUri(const QString& link);
    // "artist - title" of the service's answer, which names the title
    // first, then the artist; empty when it names no title.
    static QString trackTextOfReply(const QString& reply);

public slots:
    void slot_Start();
    void slot_Copy();
    void slot_Save();

private slots:
    void slot_httpFinished(const QT_EXT::QHttpExt::httpInfo* record);

private:
    // Starts the look-up of the next row waiting; a row whose request
    // cannot start fails and the next one goes.
    void requestNext();
    void finishRow(QListWidgetItem* row, const QString& text);
    void showReply(QListWidgetItem* row, const QString& reply);
    QString checkedRows(int role) const;
    void reportSaveFailure(const QString& name, const QString& reason);

    QListWidget* lwItems;
    QT_EXT::QHttpExt m_http;
    // The row of the request in flight, by request id.
    QHash<int, QListWidgetItem*> m_requests;
    QList<QListWidgetItem*> m_pending;
};
