#pragma once

#include "player/music/lastfmtracks.h"
#include "qtextlib/basedialog.h"

class QListWidget;
class QListWidgetItem;

// Lists the playable files the track-file search found for one song and
// lets the user pick one: a double click or Enter on an entry accepts the
// dialog with that file selected. The listed files belong to the search
// and must outlive the dialog. GUI thread only.
class TracksDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit TracksDlg(QWidget* parent = nullptr);
    ~TracksDlg() override;

    void fillTrackFiles(const LastFMTracks* tracks);
    // Null until an entry was activated.
    const LastFMTracks::TrackFile* selectedFile() const { return m_selectedFile; }
    QListWidget* trackList() const { return lbTracks; }

signals:
    void signal_trackFileActivated(const LastFMTracks::TrackFile* file);

public slots:
    void slot_trackItemActivated(QListWidgetItem* item);

private:
    QListWidget* lbTracks = nullptr;
    const LastFMTracks::TrackFile* m_selectedFile = nullptr;
};
