/*
 * Builds a small form with a playlist box and a track field, and fills the box after a short
 * delay. The constructor starts a one-shot timer, and slot_Init() then asks the Last.fm client for
 * the playlists and lists them by title with their ids as item data. The caller sets the track
 * text beforehand and reads track() and playlistId() once the dialog is accepted.
 */
#include "player/dialogs/addtoplaylist.h"

#include "player/dialogs/labelbold.h"
#include "player/music/lastfmwindow.h"
#include "player/storage/appsettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <initializer_list>

namespace {

const int kPlaylistFormSpacing = 6;
const int kPlaylistFormMargin = 11;
// The dialog shows before the playlists are asked for.
const int kPlaylistLoadDelayMs = 500;

} // namespace

AddToPlaylist::AddToPlaylist(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
{
    setObjectName(QStringLiteral("AddToPlaylist"));
    resize(337, 159);
    cbPlaylists = new QComboBox(this);
    cbPlaylists->setObjectName(QStringLiteral("cbPlaylists"));
    teTrack = new QLineEdit(this);
    teTrack->setObjectName(QStringLiteral("teTrack"));
    lblHelp = new QLabel(this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(kPlaylistFormSpacing);
    grid->setContentsMargins(kPlaylistFormMargin, kPlaylistFormMargin, kPlaylistFormMargin, kPlaylistFormMargin);
    int row = 0;
    // The order of this list is the order on screen, top to bottom. A braced list is evaluated
    // left to right, so the two bold labels are also created in that order.
    const std::initializer_list<QWidget*> rows = {new LabelBold(tr("Playlists"), QStringLiteral("lblPlaylists"), this),
                                                  cbPlaylists,
                                                  new LabelBold(tr("Track"), QStringLiteral("lblTrack"), this),
                                                  teTrack,
                                                  lblHelp,
                                                  line,
                                                  buttonBox};
    for (QWidget* widget : rows)
        grid->addWidget(widget, row++, 0);

    setButtonBox(buttonBox, nullptr);
    setWindowTitle(tr("Add to playlist"));
    lblHelp->clear();
    // With this dialog as the timer's context, the call is dropped if the dialog is destroyed
    // within the 500 ms.
    QTimer::singleShot(kPlaylistLoadDelayMs, this, &AddToPlaylist::slot_Init);
}

void AddToPlaylist::setTrack(const QString& text)
{
    teTrack->setText(text);
}

QString AddToPlaylist::track() const
{
    return teTrack->text();
}

QString AddToPlaylist::playlistId() const
{
    // With no current item the data is an invalid QVariant, which toString() turns into an empty
    // string.
    return cbPlaylists->currentData(Qt::UserRole).toString();
}

// A failed or cancelled load leaves the list empty without a word.
void AddToPlaylist::slot_Init()
{
    lblHelp->setText(tr("Loading ") + tr("playlist") + QStringLiteral("..."));
    QString user;
    QString password;
    AppSettings::instance().GetLastFMLogin(user, password);
    LastFMWindow* window = LastFMWindow::instance();
    // The client belongs to the Last.fm window, so without that window there is none and the
    // request is skipped.
    BASS::LastFM* client = window ? window->lastFM() : nullptr;
    // Playlists already held in m_playlists are not requested again, so a further call just
    // refills the box from them.
    if (client && m_playlists.isEmpty())
        client->getPlaylists(parentWidget(), user, m_playlists);
    // Clearing first keeps a repeated call from listing the playlists twice.
    cbPlaylists->clear();
    for (const QSharedPointer<BASS::LastFM::Playlist>& playlist : qAsConst(m_playlists))
        cbPlaylists->addItem(playlist->title, playlist->id);
    lblHelp->clear();
}
