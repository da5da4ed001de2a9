#include "player/panes/stationsmodel.h"

#include "player/music/appicons.h"
#include "player/music/stationfavorites.h"
#include "player/panes/stationstandarditem.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/clangmanager.h"
#include "player/storage/countryapp.h"
#include "player/storage/logcategories.h"
#include "player/storage/preset.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationevents.h"

#include <QCollator>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QSet>
#include <QUrl>
#include <QVector>

#include <algorithm>

namespace {

const QSize kRowSize(20, 20);
const QSize kCommentRowSize(38, 38);
const int kBitrateHeaderWidth = 60;
const int kHighBitrate = 256;
const int kMediumBitrate = 128;
const int kHighPlayCount = 500;
const int kMediumPlayCount = 50;
const QString kNoFolderSortText = QStringLiteral("z");


// One collator for a whole sort: making one per comparison would cost
// more than the comparison.
const QCollator& collator()
{
    static const QCollator shared{QLocale()};
    return shared;
}

// Equal texts skip the collator: a list often shares one country or genre.
int compareStationText(const QString& a, const QString& b)
{
    if (a.isSharedWith(b) || a == b)
        return 0;
    return collator().compare(a, b);
}

// One copy of each repeated text, so that equal texts of a sort compare
// by their address instead of their letters.
class StationTextPool
{
public:
    QString shared(const QString& text)
    {
        auto found = m_texts.constFind(text);
        if (found == m_texts.constEnd())
            found = m_texts.insert(text);
        return *found;
    }

private:
    QSet<QString> m_texts;
};

// The fields a sort compares, read from the record once: a sort compares
// each record many times, and reading a field copies a shared text. The
// name, which settles most orders, is compared by its collation key, made
// once per record rather than twice per comparison.
class StationSortFields
{
public:
    StationSortFields(Preset* preset, int columnId, StationTextPool& pool)
        : m_preset(preset)
        , m_stationName(preset->stationName())
        , m_nameKey(collator().sortKey(m_stationName))
        , m_genre(pool.shared(preset->genre()))
        , m_country(pool.shared(preset->country()))
        , m_countryState(pool.shared(preset->countryState()))
        , m_folder(pool.shared(preset->folder()))
        , m_urlList(columnId == StationsModel::ColumnStreamTypes ? preset->urlList() : QString())
        , m_lastPlayed(preset->lastPlayed())
        , m_bitrate(columnId == StationsModel::ColumnBitrate ? preset->currentBitrateValue() : 0)
        , m_playCount(preset->playCount())
        , m_hasMetadata(columnId == StationsModel::ColumnMeta && preset->currentHasMetadata())
    {
    }

    Preset* preset() const { return m_preset; }
    const QString& stationName() const { return m_stationName; }
    const QCollatorSortKey& nameKey() const { return m_nameKey; }
    const QString& genre() const { return m_genre; }
    const QString& country() const { return m_country; }
    const QString& countryState() const { return m_countryState; }
    const QString& folder() const { return m_folder; }
    const QString& urlList() const { return m_urlList; }
    const QDateTime& lastPlayed() const { return m_lastPlayed; }
    int currentBitrateValue() const { return m_bitrate; }
    int playCount() const { return m_playCount; }
    bool currentHasMetadata() const { return m_hasMetadata; }

private:
    Preset* m_preset;
    QString m_stationName;
    QCollatorSortKey m_nameKey;
    QString m_genre;
    QString m_country;
    QString m_countryState;
    QString m_folder;
    QString m_urlList;
    QDateTime m_lastPlayed;
    int m_bitrate;
    int m_playCount;
    bool m_hasMetadata;
};

int compareNames(const Preset& a, const Preset& b)
{
    return compareStationText(a.stationName(), b.stationName());
}

int compareNames(const StationSortFields& a, const StationSortFields& b)
{
    return a.nameKey().compare(b.nameKey());
}

template <typename Record>
int compareLocation(const Record& a, const Record& b, bool grouped)
{
    int result = compareStationText(a.country(), b.country());
    if (result == 0)
        result = compareStationText(a.countryState(), b.countryState());
    if (result == 0 && !grouped)
        result = compareStationText(a.genre(), b.genre());
    if (result == 0)
        result = compareNames(a, b);
    return result;
}

int compareDates(const QDateTime& a, const QDateTime& b)
{
    if (a == b)
        return 0;
    return a < b ? -1 : 1;
}

QIcon countryFlag(const QString& englishName)
{
    const NS_COUNTRIES::CountryApp* country = AppSettings::instance().countriesFile().findCountry(englishName);
    return country ? country->flagIcon() : QIcon();
}

QString translated(const char* text)
{
    return StationsModel::tr(text);
}

} // namespace

StationsModel::StationsModel(QObject* parent)
    : QStandardItemModel(parent)
{
    const StationEvents* events = &StationEvents::instance();
    connect(events, &StationEvents::listenStateChanged, this, &StationsModel::setListenState);
    connect(events, &StationEvents::favoriteChanged, this, &StationsModel::setFavorite);
    connect(events, &StationEvents::scheduledChanged, this, &StationsModel::refreshMarks);
    connect(events, &StationEvents::recordingChanged, this, &StationsModel::refreshMarks);
    connect(events, &StationEvents::playCountChanged, this, &StationsModel::refreshMarks);
}

QString StationsModel::stationIdFormat()
{
    return QStringLiteral("text/station_id");
}

QByteArray StationsModel::stationIdBytes(const QStringList& ids)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const QString& id : ids)
        out << id;
    return bytes;
}

// Another program can drop any bytes: a failed read ends the list.
QStringList StationsModel::decodeStationIds(const QByteArray& bytes)
{
    QStringList ids;
    QDataStream in(bytes);
    while (!in.atEnd()) {
        QString id;
        in >> id;
        if (in.status() != QDataStream::Ok)
            break;
        ids << id;
    }
    return ids;
}

void StationsModel::addColumn(int columnId)
{
    m_columns << columnId;
    setColumnCount(m_columns.size());
}

int StationsModel::columnId(int viewColumn) const
{
    return m_columns.value(viewColumn, -1);
}

void StationsModel::setStations(QList<Preset*>* stations, const QFont& rowFont, int groupColumn, bool markFavorites)
{
    m_stations = stations;
    m_rowFont = rowFont;
    m_groupColumn = groupColumn;
    m_markFavorites = markFavorites;
    m_presetsById.clear();
    if (!stations)
        return;
    m_presetsById.reserve(stations->size());
    for (Preset* preset : qAsConst(*stations)) {
        if (!m_presetsById.contains(preset->stationId()))
            m_presetsById.insert(preset->stationId(), preset);
    }
}

StationsModel* StationsModel::setShowLogos(bool on)
{
    m_showLogos = on;
    return this;
}

int StationsModel::stationCount() const
{
    return m_stations ? m_stations->size() : 0;
}

// ---- lookups ------------------------------------------------------------------

Preset* StationsModel::presetAt(int row) const
{
    if (!m_stations)
        return nullptr;
    if (!isGrouped())
        return m_stations->value(row);
    const QStandardItem* top = item(row, 0);
    if (!top)
        return nullptr;
    if (top->data(GroupRole).toInt() == 1)
        top = top->child(row, 0);
    return top ? presetById(top->data(ItemStationIdRole).toString()) : nullptr;
}

// An index kept from a model the list has replaced (the hover bar's)
// names no record here.
Preset* StationsModel::presetFromIndex(const QModelIndex& index) const
{
    if (!m_stations || !index.isValid() || index.model() != this)
        return nullptr;
    if (!isGrouped())
        return m_stations->value(index.row());
    const QStandardItem* row = itemFromIndex(index.sibling(index.row(), 0));
    if (!row || row->data(GroupRole).toInt() == 1)
        return nullptr;
    return presetById(row->data(ItemStationIdRole).toString());
}

Preset* StationsModel::presetByUrl(const QString& url) const
{
    if (!m_stations)
        return nullptr;
    for (Preset* preset : *m_stations) {
        if (preset->currentUrl() == url)
            return preset;
    }
    return nullptr;
}

Preset* StationsModel::presetById(const QString& stationId) const
{
    return m_presetsById.value(stationId);
}

QModelIndex StationsModel::indexOfStation(const QString& stationId) const
{
    const StationStandardItem* row = m_stations ? m_stationItems.value(stationId) : nullptr;
    return row ? row->index() : QModelIndex();
}

QModelIndex StationsModel::firstIndex() const
{
    return index(0, 0);
}

QModelIndex StationsModel::indexOfPreset(const Preset* preset) const
{
    if (!m_stations || !preset)
        return QModelIndex();
    return isGrouped() ? indexOfStation(preset->stationId()) : index(m_stations->indexOf(const_cast<Preset*>(preset)), 0);
}

void StationsModel::refreshStation(const QString& stationId)
{
    Preset* preset = presetById(stationId);
    if (!preset)
        return;
    const Preset::PresetPtr cached = PresetCache::find(stationId);
    if (cached && cached.data() != preset)
        *preset = *cached;
    refreshIndex(indexOfPreset(preset));
}

void StationsModel::setListenState(const QString& stationId, int state)
{
    Preset* preset = presetById(stationId);
    if (!preset || preset->connectionState() == state)
        return;
    preset->setConnectionState(state);
    refreshIndex(indexOfPreset(preset));
}

void StationsModel::setFavorite(const QString& stationId, bool favorite)
{
    if (Preset* preset = presetById(stationId)) {
        preset->setFavorite(favorite);
        refreshIndex(indexOfPreset(preset));
    }
}

// The row paints its marks again from the record and the stores.
void StationsModel::refreshMarks(const QString& stationId)
{
    refreshIndex(indexOfPreset(presetById(stationId)));
}

// The whole row: the badges of the other columns change with the record.
void StationsModel::refreshIndex(const QModelIndex& index)
{
    if (index.isValid())
        emit dataChanged(index.sibling(index.row(), 0),
                         index.sibling(index.row(), qMax(0, columnCount(index.parent()) - 1)));
}

// ---- item model ------------------------------------------------------------

QModelIndex StationsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (isGrouped())
        return QStandardItemModel::index(row, column, parent);
    if (row < 0 || column < 0 || parent.isValid() || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex StationsModel::parent(const QModelIndex& child) const
{
    return isGrouped() ? QStandardItemModel::parent(child) : QModelIndex();
}

int StationsModel::rowCount(const QModelIndex& parent) const
{
    if (isGrouped())
        return QStandardItemModel::rowCount(parent);
    return parent.isValid() ? 0 : stationCount();
}

int StationsModel::columnCount(const QModelIndex& parent) const
{
    if (isGrouped() || m_columns.isEmpty())
        return QStandardItemModel::columnCount(parent);
    return m_columns.size();
}

bool StationsModel::hasChildren(const QModelIndex& parent) const
{
    if (isGrouped())
        return QStandardItemModel::hasChildren(parent);
    return !parent.isValid() && stationCount() > 0;
}

bool StationsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return isGrouped() && QStandardItemModel::setData(index, value, role);
}

bool StationsModel::insertRows(int row, int count, const QModelIndex& parent)
{
    return isGrouped() && QStandardItemModel::insertRows(row, count, parent);
}

bool StationsModel::insertColumns(int column, int count, const QModelIndex& parent)
{
    return isGrouped() && QStandardItemModel::insertColumns(column, count, parent);
}

bool StationsModel::removeRows(int row, int count, const QModelIndex& parent)
{
    return isGrouped() && QStandardItemModel::removeRows(row, count, parent);
}

bool StationsModel::removeColumns(int column, int count, const QModelIndex& parent)
{
    return isGrouped() && QStandardItemModel::removeColumns(column, count, parent);
}

Qt::ItemFlags StationsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QVariant StationsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    const int id = columnId(section);
    if (role == Qt::SizeHintRole && id == ColumnBitrate)
        return QSize(kBitrateHeaderWidth, 0);
    if (role != Qt::DisplayRole)
        return QVariant();
    static const char* const titles[] = {
        QT_TR_NOOP("Name"),   QT_TR_NOOP("Genre"),            QT_TR_NOOP("Location"),
        QT_TR_NOOP("Stream Types"), QT_TR_NOOP("Meta"),       QT_TR_NOOP("Bitrate"),
        QT_TR_NOOP("Date Last Played"), QT_TR_NOOP("Date Added"), QT_TR_NOOP("Played"),
        QT_TR_NOOP("Folder"), QT_TR_NOOP("Comment")};
    if (id < 0 || id > ColumnComment)
        return QVariant();
    return translated(titles[id]);
}

bool StationsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant&, int)
{
    emit headerDataChanged(orientation, section, section);
    return true;
}

QVariant StationsModel::data(const QModelIndex& index, int role) const
{
    const Preset* preset = presetFromIndex(index);
    if (!preset)
        return QStandardItemModel::data(index, role);
    return stationData(preset, columnId(index.column()), role);
}

QVariant StationsModel::stationData(const Preset* preset, int columnId, int role) const
{
    switch (role) {
    case StationIdRole:
        return preset->stationId();
    case Qt::SizeHintRole:
        return preset->hasComment() ? kCommentRowSize : kRowSize;
    case IconSizeRole:
        return kRowSize;
    case Qt::ToolTipRole:
        return toolTip(preset, columnId);
    case Qt::StatusTipRole:
        return statusTip(preset, columnId);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_textSuppressed ? QVariant() : QVariant(displayText(preset, columnId));
    case Qt::DecorationRole:
        return m_textSuppressed ? QVariant() : decoration(preset, columnId);
    case Qt::TextAlignmentRole: {
        const int vertical = preset->hasComment() ? Qt::AlignTop : Qt::AlignVCenter;
        if (columnId == ColumnMeta)
            return vertical | Qt::AlignHCenter;
        return vertical | (columnId == ColumnBitrate ? Qt::AlignRight : Qt::AlignLeft);
    }
    default:
        return QVariant();
    }
}

QString StationsModel::displayText(const Preset* preset, int columnId) const
{
    switch (columnId) {
    case ColumnName:
        return StationFavorites::shownName(preset->stationName(), preset->stationId());
    case ColumnGenre:
        return preset->hasUserTags() ? preset->genre() + QStringLiteral(", ") + preset->userTags() : preset->genre();
    case ColumnLocation:
        return preset->countryText();
    case ColumnStreamTypes: {
        const Preset::StreamPtr stream = preset->currentStream();
        return stream ? stream->streamType() : QString();
    }
    case ColumnBitrate:
        return preset->currentBitrate();
    case ColumnLastPlayed:
        return preset->lastPlayedText(false);
    case ColumnDateAdded:
        return preset->dateAddedText(false);
    case ColumnPlayed:
        return preset->playCountText();
    case ColumnFolder:
        return preset->folder();
    case ColumnComment:
        return preset->comment();
    default:
        return QString();
    }
}

QVariant StationsModel::toolTip(const Preset* preset, int columnId) const
{
    switch (columnId) {
    case ColumnName:
        return preset->hasComment() ? preset->comment() : ScheduleList::instance().summaryText(preset->stationId());
    case ColumnGenre:
        return preset->hasTags() ? preset->genreAndTags() : QString();
    case ColumnPlayed:
        return preset->playCountText();
    default:
        return QString();
    }
}

QVariant StationsModel::statusTip(const Preset* preset, int columnId) const
{
    switch (columnId) {
    case ColumnName:
        return preset->stationName();
    case ColumnGenre:
        return preset->genreAndTags();
    case ColumnLocation:
        return preset->countryText();
    case ColumnStreamTypes:
        return preset->urlList();
    case ColumnBitrate:
        return preset->bitrateList();
    case ColumnComment:
        return preset->comment();
    default:
        return QString();
    }
}

QVariant StationsModel::decoration(const Preset* preset, int columnId) const
{
    switch (columnId) {
    case ColumnName:
        return stateIcon(preset->stationId());
    case ColumnLocation: {
        const QIcon flag = countryFlag(preset->country());
        return flag.isNull() ? QVariant() : QVariant(flag);
    }
    case ColumnMeta:
        return preset->currentHasMetadata() ? QVariant(g_iconTick) : QVariant();
    default:
        return QVariant();
    }
}

// The most telling state wins: recording, scheduled, then the favourite
// mark. The listen state shows on the hover icon.
QIcon StationsModel::stateIcon(const QString& stationId) const
{
    if (StationEvents::instance().isRecording(stationId))
        return g_iconRecordingMini;
    if (ScheduleList::instance().hasSchedule(stationId))
        return g_iconScheduled;
    const StationFavorites* window = StationFavorites::instance();
    const bool favorite = m_markFavorites && window && window->isFavoriteStation(stationId);
    return favorite ? g_iconFavorites : g_iconStation;
}

// ---- sorting and grouping ----------------------------------------------------

namespace {

template <typename Record>
int compareStationColumn(int columnId, const Record& a, const Record& b, bool grouped)
{
    int result = 0;
    switch (columnId) {
    case StationsModel::ColumnName:
        return compareNames(a, b);
    case StationsModel::ColumnFolder:
        result = compareStationText(a.folder(), b.folder());
        return result == 0 && !grouped ? compareNames(a, b) : result;
    case StationsModel::ColumnGenre:
        result = compareStationText(a.genre(), b.genre());
        if (result != 0)
            return result;
        return grouped ? compareLocation(a, b, true) : compareNames(a, b);
    case StationsModel::ColumnLocation:
        return compareLocation(a, b, grouped);
    case StationsModel::ColumnBitrate:
        return a.currentBitrateValue() - b.currentBitrateValue();
    case StationsModel::ColumnStreamTypes:
        return compareStationText(a.urlList(), b.urlList());
    case StationsModel::ColumnMeta:
        return int(a.currentHasMetadata()) - int(b.currentHasMetadata());
    case StationsModel::ColumnLastPlayed:
        return compareDates(a.lastPlayed(), b.lastPlayed());
    case StationsModel::ColumnPlayed:
        result = a.playCount() - b.playCount();
        if (result != 0)
            return result;
        return grouped ? compareLocation(a, b, true) : compareNames(a, b);
    default:
        return 0;
    }
}

} // namespace

int StationsModel::compareColumn(int columnId, const Preset* a, const Preset* b, bool grouped)
{
    return compareStationColumn(columnId, *a, *b, grouped);
}

void StationsModel::sort(int column, Qt::SortOrder order)
{
    if (m_sortingDisabled || !m_stations) {
        qCDebug(lcPanes) << "Disabled StationsModel::sort";
        QStandardItemModel::sort(column, order);
        return;
    }
    qCDebug(lcPanes) << "Start StationsModel::sort";
    const int id = columnId(column);
    const bool grouped = isGrouped();
    const int wanted = order == Qt::AscendingOrder ? -1 : 1;
    QVector<StationSortFields> records;
    records.reserve(m_stations->size());
    StationTextPool pool;
    for (Preset* preset : qAsConst(*m_stations))
        records.append(StationSortFields(preset, id, pool));
    const auto before = [id, grouped, wanted](const StationSortFields& a, const StationSortFields& b) {
        const int result = compareStationColumn(id, a, b, grouped);
        return wanted < 0 ? result < 0 : result > 0;
    };
    std::sort(records.begin(), records.end(), before);
    for (int i = 0; i < records.size(); ++i)
        (*m_stations)[i] = records.at(i).preset();
    qCDebug(lcPanes) << "End StationsModel::sort";
    if (grouped) {
        populate(id, order);
        return;
    }
    beginResetModel();
    endResetModel();
}

bool StationsModel::groupText(const Preset* preset, int groupColumn, QString& text, int& value, QDateTime& date)
{
    switch (groupColumn) {
    case ColumnName:
        text = preset->stationName().left(1);
        return true;
    case ColumnGenre:
        text = preset->genre();
        return true;
    case ColumnLocation:
        text = CLangManager::instance().countryToLocal(preset->country());
        return true;
    case ColumnBitrate: {
        const int bitrate = preset->currentBitrateValue();
        value = bitrate >= kHighBitrate ? kHighBitrate : bitrate >= kMediumBitrate ? kMediumBitrate : 0;
        text = translated(value == kHighBitrate ? "High" : value == kMediumBitrate ? "Medium" : "Low");
        return true;
    }
    case ColumnLastPlayed:
        text = preset->lastPlayedText(false);
        date = preset->lastPlayed();
        return true;
    case ColumnPlayed: {
        const int count = preset->playCount();
        value = count >= kHighPlayCount ? kHighPlayCount : count >= kMediumPlayCount ? kMediumPlayCount : 0;
        text = translated(value == kHighPlayCount ? "High" : value == kMediumPlayCount ? "Medium" : "Low");
        return true;
    }
    case ColumnFolder:
        text = preset->hasFolder() ? preset->folder() : translated("None");
        return true;
    default:
        return false;
    }
}

StationStandardItem* StationsModel::newGroupRow(const QString& text) const
{
    auto* row = new StationStandardItem(text);
    row->setData(1, GroupRole);
    row->setSizeHint(kRowSize);
    if (!m_columns.isEmpty())
        row->setColumnCount(m_columns.size());
    row->setFont(m_rowFont);
    return row;
}

void StationsModel::populate(int sortColumnId, Qt::SortOrder order)
{
    if (!m_stations)
        return;
    QStandardItemModel::removeRows(0, QStandardItemModel::rowCount());
    m_stationItems.clear();
    m_stationItems.reserve(m_stations->size());
    QHash<QString, StationStandardItem*> groups;
    QHash<QString, StationStandardItem*> states;
    QList<GroupRecord> records;
    const QString none = translated("None");
    for (Preset* preset : qAsConst(*m_stations)) {
        GroupRecord record;
        groupText(preset, m_groupColumn, record.text, record.value, record.date);
        StationStandardItem* group = nullptr;
        if (!record.text.isEmpty()) {
            const QString key = record.text.toLower();
            group = groups.value(key);
            if (!group) {
                const bool noFolder = m_groupColumn == ColumnFolder && !preset->hasFolder();
                group = newGroupRow(noFolder ? QString() : record.text);
                if (noFolder) {
                    group->setToolTip(none);
                    record.sortText = kNoFolderSortText;
                }
                if (m_groupColumn == ColumnLocation)
                    group->setIcon(countryFlag(CLangManager::instance().countryToEnglish(record.text)));
                else if (m_groupColumn == ColumnFolder)
                    group->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/folder.png")));
                else if (m_groupColumn == ColumnGenre)
                    group->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/Track.png")));
                groups.insert(key, group);
                record.row = group;
                records << record;
            }
        }
        StationStandardItem* parentRow = group;
        const QString state = preset->countryState();
        if (group && m_groupColumn == ColumnLocation && sortColumnId == ColumnLocation && !state.isEmpty()) {
            const QString key = record.text.toLower() + QLatin1Char('\n') + state.toLower();
            StationStandardItem* stateRow = states.value(key);
            if (!stateRow) {
                stateRow = newGroupRow(state);
                stateRow->setIcon(group->icon());
                group->appendRow(stateRow);
                states.insert(key, stateRow);
            }
            parentRow = stateRow;
        }
        auto* row = new StationStandardItem;
        row->setData(preset->stationId(), ItemStationIdRole);
        m_stationItems.insert(preset->stationId(), row);
        if (parentRow)
            parentRow->appendRow(row);
        else
            appendRow(row);
    }
    const bool descending =
        m_groupColumn == ColumnPlayed || (sortColumnId == m_groupColumn && order == Qt::DescendingOrder);
    std::sort(records.begin(), records.end(), [descending](const GroupRecord& a, const GroupRecord& b) {
        int result = 0;
        if (a.value >= 0 && b.value >= 0)
            result = a.value - b.value;
        else if (a.date.isValid() && b.date.isValid())
            result = compareDates(a.date, b.date);
        else
            result = compareStationText(a.sortText.isEmpty() ? a.text : a.sortText,
                                        b.sortText.isEmpty() ? b.text : b.sortText);
        return descending ? result > 0 : result < 0;
    });
    for (const GroupRecord& record : qAsConst(records))
        appendRow(record.row);
    emit signal_Reset();
}

// ---- drag and drop -------------------------------------------------------------

QStringList StationsModel::mimeTypes() const
{
    return {stationIdFormat()};
}

Qt::DropActions StationsModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::LinkAction;
}

Qt::DropActions StationsModel::dragActions() const
{
    return Qt::CopyAction | Qt::LinkAction;
}

QMimeData* StationsModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    QStringList ids;
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes) {
        const Preset* preset = presetFromIndex(index);
        if (!preset || ids.contains(preset->stationId()))
            continue;
        ids << preset->stationId();
        urls << QUrl(preset->currentUrl());
    }
    auto* data = new QMimeData;
    data->setData(stationIdFormat(), stationIdBytes(ids));
    data->setUrls(urls);
    return data;
}

bool StationsModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex& parent)
{
    if (!parent.isValid())
        return false;
    QStandardItem* target = itemFromIndex(parent);
    if (!target)
        return false;
    if (!target->data(ItemStationIdRole).isValid())
        target = itemFromIndex(parent.sibling(parent.row(), 0));
    if (!target || target->data(ItemStationIdRole).isValid())
        return false;
    qCDebug(lcPanes) << "folder " << target->text();
    emit signal_dropFolder(target->text(), data->data(stationIdFormat()));
    return true;
}
