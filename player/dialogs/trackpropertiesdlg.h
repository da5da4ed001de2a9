#pragma once

#include "bassqt/trackinfo.h"
#include "qtextlib/basedialog.h"
#include "qtextlib/googleimages.h"

class QDialogButtonBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
namespace QT_EXT {
class LabelEx;
class PictureFlow;
} // namespace QT_EXT

// The "Properties" of a bookmarked song or video: its artist and title
// and, with cover art, a picture the user finds with the image search and
// picks from a cover flow. The dialog edits its own copy of the track,
// which the caller reads after OK. GUI thread only.
class TrackPropertiesDlg : public QT_EXT::BaseDialog
{
    Q_OBJECT
public:
    explicit TrackPropertiesDlg(bool withCoverArt, QWidget* parent = nullptr);
    ~TrackPropertiesDlg() override;

    void setTrack(const BASS::TrackInfo& track);
    // Holds the edits once OK was pressed.
    BASS::TrackInfo& track() { return m_track; }
    bool canAccept() override;

public slots:
    void slot_imagesReady(const QString& text, bool error);
    void slot_centerIndexActivated(int index);
    void slot_searchCoverArt();
    void slot_setImageError(const QString& text);

private:
    void buildForm(bool withCoverArt);
    void createCoverArtWidgets();
    QLayout* coverColumn() const;
    QLayout* bottomRow() const;

    BASS::TrackInfo m_track;
    QT_EXT::GoogleImages m_imageSearch;
    // The address, not the result: a new search drops the results but the
    // choice stays until another slide is activated.
    QString m_chosenImage;

    QLabel* lblArtist = nullptr;
    QLineEdit* teArtist = nullptr;
    QLabel* lblSongTitle = nullptr;
    QLineEdit* teSongTitle = nullptr;
    QT_EXT::LabelEx* lblCoverArt = nullptr;
    QT_EXT::PictureFlow* coverFlow = nullptr;
    QPushButton* btSearch = nullptr;
    QLabel* lblStatus = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
