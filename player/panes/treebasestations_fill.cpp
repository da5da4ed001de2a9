// Requests to the directory, the rows they fill, grouping, paging and sorting.

#include "player/panes/treebasestations.h"

#include "bassqt/station.h"
#include "bassqt/stream.h"
#include "player/music/openstreams.h"
#include "player/panes/stationtreewidgetitem.h"
#include "player/playback/schedulelist.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/countryapp.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationevents.h"
#include "player/storage/treestationitem.h"
#include "qtextlib/iconmenu.h"
#include "qtextlib/messageboxes.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeWidgetItemIterator>
#include <QUrl>

namespace {

// Stations with either of these two stream types get no row; fillStationItem turns them away.
const int kRealPlayerType = 5;
const int kFillWebsiteType = 10;
// Values for the kind argument of addStationItem. They are a numbering of their own: kByGenre and
// kRealPlayerType are both 5 but are compared with different things. Another kind, such as the -1
// from addStation, means no category node.
const int kByCountry = 3;
const int kByGenre = 5;

// The request is one of the client's, or a local answer (a station edit
// among them).
bool isKnownRequest(BrontalRadioAPI& client, int id)
{
    return client.findRequest(id) || id == BrontalRadioAPI::LocalRequestId;
}

} // namespace

// ---- requests --------------------------------------------------------------

void TreeBaseStations::requestStations(BrontalRadioAPI* client, QTreeWidgetItem* node, const QString& text,
                                       bool refresh)
{
    // A request made while the client is busy is dropped without a message; checkNotBusy is the
    // variant that tells the user.
    if (!client || client->isBusy())
        return;
    // The target is set before the search starts, because the handlers read the directory's target
    // node to decide whether to clear the list and where rows go.
    client->setTargetNode(node);
    client->searchStations(text, refresh);
}

bool TreeBaseStations::checkNotBusy()
{
    if (!m_directory.isBusy())
        return true;
    QT_EXT::messageInformation(tr("Application is currently working"));
    return false;
}

void TreeBaseStations::slot_bnAPIStarted(int id)
{
    if (!isKnownRequest(m_directory, id))
        return;
    // One busy cursor is held per request id, so a repeated start does not stack a second one. It
    // lives until slot_bnAPIFinished removes the entry.
    if (!m_busyCursors.contains(id))
        m_busyCursors.insert(id, std::make_shared<BusyCursor>());
    // Only a request for the top level replaces the list; one aimed at a node adds its rows below
    // that node and leaves the rest alone.
    if (!m_directory.targetNode() && m_clearedByTopLevelRequests)
        clearList();
    // The default text is stored, so it also serves later requests until something else sets it.
    if (m_loadingText.isEmpty())
        m_loadingText = tr("Loading ") + tr("stations") + QStringLiteral("...");
    showStatus(m_loadingText);
    emit signal_downloadStarted(id, this);
}

void TreeBaseStations::slot_bnAPIFinished(int id, bool error)
{
    // The cursor is released before the check of the id, so that a request the client no longer
    // knows cannot leave the busy cursor on.
    m_busyCursors.remove(id);
    showStatus(m_finishText);
    if (!isKnownRequest(m_directory, id))
        return;
    // A local answer may have no request object, hence the null test. Stopped requests and those
    // with id 0 add no failure row.
    const QSharedPointer<BASS::BaseRadioXmlRequest> request = m_directory.findRequest(id);
    if (request && error && request->getId() != 0 && !request->isStopped())
        showRequestFailure(*request);
    if (QTreeWidgetItem* node = m_directory.targetNode()) {
        // This comes after the failure row, which counts as a child, so a failed request does not
        // also say that nothing was found. The message row has no record, and setNodeCountText
        // relies on that to count it as zero.
        if (node->childCount() == 0) {
            if (TreeStationItem* record = stationItem(node))
                record->setMark(0);
            node->addChild(new QTreeWidgetItem(QStringList(tr("Nothing found"))));
        }
        // The plain title goes back first; setNodeCountText then replaces it with name and count
        // if the node has a record it counts for. Nodes it skips keep the title.
        if (!m_nodeTitle.isEmpty()) {
            node->setText(0, m_nodeTitle);
            setNodeCountText(node);
        }
    }
    m_nodeTitle.clear();
    // Sorting waits until the request has ended, and the signal goes out last, so that its
    // receivers see the rows in their final order.
    setSorting();
    emit signal_downloadFinished(id, this);
}

// Said in the list, where its stations would be: a box per failed request
// named no service, and a list left empty said nothing at all.
void TreeBaseStations::showRequestFailure(const BASS::BaseRadioXmlRequest& request)
{
    const QString host = QUrl(request.getUrl()).host();
    // Both values go into one arg call, so a percent sign in the host or the error text is not
    // taken for another placeholder.
    const QString text = tr("The service at %1 did not answer (%2). Check the connection to the internet, "
                            "then load the list again.")
                             .arg(host, request.errorString());
    // A plain item without a record: activating it at the top level does nothing, and as a node's
    // only child it is not counted as a station.
    auto* row = new QTreeWidgetItem(QStringList(text));
    row->setToolTip(0, text);
    if (QTreeWidgetItem* node = m_directory.targetNode())
        node->addChild(row);
    else
        insertTopLevelItem(0, row);
    // The span is kept by the tree view, so it can be set only once the row is in the tree.
    row->setFirstColumnSpanned(true);
    showStatus(text);
}

// ---- rows ------------------------------------------------------------------

void TreeBaseStations::slot_stationFound(const BASS::Station* station)
{
    // A page size below 1 switches paging off. With a size of 50, the first 50 stations that get a
    // row are shown and the next one found is queued. The queue holds its own copy, so it does not
    // depend on the caller's object.
    if (m_pageSize >= 1 && m_shownCount >= m_pageSize) {
        m_pending.append(QSharedPointer<BASS::Station>::create(*station));
        addMoreRow();
        return;
    }
    // Stations that get no row are not counted.
    if (addStation(station))
        ++m_shownCount;
}

TreeStationItem* TreeBaseStations::addStation(const BASS::Station* station)
{
    return addStationItem(station, -1);
}

TreeStationItem* TreeBaseStations::addStationItem(const BASS::Station* station, int kind)
{
    // The row is made before it is known whether the station is accepted. fillStationItem refuses
    // before it places or counts anything, but createItem has already registered the record, so a
    // refused row goes through removeRow.
    QTreeWidgetItem* row = createItem(TreeStationItem::StationRow);
    TreeStationItem* record = fillStationItem(row, station, kind);
    if (!record)
        removeRow(row);
    return record;
}

QTreeWidgetItem* TreeBaseStations::createItem(int type, const QString& key)
{
    auto record = QSharedPointer<TreeStationItem>::create(type);
    // The test is for null, not for empty: an empty key that was passed on purpose is still
    // stored.
    if (!key.isNull())
        record->setKey(key);
    // Row and list get the same shared record. The item has no parent yet; placing it is left to
    // the caller.
    auto* row = new StationTreeWidgetItem(nullptr, record);
    holdRecord(row, record);
    return row;
}

TreeStationItem* TreeBaseStations::fillStationItem(QTreeWidgetItem* row, const BASS::Station* station, int kind)
{
    const int streamType = station->GetStream().GetType();
    if (streamType == kRealPlayerType || streamType == kFillWebsiteType)
        return nullptr;
    // Without a target node there is no parent record, and the grouping below then uses the list's
    // own maps instead of a node's.
    QTreeWidgetItem* target = m_directory.targetNode();
    TreeStationItem* parentRecord = stationItem(target);
    setRowTexts(row, station);
    TreeStationItem* record = stationItem(row);
    if (!record)
        return nullptr;

    // Kept beyond the if, because a new country node takes the same flag as its icon.
    QIcon flag;
    if (const NS_COUNTRIES::CountryApp* country =
            AppSettings::instance().countriesFile().findCountry(station->GetCountry())) {
        flag = country->flagIcon();
        row->setIcon(3, flag);
    }
    // A cached preset is attached before the other fields are set; the genre correction further
    // down works only on a record that has one.
    if (Preset::PresetPtr kept = PresetCache::find(station->GetStationID()))
        record->setStation(kept);
    record->setStreamType(streamType);
    record->setCountry(station->GetLocation());
    // A station the cache does not hold still groups and sorts by these.
    record->setName(station->GetName(false));
    record->setGenre(station->GetGenre());
    if (record->isLastFm()) {
        const QString url = record->url();
        // The tag follows the 10 letters of the marker and one separator, hence 11. In
        // "x/globaltags/jazz" the marker is at 2, so the text from 13 on, "jazz", becomes the
        // genre and replaces the directory's text in column 5.
        const int at = url.indexOf(QLatin1String("globaltags"));
        if (at > 0 && record->station()) {
            record->station()->setGenre(url.mid(at + 11));
            row->setText(5, record->genre());
        }
    }
    if (!station->GetBroadcaster().isEmpty())
        record->setBroadcaster(station->GetBroadcaster());
    if (station->GetPlaylistNumber() != 0)
        record->setPayload(QVariant::fromValue<quint64>(station->GetPlaylistNumber()));
    // refreshStateIcon gets from the record to its row through this pointer.
    record->setTreeItem(row);
    record->setCustomTag(station->GetCustomTag());

    QTreeWidgetItem* category = nullptr;
    if (kind == kByCountry || kind == kByGenre) {
        // From here on the category is the parent, so stream type nodes are looked up inside it:
        // the same stream type below two genres makes two nodes.
        category = categoryNode(parentRecord, record, kind, flag);
        parentRecord = stationItem(category);
    }
    QTreeWidgetItem* typeNode = m_groupByStreamType ? streamTypeNode(parentRecord, record, station) : nullptr;

    if (station->HasMetadata() || record->isLive365() || record->isLastFm())
        row->setIcon(4, resourceIcon(QStringLiteral(":/Saffrel/Resources/tick.png")));
    sourceIcon(row, 0);
    setStreamTypeIcon(row, 2);
    // The row has no parent until it is placed, so the counting walk must follow. It raises every
    // node above the row by one; removeStationRow takes the same amount off again.
    placeRow(row, typeNode, category);
    for (const QTreeWidgetItem* node = row->parent(); node; node = node->parent())
        ++m_nodeCounts[node];

    const QString stationId = record->stationId();
    // Rows without an id stay out of the index, where they would otherwise all share the empty
    // key.
    if (!stationId.isEmpty())
        m_idIndex.insert(stationId, row);
    OpenStreams* window = OpenStreams::instance();
    // State 0 was set above; a station that is playing already when its row appears gets the
    // speaker at once.
    if (window && window->isCurrentStation(stationId))
        sourceIcon(row, 1);
    // Only the nearest node gets a new text: the stream type node if there is one, else the
    // category, else the target.
    setNodeCountText(typeNode ? typeNode : category ? category : target);
    return record;
}

QTreeWidgetItem* TreeBaseStations::categoryNode(TreeStationItem* parentRecord, TreeStationItem* record, int kind,
                                                const QIcon& flag)
{
    QMap<QString, QTreeWidgetItem*>& nodes = parentRecord ? parentRecord->categoryNodes() : m_categoryNodes;
    const QString name = kind == kByCountry ? record->country() : record->genre();
    // Genres are matched without regard to case, so "Rock" and "rock" share one node, labelled
    // with the spelling that came first. Country names must match exactly.
    const QString key = kind == kByCountry ? name : name.toLower();
    // A reference into the map: a missing key is inserted as null, and the assignment below stores
    // the new node there. The node enters the tree only through placeRow.
    QTreeWidgetItem*& node = nodes[key];
    if (node)
        return node;
    node = createItem(kind == kByCountry ? TreeStationItem::CountryNode : TreeStationItem::GenreNode);
    stationItem(node)->setName(name);
    node->setText(0, name);
    node->setIcon(0, kind == kByCountry ? flag : resourceIcon(QStringLiteral(":/Saffrel/Resources/Genre.png")));
    return node;
}

QTreeWidgetItem* TreeBaseStations::streamTypeNode(TreeStationItem* parentRecord, TreeStationItem* record,
                                                  const BASS::Station* station)
{
    QMap<int, QTreeWidgetItem*>& nodes = parentRecord ? parentRecord->typeNodes() : m_typeNodes;
    // Also a reference into the map, so the assignment below registers the node. Its label comes
    // from the first station of that type.
    QTreeWidgetItem*& node = nodes[record->streamType()];
    if (node)
        return node;
    node = createItem(TreeStationItem::StreamTypeNode);
    stationItem(node)->setStreamType(record->streamType());
    node->setText(0, station->GetStream().GetTypeName(QString()));
    setStreamTypeIcon(node, 0);
    return node;
}

void TreeBaseStations::placeRow(QTreeWidgetItem* row, QTreeWidgetItem* typeNode, QTreeWidgetItem* category)
{
    if (typeNode && category) {
        // The category enters the tree on its first station. The type node is hung below it only
        // once, though each later station passes here again.
        insertRow(row, category);
        typeNode->addChild(row);
        if (typeNode->parent() != category)
            category->addChild(typeNode);
        // The tree view keeps the expanded state, so nodes are expanded after they have been
        // placed. A category without type nodes is not expanded here.
        typeNode->setExpanded(true);
        category->setExpanded(true);
    } else if (typeNode) {
        insertRow(row, typeNode);
        typeNode->addChild(row);
        typeNode->setExpanded(true);
    } else if (category) {
        category->addChild(row);
        insertRow(row, category);
    } else {
        insertRow(row, row);
    }
}

void TreeBaseStations::insertRow(QTreeWidgetItem*, QTreeWidgetItem* top)
{
    // Both tests are needed: a top level item has no parent but a tree, and a child of a node
    // outside the tree has a parent but no tree. Passing the row itself as top places it directly.
    if (top->parent() || top->treeWidget())
        return;
    if (QTreeWidgetItem* target = m_directory.targetNode())
        target->addChild(top);
    else
        addTopLevelItem(top);
}

void TreeBaseStations::setRowTexts(QTreeWidgetItem* row, const BASS::Station* station)
{
    if (!row || !station)
        return;
    for (int column : {1, 7, 6})
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(0, station->GetName(false));
    const StationStream& stream = station->GetStream();
    const int bitrate = stream.GetBitrate();
    // Rates outside 0 to 1024 leave the cell blank: 1024 is shown, -1 and 1025 are not.
    row->setText(1, bitrate >= 0 && bitrate <= 1024 ? stream.GetBitrateText() : QString());
    row->setText(2, stream.GetTypeName(QString()));
    row->setText(3, station->GetLocation());
    row->setText(5, station->GetGenre());
    row->setText(6, station->GetLastPlayedText(false));
    row->setText(7, station->FormatDate(false));
    if (station->IsMembersOnly())
        row->setForeground(0, m_linkBrush);
}

void TreeBaseStations::updateLastPlayed(const BASS::Station* station)
{
    QTreeWidgetItem* row = m_idIndex.value(station->GetStationID());
    if (!row)
        return;
    row->setTextAlignment(6, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(6, station->GetLastPlayedText(false));
}

void TreeBaseStations::updateStreamState(BASS::Stream* stream)
{
    // The stream's status is used as the listen state, so both must keep the same numbering.
    if (stream)
        setListenState(stream->GetStationID(), stream->GetStatus());
}

// The most telling state wins: recording, listening, scheduled, then the
// favourite mark or the station's source. Other listen states keep the icon.
QString TreeBaseStations::stateIconPath(const TreeStationItem* record, int state) const
{
    const QString stationId = record->stationId();
    if (!stationId.isEmpty() && StationEvents::instance().isRecording(stationId))
        return QStringLiteral(":/Saffrel/Resources/Recording_Mini.png");
    if (state == 1 || state == 3 || state == 4)
        return QStringLiteral(":/Saffrel/Resources/speaker_medium_16.png");
    // An empty path tells sourceIcon to leave the icon as it is; state 2, for example, ends here.
    if (state != 0)
        return QString();
    if (!stationId.isEmpty() && ScheduleList::instance().hasSchedule(stationId))
        return QStringLiteral(":/Saffrel/Resources/scheduled.png");
    const bool favorite = record->isFavorite();
    // With m_favoritesFirst set, the mark beats the source icon. Otherwise a favourite Shoutcast
    // station shows the Shoutcast icon, and the mark appears only on stations of none of the three
    // sources.
    if (m_favoritesFirst && favorite)
        return QStringLiteral(":/Saffrel/Resources/favorites.ico");
    if (record->isLastFm())
        return QStringLiteral(":/Saffrel/Resources/lastfm.png");
    if (record->isLive365())
        return QStringLiteral(":/Saffrel/Resources/live365.ico");
    if (record->isShoutcast())
        return QStringLiteral(":/Saffrel/Resources/shoutcast.gif");
    if (favorite)
        return QStringLiteral(":/Saffrel/Resources/favorites.ico");
    return QStringLiteral(":/Saffrel/Resources/RadioStation.png");
}

void TreeBaseStations::sourceIcon(QTreeWidgetItem* row, int state)
{
    TreeStationItem* record = stationItem(row);
    if (!record)
        return;
    const QString path = stateIconPath(record, state);
    if (!path.isEmpty())
        row->setIcon(0, resourceIcon(path));
    // The state is stored even when the icon was kept, since refreshStateIcon works from it later.
    // The icon menu follows after that, so it is prepared from the new state.
    record->setListenState(state);
    if (QT_EXT::IconMenu* menu = iconMenuFor(record)) {
        prepareIconMenu(row, menu);
        menu->repaintBar();
    }
}

// ---- nodes -----------------------------------------------------------------

void TreeBaseStations::setNodeCountText(QTreeWidgetItem* node)
{
    const TreeStationItem* record = stationItem(node);
    if (!record || record->type() == 3)
        return;
    // When no stations are counted, the direct children are counted instead. A single child
    // without a record is a message row, so such a node reads 0.
    int count = countStations(node);
    if (count == 0) {
        count = node->childCount();
        if (count == 1 && !stationItem(node->child(0)))
            count = 0;
    }
    // The text is built from the record's name, not from the text shown, so repeated calls do not
    // pile up counts.
    node->setText(0, QStringLiteral("%1 (%2 %3)")
                         .arg(record->name(), QString::number(count), count == 1 ? m_stationNoun : m_stationsNoun));
}

QString TreeBaseStations::genreGroupKey(const TreeStationItem* record, bool withUnknown) const
{
    const QString genre = record->genre();
    if (genre.isEmpty() && !withUnknown)
        return QString();
    QString key = genre;
    // A comma takes precedence over a slash: "Rock/Pop, Jazz" gives "Rock/Pop", while "jazz/blues"
    // gives "Jazz". A separator at position 0 does not cut, as nothing would be left in front of
    // it.
    const int comma = genre.indexOf(QLatin1Char(','));
    const int slash = genre.indexOf(QLatin1Char('/'));
    if (comma >= 1)
        key = genre.left(comma);
    else if (slash >= 1)
        key = genre.left(slash);
    if (withUnknown && key.isEmpty())
        key = tr("Unknown");
    if (!key.isEmpty() && key.at(0).isLower())
        key[0] = key.at(0).toUpper();
    return key.trimmed();
}

QString TreeBaseStations::nameGroupKey(const TreeStationItem* record) const
{
    const QString name = record->name();
    // The markers are tried in this order, not by their place in the name, and case matters:
    // "Radio MP3 (128k)" is cut at the bracket and gives "Radio MP3". A name that starts with a
    // marker is not cut there; if no marker fits, the key is empty.
    for (const char* marker : {" (", "MP3", "AAC", "WMA", "OGG"}) {
        const int at = name.indexOf(QLatin1String(marker));
        if (at >= 1)
            return name.left(at);
    }
    return QString();
}

// ---- paging ----------------------------------------------------------------

void TreeBaseStations::addMoreRow()
{
    if (m_pending.isEmpty())
        return;
    // There is one paging row, reused for each queued station. Once it is in the tree only its
    // text changes.
    QTreeWidgetItem* row = pagingRow();
    if (!row) {
        row = createItem(TreeStationItem::PagingRow);
        setPagingRow(row);
    }
    if (!row->treeWidget()) {
        if (QTreeWidgetItem* target = m_directory.targetNode())
            target->addChild(row);
        else
            addTopLevelItem(row);
    }
    // With a page size of 50 and 120 stations queued the row offers 50 more and 120 remaining;
    // with 30 queued it offers 30.
    const int count = qMin(m_pageSize, m_pending.size());
    const QString text =
        tr("Show %1 more%2 (%3 remaining)")
            .arg(QString::number(count), QStringLiteral("..."), QString::number(m_pending.size()));
    stationItem(row)->setLinkText(text);
    row->setText(0, text);
}

void TreeBaseStations::moreRowClicked()
{
    // The row is taken out first, so the new stations are appended where it stood, and addMoreRow
    // puts it back behind them. With 120 queued and pages of 50, three clicks leave 70, 20 and
    // none, and then the row is dropped.
    takeItem(pagingRow());
    const int count = qMin(m_pageSize, m_pending.size());
    const QList<QSharedPointer<BASS::Station>> page = m_pending.mid(0, count);
    m_pending.erase(m_pending.begin(), m_pending.begin() + count);
    // The stations go straight to addStation. Through slot_stationFound they would land in the
    // queue again, because the shown count has already reached the page size.
    for (const QSharedPointer<BASS::Station>& station : page)
        addStation(station.data());
    if (m_pending.isEmpty())
        dropPagingRow();
    else
        addMoreRow();
}

// ---- sorting ---------------------------------------------------------------

// The paging row is no row to compare: it is taken out and put back last,
// and the view sorts no more once the passes are done, so that the row
// stays last. A click on a header sorts through here again.
void TreeBaseStations::setSorting()
{
    // Stops a sort that is triggered from within a running one; the rollback clears the flag on
    // leaving.
    if (m_sorting)
        return;
    const QScopedValueRollback<bool> sorting(m_sorting, true);
    QHeaderView* head = header();
    const int column = head->sortIndicatorSection();
    const Qt::SortOrder order = head->sortIndicatorOrder();
    QTreeWidgetItem* paging = pagingRow();
    // Parent and presence in the tree must be read before takeItem detaches the row.
    QTreeWidgetItem* pagingParent = paging ? paging->parent() : nullptr;
    const bool pagingInTree = paging && paging->treeWidget();
    takeItem(paging);
    // Qt sorts items stably, so a first pass by name leaves rows that are equal in the chosen
    // column in A to Z order, also when that column sorts descending.
    if (column != 0)
        sortByHeldKeys(0, Qt::AscendingOrder);
    sortByHeldKeys(column, order);
    if (pagingInTree) {
        if (pagingParent)
            pagingParent->addChild(paging);
        else
            addTopLevelItem(paging);
    }
}

void TreeBaseStations::holdSortKeys(int column)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // A negative column drops the keys. Message rows are plain items and hold none.
        if (auto* row = dynamic_cast<StationTreeWidgetItem*>(*it))
            column < 0 ? row->dropSortKey() : row->holdSortKey(column);
    }
}

void TreeBaseStations::sortByHeldKeys(int column, Qt::SortOrder order)
{
    // Keys are held for one sort only and dropped right after, so none outlives a later change to
    // the row's texts.
    holdSortKeys(column);
    sortItems(column, order);
    holdSortKeys(-1);
}

// ---- activation and selection -------------------------------------------------

void TreeBaseStations::itemActivated(QTreeWidgetItem* row, int)
{
    // A row with a record goes to playItem. One without is played only below a station row or a
    // node of type 11; below other parents it toggles its expansion, and at the top level nothing
    // happens.
    if (stationItem(row)) {
        playItem(row);
        return;
    }
    QTreeWidgetItem* parent = row ? row->parent() : nullptr;
    if (!parent)
        return;
    const TreeStationItem* parentRecord = stationItem(parent);
    if (parentRecord && (parentRecord->type() == TreeStationItem::StationRow || parentRecord->type() == 11))
        playItem(row);
    else
        row->setExpanded(!row->isExpanded());
}

void TreeBaseStations::onSelectionChanged()
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    // Only the first selected row counts. A message row has no record and leaves the status text
    // as it was.
    const TreeStationItem* record = rows.isEmpty() ? nullptr : stationItem(rows.first());
    if (!record)
        return;
    showStatus(record->comment().isEmpty() ? record->genre() : record->comment());
    emit signal_selectionChanged(rows.first(), record->type(), false);
}
