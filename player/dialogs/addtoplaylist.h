#pragma once

#include "bassqt/lastfm.h"
#include "qtextlib/basedialog.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

// Adds the playing song to one of the user's Last.fm playlists: the user
// picks the playlist and may edit the "artist - title" text. The playlists
// load through the window's Last.fm client shortly after the dialog opens.
// Made for one use, run modally and read after OK. GUI thread only.
class AddToPlaylist : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit AddToPlaylist(QWidget* parent = nullptr);

    void setTrack(const QString& text);
    QString track() const;
    // "" while no playlist is listed.
    QString playlistId() const;

public slots:
    void slot_Init();

private:
    QComboBox* cbPlaylists;
    QLineEdit* teTrack;
    QLabel* lblHelp;
    BASS::LastFM::Playlists m_playlists;
};
