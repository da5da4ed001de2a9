/*
 * Shows the bookmarked songs over a cover picture and runs the menu commands on them. loadTracks()
 * swaps the record hash and refills the list; added, removed and updated songs lead back to it
 * with the window's current bookmarks. Pointers from the list become shared records in
 * sharedTrack(); a menu or an activation puts one in m_current, and doAction() takes it out and
 * runs the command. Selecting a song requests its picture, which slot_setImageFinished() stores on
 * the record for later selections. initPane() must run before the list or the label is used.
 */
#include "player/panes/treewishlistaudioframe.h"

#include "bassqt/trackinfo.h"
#include "player/dialogs/panelheader.h"
#include "player/dialogs/trackpropertiesdlg.h"
#include "player/music/musicwindow.h"
#include "player/panes/treeartisttracks.h"
#include "player/panes/treeimageframe.h"
#include "player/panes/treewishlistview.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/labelex.h"
#include "qtextlib/urlhelpers.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace {

const int kWishListHeaderFont = 2;

struct ActionEntry
{
    const char* text;
    int id;
    const char* icon;
};

} // namespace

// The list and the picture are left to initPane(): createList() and pictureFrameShape() are
// virtual, and a call from this constructor would not reach a subclass's version.
TreeWishListAudioFrame::TreeWishListAudioFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
{
    setObjectName(QStringLiteral("TreeWishListAudioFrame"));
    QFont font;
    AppSettings::instance().GetFont(font, kWishListHeaderFont);
    header()->setFont(font);
    createActions();
    setHeaderText(tr("Audio"));
}

// "Youtube" is a name and stays as it is; a null text is a separator.
void TreeWishListAudioFrame::createActions()
{
    // QT_TR_NOOP only marks a text for the translators; tr() looks it up in the loop below. The
    // order here is the order in the menu.
    static const ActionEntry entries[] = {
        {QT_TR_NOOP("Play"), PlayAction, ":/Saffrel/Resources/Play_Mini.png"},
        {QT_TR_NOOP("Add to playlist"), AddToPlaylistAction, ":/Saffrel/Resources/Playlist.png"},
        {QT_TR_NOOP("Add to playlist as video"), AddAsVideoAction, ":/Saffrel/Resources/Video.ico"},
        {nullptr, 0, nullptr},
        {QT_TR_NOOP("Artist tracks"), ArtistTracksAction, nullptr},
        {nullptr, 0, nullptr},
        {QT_TR_NOOP("Google"), GoogleAction, ":/Saffrel/Resources/google.ico"},
        {"Youtube", YoutubeAction, ":/Saffrel/Resources/youtube.jpg"},
        {nullptr, 0, nullptr},
        {QT_TR_NOOP("Remove from bookmarks"), RemoveAction, nullptr},
        {QT_TR_NOOP("Bookmark"), BookmarkAction, nullptr},
        {nullptr, 0, nullptr},
        {QT_TR_NOOP("Properties"), PropertiesAction, nullptr},
    };
    for (const ActionEntry& entry : entries) {
        auto* action = new QAction(this);
        if (!entry.text) {
            action->setSeparator(true);
        } else {
            QString text = entry.id == YoutubeAction ? QString::fromLatin1(entry.text) : tr(entry.text);
            // The dots are added after the lookup, so the translation key stays "Properties" while
            // the menu shows "Properties...".
            action->setText(entry.id == PropertiesAction ? text + QStringLiteral("...") : text);
            action->setData(entry.id);
            if (entry.icon)
                action->setIcon(QIcon(QString::fromLatin1(entry.icon)));
        }
        // Separators go into the same list, which lets execMenu() keep the groups by walking it
        // once.
        m_actions << action;
    }
}

QAction* TreeWishListAudioFrame::actionById(int id) const
{
    for (QAction* action : m_actions) {
        // A separator has no data, which reads as 0, so it is skipped rather than matched by a
        // search for id 0.
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

void TreeWishListAudioFrame::initPane()
{
    // loadTracks() and checkAll() call this each time; without the guard a second call would build
    // another list and picture frame.
    if (isInitialized())
        return;
    m_list = createList();
    const PictureFrameShape shape = pictureFrameShape();
    m_imageFrame = new TreeImageFrame(this);
    m_imageFrame->setImageWidth(shape.labelWidth);
    QT_EXT::LabelEx* label = m_imageFrame->imageLabel();
    connect(label, &QT_EXT::LabelEx::signal_setImageFinished, this, &TreeWishListAudioFrame::slot_setImageFinished);
    connect(label, &QT_EXT::LabelEx::signal_mouseButtonLeft, this, &TreeWishListAudioFrame::slot_labelMouseButtonLeft);
    applyStyleSheet(label);
    label->setAlignment(Qt::AlignCenter);
    label->setScaledContents(true);
    // Titles come from outside: never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont appFont;
    if (AppSettings::instance().GetAppFont(appFont))
        label->setFont(appFont);
    setCenterWidget(m_list);
    setBottomWidget(m_imageFrame, shape.height);
    setInitialized();
    // The cache name comes from pictureFrameShape(), so a page that overrides it can keep its
    // pictures in a folder of its own.
    label->setCacheFolder(AppSettings::instance().logoFilePath(shape.cacheName), true);
}

TreeWishListView* TreeWishListAudioFrame::createList()
{
    auto* list = new TreeWishListView(this, true);
    connect(list, &TreeWishListView::signal_trackActivated, this, &TreeWishListAudioFrame::slot_trackActivated);
    connect(list, &TreeWishListView::signal_trackContextMenu, this, &TreeWishListAudioFrame::slot_trackContextMenu);
    connect(list, &TreeWishListView::signal_trackSelected, this, &TreeWishListAudioFrame::slot_trackSelected);
    return list;
}

TreeWishListAudioFrame::PictureFrameShape TreeWishListAudioFrame::pictureFrameShape() const
{
    // In field order: 140 high, a label width of 0, and "Audio" as the cache name.
    return {140, 0, QStringLiteral("Audio")};
}

void TreeWishListAudioFrame::loadTracks(const TrackMap& tracks)
{
    // m_list is null until this has run, so it comes before the refill.
    initPane();
    m_pictures.clear();
    // Replaced before the list is filled, so that a selection reported during setTracks() is
    // looked up among the new records.
    m_tracks = tracks;
    m_list->setTracks(tracks, true);
}

void TreeWishListAudioFrame::reloadFromWindow()
{
    if (MusicWindow* window = MusicWindow::instance())
        loadTracks(window->songBookmarks());
}

void TreeWishListAudioFrame::addTrack(const BASS::TrackInfo*)
{
    // The argument is not read, here or in the two methods below: the list is rebuilt whole, so
    // the window must have changed its bookmarks before it calls.
    reloadFromWindow();
}

void TreeWishListAudioFrame::removeTrack(const BASS::TrackInfo*)
{
    reloadFromWindow();
}

void TreeWishListAudioFrame::updateTrack(const BASS::TrackInfo*)
{
    reloadFromWindow();
}

void TreeWishListAudioFrame::checkAll(bool checked)
{
    initPane();
    m_list->checkAll(checked);
}

QList<const BASS::TrackInfo*> TreeWishListAudioFrame::checkedTracks() const
{
    QList<const BASS::TrackInfo*> tracks;
    // Being const, this cannot build the list as checkAll() does; before initPane() it returns an
    // empty list.
    if (m_list)
        m_list->checkedItems(&tracks);
    return tracks;
}

// The list hands out plain pointers; the page holds the record itself
// while a menu, a dialog or a download is about it.
TreeWishListAudioFrame::TrackPtr TreeWishListAudioFrame::sharedTrack(const BASS::TrackInfo* track) const
{
    if (!track)
        return TrackPtr();
    // The pointer is dereferenced for its id, so it must still point to a living record. An
    // unknown id yields a null pointer.
    const TrackPtr shared = m_tracks.value(track->GetID());
    // The id alone is not enough: if a reload put another object under the same id, the old
    // pointer gives null instead of the new record.
    return shared.data() == track ? shared : TrackPtr();
}

bool TreeWishListAudioFrame::isCtrlHeld() const
{
    return QApplication::keyboardModifiers() & Qt::ControlModifier;
}

void TreeWishListAudioFrame::slot_Action(QAction* action)
{
    if (action)
        doAction(action->data().toInt());
}

void TreeWishListAudioFrame::slot_trackActivated(const BASS::TrackInfo* track)
{
    if (isCtrlHeld())
        return;
    // A track that is not in the hash leaves m_current null, and doAction() then returns without
    // playing.
    m_current = sharedTrack(track);
    doAction(PlayAction);
}

void TreeWishListAudioFrame::slot_trackContextMenu(const BASS::TrackInfo* track)
{
    showTrackMenu(sharedTrack(track));
}

void TreeWishListAudioFrame::showCurrentRowMenu()
{
    // Without a current row, row() is -1 and goes to trackAt() as it is; a null result shows no
    // menu.
    showTrackMenu(sharedTrack(m_list->trackAt(m_list->currentIndex().row())));
}

void TreeWishListAudioFrame::slot_labelMouseButtonLeft(QWidget*, const QPoint&)
{
    showCurrentRowMenu();
}

void TreeWishListAudioFrame::showTrackMenu(const TrackPtr& track)
{
    if (!track)
        return;
    // Set before the menu opens, because the chosen action reaches doAction() while exec() is
    // still running.
    m_current = track;
    // The songs listed here are bookmarks already, so the command that adds one is left out.
    execMenu({BookmarkAction});
}

// The actions belong to the frame and outlive the local menu. The connection is made on the menu,
// so it ends with it and a later menu does not trigger a command twice.
void TreeWishListAudioFrame::execMenu(const QList<int>& leftOut)
{
    QMenu menu(this);
    for (QAction* action : qAsConst(m_actions)) {
        if (action->isSeparator() || !leftOut.contains(action->data().toInt()))
            menu.addAction(action);
    }
    connect(&menu, &QMenu::triggered, this, &TreeWishListAudioFrame::slot_Action);
    menu.exec(QCursor::pos());
}

void TreeWishListAudioFrame::doAction(int id)
{
    // The local pointer keeps the song alive through the command: removing it can make the window
    // reload this page, which drops the hash's reference. m_current is emptied first, so a song
    // set by a menu opened meanwhile is not wiped at the end.
    const TrackPtr track = m_current;
    m_current.reset();
    if (!track)
        return;
    MusicWindow* window = MusicWindow::instance();
    switch (id) {
    case GoogleAction:
        if (window)
            window->searchGoogleForTrack(track.data(), true);
        break;
    case YoutubeAction:
        if (window)
            window->searchYouTubeForTrack(track.data(), true);
        break;
    case ArtistTracksAction:
        if (window)
            window->showArtistTracks(track->GetArtist());
        break;
    case PlayAction:
        if (window)
            window->playSong(track->GetArtistTitle(false), false);
        break;
    case BookmarkAction: emit signal_addToWishList(track.data()); break;
    case RemoveAction: emit signal_removeFromWishList(track.data()); break;
    case PropertiesAction: editProperties(*track); break;
    case AddToPlaylistAction:
    // Both ids share one path: 11 passes true for video, 10 passes false.
    case AddAsVideoAction: addToPlaylist(*track, id == AddAsVideoAction); break;
    default: break;
    }
}

// The window stores the edit under the song's id; a song it no longer
// holds stays removed.
void TreeWishListAudioFrame::editProperties(const BASS::TrackInfo& track)
{
    TrackPropertiesDlg dialog(true, this);
    dialog.setTrack(track);
    if (dialog.exec() != QDialog::Accepted)
        return;
    MusicWindow* window = MusicWindow::instance();
    // The dialog runs its own event loop, so the bookmark may have gone while it was open; hence
    // the check comes after exec().
    if (window && !window->songBookmarks().contains(track.GetID())) {
        reloadFromWindow();
        return;
    }
    // The signal goes first because updateTrack() reads the window's bookmarks again; the other
    // way round the list would be refilled with the old values. The pointer is into the dialog and
    // ends with it.
    emit signal_updateWishList(&dialog.track());
    updateTrack(&dialog.track());
}

void TreeWishListAudioFrame::addToPlaylist(const BASS::TrackInfo& menuTrack, bool asVideo)
{
    // Ticks win over the row of the menu: with three songs ticked, a menu opened on a fourth sends
    // just the three.
    QList<const BASS::TrackInfo*> tracks = checkedTracks();
    if (tracks.isEmpty())
        tracks << &menuTrack;
    sendToPlaylist(TreeArtistTracks::playlistTracks(tracks), asVideo);
    checkAll(false);
}

void TreeWishListAudioFrame::sendToPlaylist(const BASS::TrackInfoList& tracks, bool asVideo)
{
    if (MusicWindow* window = MusicWindow::instance())
        window->addToPlaylist(tracks, false, asVideo);
}

void TreeWishListAudioFrame::slot_trackSelected(const BASS::TrackInfo* track)
{
    const TrackPtr shared = sharedTrack(track);
    if (!shared)
        return;
    const QString location = shared->GetFile();
    // Keyed by location, so songs that share a picture file also share the cover already loaded.
    const TrackPtr known = m_pictures.value(location);
    if (known && !known->IsCoverArtEmpty()) {
        // Stops a load still running for an earlier selection, which could otherwise replace this
        // cover when it finishes.
        m_imageFrame->imageLabel()->cancelImage();
        m_imageFrame->imageLabel()->setPixmap(known->GetCoverArt());
        return;
    }
    // Remembered only if a load was started. While the stored record has no cover yet, selecting
    // the song again repeats the request.
    if (requestPicture(location))
        m_pictures.insert(location, shared);
}

// A FIFO or a device would block the GUI thread in the read.
bool TreeWishListAudioFrame::requestPicture(const QString& location)
{
    QT_EXT::LabelEx* label = m_imageFrame->imageLabel();
    // The label is emptied before the location is checked, so a song without a usable picture does
    // not keep the previous song's cover.
    label->cancelImage();
    label->clear();
    QString source = location;
    if (!QT_EXT::isWebAddress(location)) {
        const QUrl url(location);
        source = url.isLocalFile() ? url.toLocalFile() : location;
        if (source.isEmpty() || !QFileInfo(source).isFile())
            return false;
    }
    label->setImage(source, 0, 0);
    return true;
}

void TreeWishListAudioFrame::slot_setImageFinished(const QString& location)
{
    // loadTracks() clears m_pictures, so a picture that arrives for a location no longer in it is
    // not stored on a record.
    const TrackPtr track = m_pictures.value(location);
    const QPixmap* pixmap = m_imageFrame->imageLabel()->pixmap();
    if (track && pixmap && !pixmap->isNull())
        track->SetCoverArt(*pixmap);
}
