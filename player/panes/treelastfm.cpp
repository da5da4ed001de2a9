#include "player/panes/treelastfm.h"

#include "bassqt/lastfm.h"
#include "player/storage/appsettings.h"
#include "player/storage/treestationitem.h"

#include <QHeaderView>
#include <QIcon>
#include <QTreeWidgetItem>
#include <QUrl>

namespace {

const int kPlaylistsNodeType = 13;
const int kTrackRowType = 11;
const int kArtistRowType = 12;
const QString kTopArtistsId = QStringLiteral("TopArtist");
const QString kTopTracksId = QStringLiteral("TopTracks");
const QString kArtistStation = QStringLiteral("lastfm://artist/");
// The station edits' requests, which the client does not keep.
const int kStationEditRequest = 100;
const int kLastFMIconSize = 24;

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
    connect(directory(), &BrontalRadioAPI::signal_lastFMTagFound, this, &TreeLastFM::slot_lastFMTagFound);
    connect(directory(), &BrontalRadioAPI::signal_trackFound, this, &TreeLastFM::slot_trackFound);
    connect(directory(), &BASS::BaseRadioAPI::signal_requestFinished, this, &TreeLastFM::slot_bnAPIFinished);
}

// A node not yet put into the tree belongs to no one else.
TreeLastFM::~TreeLastFM()
{
    dropPlaylistsNode();
}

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
        m_playlistsNode = createItem(kPlaylistsNodeType);
        m_playlistsNode->setText(0, QStringLiteral("%1 (%2)").arg(tr("Playlists"), userName));
        m_playlistsNode->setIcon(0, QIcon(QStringLiteral(":/Saffrel/Resources/lastfm.png")));
    }
    showLoading();
    showStatus(QString());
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
    if (m_playlistsNode && m_playlistsNode->treeWidget())
        m_playlistsNode = nullptr;
    m_inputRow = nullptr;
    TreeBaseStations::clearList();
}

void TreeLastFM::reload()
{
    loadList();
}

// The input row and the Playlists node go on top once the first answer
// after a load is in; later answers leave them where they are.
void TreeLastFM::slot_bnAPIFinished(int id, bool)
{
    if (!directory()->findRequest(id) && id != kStationEditRequest)
        return;
    if (!m_inputRow) {
        m_inputRow = new QTreeWidgetItem(QStringList(inputRowText()));
        m_inputRow->setIcon(0, QIcon(QStringLiteral(":/Saffrel/Resources/Cd.ico")));
        m_inputRow->setSizeHint(0, QSize(22, 22));
        m_inputRow->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        m_inputRow->setData(0, Qt::UserRole, 0);
        insertTopLevelItem(0, m_inputRow);
    }
    if (m_playlistsNode && !m_playlistsNode->treeWidget())
        insertTopLevelItem(0, m_playlistsNode);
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
        const int index = row ? indexOfTopLevelItem(row) : -1;
        if (index >= 0)
            heads.append(takeTopLevelItem(index));
    }
    sortItems(0, Qt::AscendingOrder);
    insertTopLevelItems(0, heads);
}

void TreeLastFM::hideDefaultColumns()
{
    TreeBaseStations::hideDefaultColumns();
    header()->setStretchLastSection(true);
}

void TreeLastFM::setNodeCountText(QTreeWidgetItem*) {}

void TreeLastFM::insertRow(QTreeWidgetItem* row, QTreeWidgetItem* top)
{
    if (!m_playlistsNode || !playlistOf(row)) {
        TreeBaseStations::insertRow(row, top);
        return;
    }
    m_playlistsNode->addChild(top);
    row->addChild(new QTreeWidgetItem);
}

// Loaded once per load of the list. While the client fills the list, a
// node waits: the rows of both would go under it.
void TreeLastFM::itemExpanded(QTreeWidgetItem* item)
{
    TreeStationItem* record = stationItem(item);
    const BrontalRadioAPI::LastFMPlaylistPtr playlist = playlistOf(item);
    if (!playlist || record->mark() != 0)
        return;
    if (directory()->isBusy()) {
        item->setExpanded(false);
        return;
    }
    showLoading();
    while (item->childCount() > 0)
        removeRow(item->child(0));
    directory()->setTargetNode(item);
    record->setMark(1);
    if (playlist->id == kTopArtistsId)
        directory()->getLastFMTopArtists();
    else if (playlist->id == kTopTracksId)
        directory()->getLastFMTopTracks();
    else
        directory()->getLastFMPlaylistTracks(playlist->id);
}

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
    if (!playlist)
        return;
    QTreeWidgetItem* row = createItem(playlist->id == kTopArtistsId ? kArtistRowType : kTrackRowType);
    const QString text = song.GetArtistTitle(false);
    row->setIcon(0, QIcon());
    row->setText(0, text);
    node->addChild(row);
    TreeStationItem* record = stationItem(row);
    const QString url = kArtistStation + song.GetArtist();
    record->setComment(text);
    record->setUrl(url);
    record->setName(url);
    record->setLogo(QStringLiteral(":/Saffrel/Resources/lastfm_logo.jpg"));
    record->setCountry(QStringLiteral("UK"));
}
