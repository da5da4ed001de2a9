#pragma once

#include "player/panes/treebaseframe.h"

#include <QList>
#include <QString>

class AppStream;
class LabelClick;
class MusicWindow;
class QLabel;
class QPixmap;
class QPushButton;

// The information bar of the Currently Playing pane: the track's
// "artist - title" over five buttons (lyrics, tracks, albums, artist
// information, web search) that name the track, and its cover art below.
// GUI thread only.
class TreeBrowserInfo : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeBrowserInfo(QWidget* parent = nullptr);

    // "artist - title": a text without the separator is the artist alone
    // and keeps the title; parts after the second are dropped.
    void setTrackText(const QString& text, bool requestLyrics);
    void updateButtons();
    // The stream's song; without a cover "Searching..." until one comes.
    void setCurrentTrack(AppStream* stream, const QPixmap& cover);
    // A file or a web address.
    void setCoverImage(const QString& source);

    QString artist() const { return m_artist; }
    QString title() const { return m_title; }
    QLabel* infoLabel() const { return m_infoLabel; }
    LabelClick* coverLabel() const { return m_coverLabel; }
    const QList<QPushButton*>& buttons() const { return m_buttons; }
    TreeBaseFrame* titleFrame() const { return m_titleFrame; }

signals:
    void signal_Lyrics(const QString& artist, const QString& title);
    void signal_artistInformation(const QString& artist);
    void signal_artistGoogle(const QString& artist);

private slots:
    // Tracks and Albums go to the Music pane through the window; without
    // an artist they find nothing.
    void slot_buttonClicked();

private:
    void addButton(const QString& icon, const QString& text);
    void showArtistMusic(const QString& artist, void (MusicWindow::*show)(const QString&));

    QLabel* m_infoLabel = nullptr;
    LabelClick* m_coverLabel = nullptr;
    QList<QPushButton*> m_buttons;
    TreeBaseFrame* m_titleFrame = nullptr;
    QString m_artist;
    QString m_title;
};
