#include "player/panes/treetrackhistory.h"

#include "bassqt/song.h"
#include "bassqt/trackinfo.h"
#include "player/music/artistpageurl.h"
#include "player/music/musicwindow.h"
#include "player/music/openstreams.h"
#include "player/music/purchasetrackurl.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "player/storage/treeitem.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/systemhelpers.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>

namespace {

const int kTrackRowType = 2;
const int kTrackIconSize = 64;
const int kTrackColumnWidth = 150;
const QSize kStripIconSize(16, 16);

struct ActionSpec
{
    TreeTrackHistory::ActionId id;
    const char* text;
    const char* icon;
    const char* statusTip;
    void (TreeTrackHistory::*slot)();
};

const ActionSpec kActionSpecs[] = {
    {TreeTrackHistory::ArtistInfoAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "&Artist Information"),
     ":/Saffrel/Resources/Information.png",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Show artist information in your default browser"),
     &TreeTrackHistory::slot_artistInfo},
    {TreeTrackHistory::CopyTrackAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Copy track name"),
     ":/Saffrel/Resources/copy.ico", nullptr, &TreeTrackHistory::slot_copyArtist},
    {TreeTrackHistory::LastFMArtistAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Last.fm artist"),
     ":/Saffrel/Resources/lastfm.png", QT_TRANSLATE_NOOP("TreeTrackHistory", "Play a Last.fm station by artist"),
     &TreeTrackHistory::slot_artistLastFM},
    {TreeTrackHistory::LastFMTrackAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Last.fm track"),
     ":/Saffrel/Resources/lastfm.png", QT_TRANSLATE_NOOP("TreeTrackHistory", "Last.fm track information"),
     &TreeTrackHistory::slot_trackLastFM},
    {TreeTrackHistory::LoveTrackAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Love track"),
     ":/Saffrel/Resources/topten.ico", QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to your Last.fm loved songs"),
     &TreeTrackHistory::slot_LastFMAddToLoved},
    {TreeTrackHistory::AddToPlaylistAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to playlist"),
     ":/Saffrel/Resources/Track.png", QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to your default last.fm playlist"),
     &TreeTrackHistory::slot_LastFMAddToPlaylist},
    {TreeTrackHistory::BuyTrackAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "&Buy track"), nullptr, nullptr,
     &TreeTrackHistory::slot_buyTrack},
    {TreeTrackHistory::ArtistTracksAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Artist tracks"),
     ":/Saffrel/Resources/Track.png", nullptr, &TreeTrackHistory::slot_Tracks},
    {TreeTrackHistory::GoogleAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Google"),
     ":/Saffrel/Resources/google.ico",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Show Google search results for current song"),
     &TreeTrackHistory::slot_Google},
    {TreeTrackHistory::YouTubeAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "YouTube"),
     ":/Saffrel/Resources/youtube.jpg", QT_TRANSLATE_NOOP("TreeTrackHistory", "Show YouTube videos for current song"),
     &TreeTrackHistory::slot_YouTube},
    {TreeTrackHistory::BookmarkAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Bookmark Song"),
     ":/Saffrel/Resources/Add_Bookmark.png", nullptr, &TreeTrackHistory::slot_Bookmark},
    {TreeTrackHistory::PlayAction, QT_TRANSLATE_NOOP("TreeTrackHistory", "Play"), ":/Saffrel/Resources/Play_Mini.png",
     nullptr, &TreeTrackHistory::slot_Play},
};

struct StripSpec
{
    TreeTrackHistory::ActionId id;
    const char* icon;
    const char* toolTip;
    bool needsLastFMLogin;
};

const StripSpec kStripSpecs[] = {
    {TreeTrackHistory::BuyTrackAction, ":/Saffrel/Resources/amazon.ico",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Buy track from Amazon"), false},
    {TreeTrackHistory::LastFMArtistAction, ":/Saffrel/Resources/lastfm.png",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Play a Last.fm station by artist"), true},
    {TreeTrackHistory::LoveTrackAction, ":/Saffrel/Resources/topten.ico",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to your Last.fm loved songs"), true},
    {TreeTrackHistory::AddToPlaylistAction, ":/Saffrel/Resources/Track.png",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Add to your default last.fm playlist"), true},
    {TreeTrackHistory::ArtistInfoAction, ":/Saffrel/Resources/Information.png",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "Show artist information in your default browser"), false},
    {TreeTrackHistory::GoogleAction, ":/Saffrel/Resources/google.ico", QT_TRANSLATE_NOOP("TreeTrackHistory", "Google"),
     false},
    {TreeTrackHistory::YouTubeAction, ":/Saffrel/Resources/youtube.jpg",
     QT_TRANSLATE_NOOP("TreeTrackHistory", "YouTube"), false},
};

// The menu's entries in order; a separator where the id is ActionCount.
const TreeTrackHistory::ActionId kSeparator = TreeTrackHistory::ActionCount;
const TreeTrackHistory::ActionId kMenuHead[] = {
    TreeTrackHistory::ArtistTracksAction, kSeparator, TreeTrackHistory::GoogleAction,
    TreeTrackHistory::YouTubeAction, TreeTrackHistory::ArtistInfoAction, kSeparator,
    TreeTrackHistory::BookmarkAction, TreeTrackHistory::PlayAction};
const TreeTrackHistory::ActionId kMenuLastFM[] = {
    kSeparator, TreeTrackHistory::LastFMTrackAction, TreeTrackHistory::LastFMArtistAction,
    TreeTrackHistory::LoveTrackAction, TreeTrackHistory::AddToPlaylistAction};
const TreeTrackHistory::ActionId kMenuTail[] = {kSeparator, TreeTrackHistory::CopyTrackAction};

} // namespace

TreeTrackHistory::TreeTrackHistory(QWidget* parent)
    : TreeBase(parent)
{
    setIconSize(QSize(kTrackIconSize, kTrackIconSize));
    setContextMenuPolicy(Qt::CustomContextMenu);
    createActions();
    createIconStrip();
    initList();
}

void TreeTrackHistory::createActions()
{
    for (const ActionSpec& spec : kActionSpecs) {
        auto* action = new QAction(tr(spec.text), this);
        if (spec.icon)
            action->setIcon(QIcon(QString::fromLatin1(spec.icon)));
        if (spec.statusTip)
            action->setStatusTip(tr(spec.statusTip));
        connect(action, &QAction::triggered, this, spec.slot);
        m_actions[spec.id] = action;
    }
}

void TreeTrackHistory::createIconStrip()
{
    const bool lastFM = AppSettings::instance().hasLastFMLogin();
    for (const StripSpec& spec : kStripSpecs) {
        if (!spec.needsLastFMLogin || lastFM)
            addPlainIconMenuItem(m_actions[spec.id], kStripIconSize, kTrackRowType, QString::fromLatin1(spec.icon),
                                 tr(spec.toolTip));
    }
    iconMenu(kTrackRowType)->setOnlyOverBar(true);
}

void TreeTrackHistory::initList()
{
    TreeBase::initList();
    header()->setFont(font());
    setHeaderLabels({tr("Artist"), tr("Song"), tr("Station"), tr("Time")});
    header()->setStretchLastSection(true);
    for (int column = 0; column < 3; ++column)
        setColumnWidth(column, kTrackColumnWidth);
    header()->setSectionsMovable(false);
    setSortingEnabled(false);
    setAlternatingRowColors(false);
    setIndentation(0);
    setHeaderMenuEnabled(true);
    setIconSize(QSize(kTrackIconSize, kTrackIconSize));
}

// The window hands its whole list after each song: when the list only lost
// its oldest songs and gained new ones, those rows go and come, and the
// others stay (a full refill of a long history costs a tenth of a second
// more).
void TreeTrackHistory::setTracks(const QList<TrackPtr>& tracks)
{
    setListLoaded(true);
    const int dropped = droppedOldest(tracks);
    if (dropped < 0) {
        clearList();
        m_firstSerial += quint64(m_tracks.size());
        m_tracks = tracks;
        addNewestRows(0);
        return;
    }
    removeOldestRows(dropped);
    m_firstSerial += quint64(dropped);
    const int kept = m_tracks.size() - dropped;
    m_tracks = tracks;
    addNewestRows(kept);
}

int TreeTrackHistory::droppedOldest(const QList<TrackPtr>& tracks) const
{
    if (m_tracks.isEmpty() || tracks.isEmpty() || topLevelItemCount() == 0)
        return -1;
    int dropped = 0;
    while (dropped < m_tracks.size() && m_tracks.at(dropped) != tracks.first())
        ++dropped;
    const int kept = m_tracks.size() - dropped;
    if (kept == 0 || kept > tracks.size())
        return -1;
    for (int index = 0; index < kept; ++index) {
        if (m_tracks.at(dropped + index) != tracks.at(index))
            return -1;
    }
    return dropped;
}

void TreeTrackHistory::removeOldestRows(int dropped)
{
    while (QTreeWidgetItem* row = topLevelItem(topLevelItemCount() - 1)) {
        if (indexOfRow(row) >= dropped)
            return;
        removeRow(row);
    }
}

// The rows go in at once, newest first: one insertion at the top per row
// would move every row below it.
void TreeTrackHistory::addNewestRows(int from)
{
    QList<QTreeWidgetItem*> rows;
    rows.reserve(m_tracks.size() - from);
    for (int index = m_tracks.size() - 1; index >= from; --index) {
        if (QTreeWidgetItem* row = makeTrackRow(index))
            rows.append(row);
    }
    insertTopLevelItems(0, rows);
}

QTreeWidgetItem* TreeTrackHistory::makeTrackRow(int index)
{
    const TrackPtr& track = m_tracks.at(index);
    if (!track || track->GetArtist().isEmpty())
        return nullptr;
    QString artist;
    QString title;
    track->GetArtistAndTitle(artist, title);
    auto record = QSharedPointer<TreeItem>::create(kTrackRowType);
    record->setId(m_firstSerial + quint64(index));
    auto* row = new QTreeWidgetItem;
    holdRecord(row, record);
    row->setText(0, artist);
    row->setText(1, title);
    row->setText(2, track->GetStation());
    row->setText(3, track->GetTimeText());
    return row;
}

int TreeTrackHistory::indexOfRow(const QTreeWidgetItem* item) const
{
    const TreeItem* record = item ? itemRecord(item) : nullptr;
    return record ? int(qint64(record->id() - m_firstSerial)) : -1;
}

TreeTrackHistory::TrackPtr TreeTrackHistory::trackPtrOfItem(const QTreeWidgetItem* item) const
{
    const int index = indexOfRow(item);
    return index >= 0 ? m_tracks.value(index) : TrackPtr();
}

BASS::TrackInfo* TreeTrackHistory::trackOfItem(const QTreeWidgetItem* item) const
{
    return trackPtrOfItem(item).data();
}

void TreeTrackHistory::reportTrackOf(const QTreeWidgetItem* item)
{
    if (const BASS::TrackInfo* track = trackOfItem(item))
        emit signal_trackSelected(track);
}

void TreeTrackHistory::itemActivated(QTreeWidgetItem* item, int)
{
    reportTrackOf(item);
}

void TreeTrackHistory::onSelectionChanged()
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (!rows.isEmpty())
        reportTrackOf(rows.first());
}

void TreeTrackHistory::showContextMenu(const QPoint& globalPosition)
{
    m_contextTrack = trackPtrOfItem(contextItem());
    if (!m_contextTrack)
        return;
    QMenu menu(this);
    const auto addEntries = [this, &menu](const auto& ids) {
        for (ActionId id : ids) {
            if (id == kSeparator)
                menu.addSeparator();
            else
                menu.addAction(m_actions[id]);
        }
    };
    addEntries(kMenuHead);
    if (AppSettings::instance().hasLastFMLogin())
        addEntries(kMenuLastFM);
    addEntries(kMenuTail);
    QT_EXT::setMenuAccelerators(menu.actions(), false);
    menu.exec(globalPosition);
}

void TreeTrackHistory::prepareIconMenu(QTreeWidgetItem* item, QT_EXT::IconMenu*)
{
    m_contextTrack = trackPtrOfItem(item);
}

MusicWindow* TreeTrackHistory::commandWindow() const
{
    return m_contextTrack ? MusicWindow::instance() : nullptr;
}

QString TreeTrackHistory::contextText() const
{
    return m_contextTrack ? m_contextTrack->GetArtistTitle(false) : QString();
}

void TreeTrackHistory::slot_artistInfo()
{
    if (m_contextTrack)
        openArtistPage(m_contextTrack->GetArtist());
}

void TreeTrackHistory::slot_copyArtist()
{
    if (m_contextTrack)
        QApplication::clipboard()->setText(contextText(), QClipboard::Clipboard);
}

void TreeTrackHistory::slot_buyTrack()
{
    const QString url = purchaseTrackUrl(contextText());
    if (!url.isEmpty())
        QT_EXT::openUrl(url);
}

void TreeTrackHistory::slot_artistLastFM()
{
    OpenStreams* window = OpenStreams::instance();
    if (!m_contextTrack || !window)
        return;
    const QString artist = m_contextTrack->GetArtist();
    if (artist.isEmpty())
        return;
    if (QT_EXT::askYesNo(tr("This will stop any streams you have currently playing. Do you wish to continue?"))
        == QMessageBox::Yes)
        window->connectUrl(kLastFMArtistStation + artist);
}

void TreeTrackHistory::slot_trackLastFM()
{
    if (MusicWindow* window = commandWindow())
        window->showLastFMPage(contextText());
}

void TreeTrackHistory::sendToLastFM(void (LastFMApi::*send)(const QString&, const QString&, BASS::Song*))
{
    if (!m_contextTrack)
        return;
    QString userName;
    QString password;
    AppSettings::instance().GetLastFMLogin(userName, password);
    BASS::Song song;
    song.SplitArtistTitle(contextText());
    (m_lastFMApi.*send)(userName, password, &song);
}

void TreeTrackHistory::slot_LastFMAddToLoved()
{
    sendToLastFM(&LastFMApi::loveTrack);
}

void TreeTrackHistory::slot_LastFMAddToPlaylist()
{
    sendToLastFM(&LastFMApi::addTrackToPlaylist);
}

void TreeTrackHistory::slot_Google()
{
    if (MusicWindow* window = commandWindow())
        window->searchGoogleForTrack(m_contextTrack.data(), true);
}

void TreeTrackHistory::slot_YouTube()
{
    if (MusicWindow* window = commandWindow())
        window->searchYouTubeForTrack(m_contextTrack.data(), true);
}

// A song of the history has no id of its own: the bookmark takes the one
// its artist and title give, as the window's own bookmark command does.
void TreeTrackHistory::slot_Bookmark()
{
    MusicWindow* window = commandWindow();
    if (!window)
        return;
    BASS::TrackInfo song(*m_contextTrack);
    song.SetID(song.GetBookmarkID());
    window->slot_addToWishList(&song);
}

void TreeTrackHistory::slot_Play()
{
    if (MusicWindow* window = commandWindow())
        window->playSong(contextText(), false);
}

void TreeTrackHistory::slot_Tracks()
{
    if (MusicWindow* window = commandWindow())
        window->showArtistTracksForTrack(m_contextTrack.data(), true);
}

void TreeTrackHistory::changeEvent(QEvent* event)
{
    TreeBase::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        header()->setFont(font());
}
