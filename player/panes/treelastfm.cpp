/*
 * Shows the Last.fm lists as a tree and turns its rows into stations, songs to play or playlist
 * entries. loadList() clears the tree and asks the directory client, whose signals bring the rest:
 * tags become stations, tracks become rows under the client's target node, and the end of a
 * request completes the top rows. Playlist nodes fetch their rows when first expanded. The client
 * has a single target node, so a node's request starts only while the client is idle. The nodes
 * held in members are plain pointers, which have to be let go when the tree is cleared.
 */
#include "player/panes/treelastfm.h"

#include "bassqt/lastfm.h"
#include "bassqt/song.h"
#include "player/music/musicwindow.h"
#include "player/music/openstreams.h"
#include "player/storage/appsettings.h"
#include "player/storage/serviceaddresses.h"
#include "player/storage/treestationitem.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTreeWidgetItem>
#include <QUrl>

namespace {

const QString kTopArtistsId = QStringLiteral("TopArtist");
const QString kTopTracksId = QStringLiteral("TopTracks");
const QString kTagStation = QStringLiteral("lastfm://globaltags/");
const int kLastFMIconSize = 24;

// Both the label of the input row and the mark of an untouched one: slot_itemChanged() compares
// the row's text with it, so each use must take it from here.
QString inputRowText()
{
    return TreeLastFM::tr("Enter an artist or tag (F2 or double click)");
}

} // namespace

TreeLastFM::TreeLastFM(QWidget* parent)
    : TreeBaseStations(parent)
{
    setIndentation(10);
    // A favourite shows its mark rather than the Last.fm picture.
    setFavoritesFirst(true);
    setIconSize(QSize(kLastFMIconSize, kLastFMIconSize));
    setAlternatingRowColors(true);
    setClearedByTopLevelRequests(false);
    createActions();
    // Qt sends itemChanged for changes made by the program too, not only for the user's edits, so
    // the slot has to filter them.
    connect(this, &QTreeWidget::itemChanged, this, &TreeLastFM::slot_itemChanged);
    connect(directory(), &BrontalRadioAPI::signal_lastFMTagFound, this, &TreeLastFM::slot_lastFMTagFound);
    connect(directory(), &BrontalRadioAPI::signal_trackFound, this, &TreeLastFM::slot_trackFound);
    connect(directory(), &BASS::BaseRadioAPI::signal_requestFinished, this, &TreeLastFM::slot_bnAPIFinished);
}

// The actions belong to the tree and are shared by the row menus. Their slots take no row; they
// work on contextItem().
void TreeLastFM::createActions()
{
    m_artistStationAction = new QAction(tr("Artist station"), this);
    m_artistTracksAction = new QAction(tr("Artist tracks"), this);
    m_currentTrackAction = new QAction(tr("Current track"), this);
    m_addToPlaylistAction = new QAction(tr("Add to playlist"), this);
    connect(m_artistStationAction, &QAction::triggered, this, &TreeLastFM::slot_artistStation);
    connect(m_artistTracksAction, &QAction::triggered, this, &TreeLastFM::slot_artistTracks);
    connect(m_currentTrackAction, &QAction::triggered, this, &TreeLastFM::slot_currentTrack);
    connect(m_addToPlaylistAction, &QAction::triggered, this, &TreeLastFM::slot_addContextToPlaylist);
}

// A node not yet put into the tree belongs to no one else.
TreeLastFM::~TreeLastFM()
{
    dropPlaylistsNode();
}

// A node already in the tree is left for the tree to delete; one still waiting outside is deleted
// here. The pointer is null afterwards in both cases, so loadList() can make a new node without
// leaking the old one.
void TreeLastFM::dropPlaylistsNode()
{
    if (m_playlistsNode && !m_playlistsNode->treeWidget())
        delete m_playlistsNode;
    m_playlistsNode = nullptr;
}

void TreeLastFM::loadList()
{
    if (!checkNotBusy())
        return;
    dropPlaylistsNode();
    clearList();
    QString userName;
    QString password;
    AppSettings::instance().GetLastFMLogin(userName, password);
    if (!userName.isEmpty()) {
        // The node stays outside the tree until slot_bnAPIFinished() inserts it. Without a user
        // name there is none, and insertRow() then leaves every row to the base.
        m_playlistsNode = createItem(PlaylistsNode);
        m_playlistsNode->setText(0, QStringLiteral("%1 (%2)").arg(tr("Playlists"), userName));
        m_playlistsNode->setIcon(0, QIcon(QStringLiteral(":/Saffrel/Resources/lastfm.png")));
    }
    showLoading();
    showStatus(QString());
    // A target left over from an expanded node could point to a row that clearList() has just
    // removed.
    directory()->setTargetNode(nullptr);
    directory()->getLastFMLists();
    setListLoaded(true);
}

void TreeLastFM::showLoading()
{
    setLoadingText(tr("Loading ") + tr("last.fm stations") + QStringLiteral("..."));
}

void TreeLastFM::clearList()
{
    // A node in the tree goes with the other rows, so its pointer must not outlive them. One still
    // outside is kept, because clearing the tree does not touch it.
    if (m_playlistsNode && m_playlistsNode->treeWidget())
        m_playlistsNode = nullptr;
    m_inputRow = nullptr;
    // A node waiting for the playlist is a row of the tree as well; forgetting it keeps a late
    // answer from using it.
    m_pendingNode = nullptr;
    TreeBaseStations::clearList();
}

void TreeLastFM::reload()
{
    loadList();
}

// The input row and the Playlists node go on top once the first answer
// after a load is in; later answers leave them where they are. A list node
// waiting for its rows goes to the playlist when its own request ends.
void TreeLastFM::slot_bnAPIFinished(int id, bool)
{
    // The answers built without the network are not kept by the client.
    if (!directory()->findRequest(id) && id != BrontalRadioAPI::LocalRequestId)
        return;
    if (!m_inputRow)
        addInputRow();
    // Both rows are inserted at 0, so the one inserted last, the Playlists node, stands above the
    // input row.
    if (m_playlistsNode && !m_playlistsNode->treeWidget())
        insertTopLevelItem(0, m_playlistsNode);
    if (id != m_nodeRequest)
        return;
    // The request and the waiting node are cleared before the call, so the members already say
    // that nothing is loading when the playlist is filled.
    m_nodeRequest = 0;
    QTreeWidgetItem* pending = m_pendingNode;
    m_pendingNode = nullptr;
    if (pending)
        addItemToPlaylist(pending);
}

// The row is filled before it goes into the tree, as an item outside a tree sends no itemChanged.
void TreeLastFM::addInputRow()
{
    m_inputRow = new QTreeWidgetItem(QStringList(inputRowText()));
    m_inputRow->setIcon(0, QIcon(QStringLiteral(":/Saffrel/Resources/Cd.ico")));
    m_inputRow->setSizeHint(0, QSize(22, 22));
    m_inputRow->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    m_inputRow->setData(0, Qt::UserRole, 0);
    insertTopLevelItem(0, m_inputRow);
}

// Tag pages of the web site become the tag's station.
void TreeLastFM::slot_lastFMTagFound(const BrontalRadioAPI::LastFMTag& tag)
{
    const QString tagPages = QUrl(BASS::LastFM::siteUrl()).host() + QStringLiteral("/tag");
    QString url = tag.url;
    url.replace(tagPages, QStringLiteral("lastfm://globaltags"));
    directory()->addLastFMStation(url, true);
}

// The Playlists node and the input row head the list whatever the names
// of the stations below them.
void TreeLastFM::setSorting()
{
    QList<QTreeWidgetItem*> heads;
    for (QTreeWidgetItem* row : {m_playlistsNode, m_inputRow}) {
        // Each index is looked up just before its row is taken, since taking one moves the others:
        // with the heads at 0 and 1, the second is at 0 once the first is out. A row that is null
        // or not yet in the tree gives -1 and is skipped.
        const int index = row ? indexOfTopLevelItem(row) : -1;
        if (index >= 0)
            heads.append(takeTopLevelItem(index));
    }
    sortItems(0, Qt::AscendingOrder);
    // The heads go back in the order of the loop, the Playlists node first.
    insertTopLevelItems(0, heads);
}

void TreeLastFM::hideDefaultColumns()
{
    TreeBaseStations::hideDefaultColumns();
    header()->setStretchLastSection(true);
}

void TreeLastFM::setNodeCountText(QTreeWidgetItem*) {}

// Playlists go under the Playlists node and all other rows where the base puts them. Without a
// login there is no such node, and the base takes the playlists too.
void TreeLastFM::insertRow(QTreeWidgetItem* row, QTreeWidgetItem* top)
{
    if (!m_playlistsNode || !playlistOf(row)) {
        TreeBaseStations::insertRow(row, top);
        return;
    }
    m_playlistsNode->addChild(top);
    // An empty child gives the node its expand arrow before its rows are known. itemExpanded()
    // removes it when it asks for the real ones.
    row->addChild(new QTreeWidgetItem);
}

TreeStationItem* TreeLastFM::addStationItem(const BASS::Station* station, int kind)
{
    // While the flag is up itemExpanded() does nothing, so a node that opens as rows are added
    // starts no request. The rollback restores the former value on every way out.
    const QScopedValueRollback<bool> adding(m_adding, true);
    return TreeBaseStations::addStationItem(station, kind);
}

// Loaded once per load of the list. While the client fills the list, a
// node waits: the rows of both would go under it.
void TreeLastFM::itemExpanded(QTreeWidgetItem* item)
{
    TreeStationItem* record = stationItem(item);
    const BrontalRadioAPI::LastFMPlaylistPtr playlist = playlistOf(item);
    // The playlist is tested before the record is used: playlistOf() gives null for a row without
    // a record, so mark() is not reached with a null pointer.
    if (m_adding || !playlist || record->mark() != 0)
        return;
    if (directory()->isBusy()) {
        // Closed again with its mark still 0, so the user can expand it later and the rows are
        // then fetched.
        item->setExpanded(false);
        return;
    }
    showLoading();
    while (item->childCount() > 0)
        removeRow(item->child(0));
    // Set before the request, because slot_trackFound() hangs each row under the client's target.
    directory()->setTargetNode(item);
    // The mark says that the rows were asked for, not that they are in; whether the request still
    // runs is told by m_nodeRequest.
    record->setMark(1);
    m_nodeRequest = requestRows(*playlist);
}

// Two fixed ids stand for the top lists, and any other id is fetched as a playlist. The returned
// request id is what slot_bnAPIFinished() compares to know that this node is done.
int TreeLastFM::requestRows(const LastFMPlaylist& playlist)
{
    if (playlist.id == kTopArtistsId)
        return directory()->getLastFMTopArtists();
    if (playlist.id == kTopTracksId)
        return directory()->getLastFMTopTracks();
    return directory()->getLastFMPlaylistTracks(playlist.id);
}

// A row's payload is the playlist's number at the client, not the playlist itself. A null result
// is how the callers recognise a row that is no playlist node.
BrontalRadioAPI::LastFMPlaylistPtr TreeLastFM::playlistOf(const QTreeWidgetItem* row) const
{
    const TreeStationItem* record = stationItem(row);
    if (!record || !record->hasPayload())
        return BrontalRadioAPI::LastFMPlaylistPtr();
    return directory()->lastFMPlaylistByNumber(record->payload().toInt());
}

// An artist row plays the artist's station; a track row names its artist
// and title.
void TreeLastFM::slot_trackFound(const BASS::Song& song)
{
    QTreeWidgetItem* node = directory()->targetNode();
    const BrontalRadioAPI::LastFMPlaylistPtr playlist = playlistOf(node);
    // Songs that arrive while the target is no playlist node are ignored.
    if (!playlist)
        return;
    QTreeWidgetItem* row = createItem(playlist->id == kTopArtistsId ? ArtistRow : TrackRow);
    const QString text = song.GetArtistTitle(false);
    row->setIcon(0, QIcon());
    row->setText(0, text);
    node->addChild(row);
    TreeStationItem* record = stationItem(row);
    const QString url = kLastFMArtistStation + song.GetArtist();
    // playSong(), addItemToPlaylist() and slot_artistTracks() read the artist and title back from
    // the comment, while the address names only the artist's station, for track rows too.
    record->setComment(text);
    record->setUrl(url);
    record->setName(url);
    record->setLogo(QStringLiteral(":/Saffrel/Resources/lastfm_logo.jpg"));
    record->setCountry(QStringLiteral("UK"));
}

// ---- the input row ---------------------------------------------------------------

void TreeLastFM::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    // resetInputRow() below changes the row itself and so leads back here; the flag stops that
    // second round. Changes of other rows are ignored.
    if (m_editing || !item || item != m_inputRow)
        return;
    const QScopedValueRollback<bool> editing(m_editing, true);
    const QString text = item->text(column).trimmed();
    if (text == inputRowText())
        return;
    if (text.isEmpty()) {
        resetInputRow();
        return;
    }
    const QString prefix = askStationPrefix();
    // When the menu is dismissed the typed text stays in the row and nothing is opened.
    if (prefix.isEmpty())
        return;
    resetInputRow();
    if (OpenStreams* window = OpenStreams::instance())
        window->connectUrl(prefix + text);
}

void TreeLastFM::resetInputRow()
{
    m_inputRow->setText(0, inputRowText());
}

QString TreeLastFM::askStationPrefix()
{
    QMenu menu(this);
    const QAction* artist = menu.addAction(tr("Artist"));
    const QAction* tag = menu.addAction(tr("Tag"));
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == artist)
        return kLastFMArtistStation;
    // A dismissed menu returns null, which matches neither action and gives the empty prefix.
    return chosen == tag ? kTagStation : QString();
}

// ---- playing and the playlist ------------------------------------------------------

bool TreeLastFM::isSongRow(const TreeStationItem& record)
{
    return record.type() == TrackRow || record.type() == ArtistRow;
}

void TreeLastFM::playSong(const TreeStationItem& record)
{
    // The song is looked for by its text; the row's address is not used here.
    if (MusicWindow* window = MusicWindow::instance())
        window->playSong(record.comment(), false);
}

void TreeLastFM::playItem(QTreeWidgetItem* row)
{
    const TreeStationItem* record = stationItem(row);
    if (!record)
        return;
    // Playing a playlist node means adding its rows to the playlist. Song rows play by their text,
    // and only the remaining rows, the stations, go to the base.
    if (record->hasPayload())
        addNodeToPlaylist(row);
    else if (isSongRow(*record))
        playSong(*record);
    else
        TreeBaseStations::playItem(row);
}

// A node whose rows are in goes at once; one whose request runs, or that
// starts its request now, waits for that request's end.
void TreeLastFM::addNodeToPlaylist(QTreeWidgetItem* node)
{
    // The mark alone does not show that the rows are in, as it is set when the request starts; a
    // node whose request still runs has to wait as well.
    const bool loading = m_nodeRequest != 0 && directory()->targetNode() == node;
    if (stationItem(node)->mark() != 0 && !loading) {
        addItemToPlaylist(node);
        return;
    }
    // Stored before expanding, because the expansion can start the request whose end looks for
    // this node.
    m_pendingNode = node;
    node->setExpanded(true);
    // If the client was busy with something else, itemExpanded() closed the node without a
    // request. The wait is then given up, or the node would stay pending with no answer of its own
    // to end it.
    if (directory()->targetNode() != node || m_nodeRequest == 0)
        m_pendingNode = nullptr;
}

// Each row is one entry, "artist - title" or the artist alone.
void TreeLastFM::addItemToPlaylist(QTreeWidgetItem* item)
{
    const TreeStationItem* record = stationItem(item);
    MusicWindow* window = MusicWindow::instance();
    if (!record || !window)
        return;
    QStringList lines;
    for (int index = 0; index < item->childCount(); ++index) {
        // Children without a record, such as the empty one under an unopened node, add nothing.
        if (const TreeStationItem* child = stationItem(item->child(index)))
            lines << child->comment();
    }
    // A row without children, such as a track picked from the menu, stands for itself.
    if (item->childCount() == 0)
        lines << record->comment();
    lines.removeAll(QString());
    BASS::TrackInfoList tracks;
    for (const QString& line : qAsConst(lines)) {
        auto track = QSharedPointer<BASS::TrackInfo>::create();
        track->SetArtistTitle(line, false);
        tracks.append(track);
    }
    if (!tracks.isEmpty())
        window->addToPlaylist(tracks, false, false);
}

// ---- the row menu and strip ----------------------------------------------------------

QList<QAction*> TreeLastFM::menuEntries(const TreeStationItem& record) const
{
    // An empty list means no menu at all, which is the case for ordinary stations.
    if (record.hasPayload())
        return {m_addToPlaylistAction};
    if (record.type() == TrackRow)
        return {m_addToPlaylistAction, m_currentTrackAction};
    if (record.type() == ArtistRow)
        return {m_artistStationAction, m_artistTracksAction};
    return {};
}

void TreeLastFM::showContextMenu(const QPoint& globalPosition)
{
    const TreeStationItem* record = stationItem(contextItem());
    const QList<QAction*> entries = record ? menuEntries(*record) : QList<QAction*>();
    if (entries.isEmpty())
        return;
    QMenu menu(this);
    menu.addActions(entries);
    menu.exec(globalPosition);
}

void TreeLastFM::slot_artistStation()
{
    // The base is called by name: this class's own playItem() would play an artist row as a song
    // instead of opening the station.
    TreeBaseStations::playItem(contextItem());
}

void TreeLastFM::slot_artistTracks()
{
    const TreeStationItem* record = stationItem(contextItem());
    MusicWindow* window = MusicWindow::instance();
    if (!record || !window)
        return;
    BASS::Song song;
    song.ParseArtistTitle(record->comment());
    window->showArtistTracks(song.GetArtist());
}

void TreeLastFM::slot_currentTrack()
{
    if (const TreeStationItem* record = stationItem(contextItem()))
        playSong(*record);
}

void TreeLastFM::slot_addContextToPlaylist()
{
    QTreeWidgetItem* row = contextItem();
    const TreeStationItem* record = stationItem(row);
    // A node may not have its rows yet, so it takes the way that loads them first; a song row can
    // be added directly.
    if (record && record->hasPayload())
        addNodeToPlaylist(row);
    else
        addItemToPlaylist(row);
}

// A collapsed playlist node gets no icon strip. Expanded nodes, other rows and records that are no
// stations get the base's answer.
QT_EXT::IconMenu* TreeLastFM::iconMenuFor(const TreeItem* record) const
{
    const auto* station = dynamic_cast<const TreeStationItem*>(record);
    const QTreeWidgetItem* row = station && station->hasPayload() ? station->treeItem() : nullptr;
    if (row && !row->isExpanded())
        return nullptr;
    return TreeBaseStations::iconMenuFor(record);
}
