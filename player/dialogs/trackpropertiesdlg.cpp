/*
 * Edits a private copy of a track in a form and lets the user replace its picture from an image
 * search. setTrack fills the form, and no edit reaches the copy until canAccept writes the texts
 * and the chosen picture into it. A search goes out from slot_searchCoverArt, its answer fills the
 * cover flow in slot_imagesReady, and an activated slide leads back to its result through the
 * number stored with it. The slides and the results of m_imageSearch must therefore belong to the
 * same search.
 */
#include "player/dialogs/trackpropertiesdlg.h"

#include "qtextlib/labelex.h"
#include "qtextlib/pictureflow.h"
#include "qtextlib/urlhelpers.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Joins artist and title for the search and for the comparison in canAccept, so another separator
// here changes which tracks count as edited.
const QString kTrackSeparator = QStringLiteral(" - ");
constexpr int kCoverSide = 96;
constexpr int kCoverFlowMinimumHeight = 120;
constexpr int kLabelMaximumHeight = 18;

QLabel* captionLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setMaximumHeight(kLabelMaximumHeight);
    return label;
}

QLineEdit* lineEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

TrackPropertiesDlg::TrackPropertiesDlg(bool withCoverArt, QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TrackPropertiesDlgClass"));
    setWindowTitle(tr("Properties"));
    // Comes before the connections: coverFlow, btSearch, lblCoverArt and buttonBox are null until
    // the form is built.
    buildForm(withCoverArt);
    resize(406, 317);
    connect(&m_imageSearch, &QT_EXT::GoogleImages::signal_Ready, this, &TrackPropertiesDlg::slot_imagesReady);
    connect(coverFlow, &QT_EXT::PictureFlow::centerIndexActivated, this,
            &TrackPropertiesDlg::slot_centerIndexActivated);
    connect(btSearch, &QPushButton::clicked, this, &TrackPropertiesDlg::slot_searchCoverArt);
    connect(lblCoverArt, &QT_EXT::LabelEx::signal_setImageError, this, &TrackPropertiesDlg::slot_setImageError);
    setButtonBox(buttonBox, nullptr);
}

TrackPropertiesDlg::~TrackPropertiesDlg() = default;

// The picture label shows a download's error as it is, never as markup.
void TrackPropertiesDlg::createCoverArtWidgets()
{
    lblCoverArt = new QT_EXT::LabelEx(this);
    lblCoverArt->setObjectName(QStringLiteral("lblCoverArt"));
    lblCoverArt->setFixedSize(kCoverSide, kCoverSide);
    lblCoverArt->setScaledContents(true);
    lblCoverArt->setTextFormat(Qt::PlainText);
    lblCoverArt->setWordWrap(true);
    coverFlow = new QT_EXT::PictureFlow(this);
    coverFlow->setObjectName(QStringLiteral("coverFlow"));
    coverFlow->setMinimumHeight(kCoverFlowMinimumHeight);
    coverFlow->setSlideSize(QSize(kCoverSide, kCoverSide));
    btSearch = new QPushButton(tr("Search for cover art"), this);
    btSearch->setObjectName(QStringLiteral("btSearch"));
}

void TrackPropertiesDlg::buildForm(bool withCoverArt)
{
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    lblArtist = captionLabel(QStringLiteral("lblArtist"), tr("Artist"), this);
    teArtist = lineEdit(QStringLiteral("teArtist"), this);
    lblSongTitle = captionLabel(QStringLiteral("lblSongTitle"), tr("Song Title"), this);
    teSongTitle = lineEdit(QStringLiteral("teSongTitle"), this);

    // Made even without cover art, because the constructor connects these widgets and setTrack
    // uses the picture label; the flag hides them further down.
    createCoverArtWidgets();
    // The status shows the image service's error texts: plain, never markup.
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    grid->addWidget(lblArtist, 0, 0, 1, 2);
    grid->addWidget(teArtist, 1, 0, 1, 2);
    grid->addWidget(lblSongTitle, 2, 0, 1, 2);
    grid->addWidget(teSongTitle, 3, 0, 1, 2);
    grid->addLayout(coverColumn(), 4, 0);
    grid->addWidget(coverFlow, 4, 1);
    grid->addLayout(bottomRow(), 5, 0, 1, 2);
    // Row 4 takes the spare height, so the captions and fields keep theirs when the dialog grows.
    grid->setRowStretch(4, 1);

    lblCoverArt->setVisible(withCoverArt);
    coverFlow->setVisible(withCoverArt);
    btSearch->setVisible(withCoverArt);
}

// The search button under the picture and the status beside OK keep the
// form within its first size.
QLayout* TrackPropertiesDlg::coverColumn() const
{
    auto* column = new QVBoxLayout;
    column->addWidget(lblCoverArt);
    column->addWidget(btSearch);
    // Spare height collects below the button, which keeps the picture at the top beside a taller
    // cover flow.
    column->addStretch();
    return column;
}

QLayout* TrackPropertiesDlg::bottomRow() const
{
    auto* row = new QHBoxLayout;
    // The stretch hands the spare width to the status and keeps the buttons at the right.
    row->addWidget(lblStatus, 1);
    row->addWidget(buttonBox);
    return row;
}

void TrackPropertiesDlg::setTrack(const BASS::TrackInfo& track)
{
    m_track = track;
    QString artist;
    QString title;
    m_track.GetArtistAndTitle(artist, title);
    teArtist->setText(artist);
    teSongTitle->setText(title);
    // Showing the present picture does not set m_chosenImage, so OK without an activated slide
    // leaves the file alone.
    lblCoverArt->setImage(m_track.GetFile(), 0, 0);
}

// SetArtistTitle runs only for a change, so an untouched track keeps its
// id and texts exactly.
bool TrackPropertiesDlg::canAccept()
{
    // Fields "A" and "B" give "A - B"; if the track already reads so, SetArtistTitle is skipped.
    // No input is refused, as every path returns true.
    const QString text = teArtist->text() + kTrackSeparator + teSongTitle->text();
    if (text != m_track.GetArtistTitle(false))
        m_track.SetArtistTitle(text, m_track.IsVideo());
    if (!m_chosenImage.isEmpty())
        m_track.SetFile(m_chosenImage);
    return true;
}

void TrackPropertiesDlg::slot_searchCoverArt()
{
    // Old slides go before the artist is checked, so a refused search empties the flow too. Their
    // numbers would otherwise be looked up in the new results.
    coverFlow->clear();
    QString query = teArtist->text();
    if (query.isEmpty()) {
        lblStatus->setText(tr("You must enter all relevant information."));
        teArtist->setFocus();
        return;
    }
    if (!teSongTitle->text().isEmpty())
        query += kTrackSeparator + teSongTitle->text();
    lblStatus->setText(QStringLiteral("Searching..."));
    m_imageSearch.search(query, QStringLiteral("small"));
}

// Thumbnails that are no web address are not read: the addresses come from
// outside, and a file path would show a file of this computer.
void TrackPropertiesDlg::slot_imagesReady(const QString& text, bool error)
{
    lblStatus->clear();
    if (error) {
        lblStatus->setText(text);
        return;
    }
    // The first null result ends the loop. The index goes with the slide, as
    // slot_centerIndexActivated needs it to find the full picture's address.
    for (int index = 0; const QT_EXT::GoogleImageResult* image = m_imageSearch.result(index); ++index) {
        if (QT_EXT::isWebAddress(image->tbUrl))
            coverFlow->addSlide(image->tbUrl, image->contentNoFormatting, index);
        else
            coverFlow->addSlide(QPixmap(), image->contentNoFormatting, index);
    }
    coverFlow->preloadSlides();
}

// Only an http or https picture becomes the track's picture: a "file:"
// address from the service would be read from disk and stored with the
// bookmark.
void TrackPropertiesDlg::slot_centerIndexActivated(int index)
{
    // A position without data, or a number that no longer has a result, ends in null and changes
    // nothing.
    const QVariant data = coverFlow->dataFromIndex(index);
    const QT_EXT::GoogleImageResult* image = data.isValid() ? m_imageSearch.result(data.toInt()) : nullptr;
    if (!image || !QT_EXT::isWebAddress(image->unescapedUrl))
        return;
    // Kept apart from m_track until canAccept; activating another slide simply replaces it.
    m_chosenImage = image->unescapedUrl;
    lblStatus->setText(tr("Loading") + QStringLiteral("..."));
    lblCoverArt->setImage(m_chosenImage, 0, 0);
}

void TrackPropertiesDlg::slot_setImageError(const QString& text)
{
    lblStatus->setText(text);
}
