/*
 * Keeps a list of presets in a map and mirrors it to an XML file. Loading parses the file into new
 * records or, without clearFirst, into the records already held, position by position; the
 * changing methods add, update and setAt write the whole list back at once. A record is keyed by
 * its station id, or by its index key when it has none, and the look-ups try both. A file that
 * could be read only in part is remembered by its path, so that the next save there first copies
 * it aside and leaves the backup alone.
 */
#include "player/storage/presets.h"

#include "bassqt/baseradioapi.h"
#include "platform/win/savefile.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/presetcache.h"
#include "qtextlib/filehelpers.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QWidget>

#include <algorithm>

namespace {

const int kFavoritesToFill = 26;

// Replaces the target only once the whole copy is written.
bool copyWhole(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    // A read that fails midway returns fewer bytes than the file holds; comparing the sizes keeps
    // such a torso from replacing a good copy.
    return bytes.size() == source.size() && Win::saveFileWhole(to, bytes);
}

} // namespace

Presets::Presets() = default;

Presets::~Presets() = default;

// The new name counts for the next load; a list that was loaded before still saves to the path it
// was read from.
void Presets::setName(const QString& name, bool backup)
{
    m_name = name;
    m_backup = backup;
}

// Empty unless both user id and user name are known, so without a signed-in user a list named
// "recent" is kept in "recent.xml".
QString Presets::userSuffix()
{
    const BASS::BaseRadioAPI::User& user = BASS::BaseRadioAPI::getUser();
    if (user.userId.isEmpty() || user.userName.isEmpty())
        return QString();
    return QLatin1Char('_') + AppSettings::accountFilePart(user.userId);
}

QString Presets::fileName() const
{
    if (!m_fileName.isEmpty())
        return m_fileName;
    return m_name + userSuffix() + QStringLiteral(".xml");
}

QString Presets::filePath()
{
    if (!m_fileName.isEmpty())
        return m_fileName;
    // A name given as a full path stays where it points.
    const QString name = fileName();
    return QDir::isAbsolutePath(name) ? name : AppSettings::instance().dataFilePath(name);
}

// Turns "recent.xml" into "recent_bak.xml". The replacement works in place, hence the copy of the
// path.
QString Presets::backupPath(const QString& path)
{
    return QString(path).replace(QStringLiteral(".xml"), QStringLiteral("_bak.xml"));
}

// ---- files ---------------------------------------------------------------------------

// A list goes back to the file it came from: an account signed in since
// has a file of its own, which this list never read.
void Presets::save()
{
    saveTo(m_readPath.isEmpty() ? filePath() : m_readPath);
}

void Presets::saveTo(const QString& path)
{
    // The backup may be the last complete copy of a file that was read in part, so this save must
    // not overwrite it with the shorter list. When the damaged file cannot be copied aside,
    // nothing is written at all.
    const bool partlyRead = path == m_partlyRead;
    if (partlyRead && !keepPartlyRead(path))
        return;
    writeFile(path, toXml(), m_backup && !partlyRead);
}

QByteArray Presets::toXml()
{
    QByteArray xml;
    QBuffer buffer(&xml);
    // The text mode turns line ends into the Windows form here, in memory, because the finished
    // bytes are then written as they are.
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    writeXml(&buffer);
    return xml;
}

bool Presets::writeFile(const QString& path, const QByteArray& xml, bool backup)
{
    QString error;
    if (!Win::saveFileWhole(path, xml, &error)) {
        qCWarning(QT_EXT::lcSettings) << "Presets::saveTo failed:" << path << error;
        return false;
    }
    // The backup is made from the file just written, so it equals the latest successful save, not
    // the one before. The result of this method speaks for the main file only.
    if (backup)
        copyWhole(path, backupPath(path));
    return true;
}

bool Presets::keepPartlyRead(const QString& path)
{
    // One copy for each reported damage is enough: after the first save the path holds this
    // program's own output, and copying that would keep nothing of the damaged file. Without a
    // file there is nothing to keep, and the save goes ahead.
    if (m_partlyReadKept || !QFile::exists(path))
        return true;
    const QString copy = QT_EXT::keepDamagedCopy(path);
    if (copy.isEmpty()) {
        qCWarning(QT_EXT::lcSettings)
            << "Presets::saveTo cannot copy aside the file that was read in part; left as it is:" << path;
        return false;
    }
    qCDebug(QT_EXT::lcSettings) << "Presets::saveTo kept the file that was read in part as" << copy;
    m_partlyReadKept = true;
    return true;
}

void Presets::load(bool clearFirst)
{
    // The path is stored before the file is opened, so a list whose file does not exist yet is
    // saved there too.
    m_readPath = filePath();
    loadFrom(m_readPath, clearFirst);
}

void Presets::loadFrom(const QString& path, bool clearFirst)
{
    // Clearing comes before the opening: a missing file gives an empty list without any message.
    if (clearFirst)
        clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString error = readDocument(&file, clearFirst);
    if (!error.isEmpty()) {
        reportPartlyRead(path, error);
        return;
    }
    // A full read into an emptied list lifts the mark, so later saves need no copy aside and
    // refresh the backup again. A read without clearFirst only updates presets already held, so
    // the mark stays.
    if (clearFirst && path == m_partlyRead)
        m_partlyRead.clear();
}

// A cut-off or empty file counts too: the presets after the cut would be
// lost with the next save.
void Presets::reportPartlyRead(const QString& path, const QString& error)
{
    if (path == m_partlyRead && !m_partlyReadKept)
        return; // told already, and nothing was written since
    m_partlyRead = path;
    // A new damage needs its own copy, even when an earlier one of the same path was kept.
    m_partlyReadKept = false;
    QString details = QStringLiteral("Only part of %1 could be read. Before the list is saved again, the file is "
                                     "kept as %2.")
                          .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(QT_EXT::damagedCopyPath(path)));
    const QString backup = backupPath(path);
    if (m_backup && QFile::exists(backup))
        details += QStringLiteral(" The backup %1 is left as it is.").arg(QDir::toNativeSeparators(backup));
    QT_EXT::showErrorMessage(error, &details);
}

void Presets::removeFile(bool deleteFile)
{
    clear();
    if (deleteFile)
        QFile::remove(filePath());
}

void Presets::writeXml(QIODevice* device)
{
    m_writer.setDevice(device);
    m_writer.writeStartDocument();
    m_writer.writeStartElement(QStringLiteral("stations"));
    PresetList list;
    listByPosition(list);
    // Each record takes its place in the sorted list as its index, and empty ones are left out of
    // the file but still use up a number: of three presets with an empty one in the middle, the
    // written ones get 0 and 2.
    for (int i = 0; i < list.size(); ++i) {
        const PresetPtr& preset = list.at(i);
        if (!preset || preset->isEmpty(true))
            continue;
        preset->setIndex(i);
        preset->writeXml(m_writer);
    }
    m_writer.writeEndElement();
    m_writer.writeEndDocument();
    // The writer is a member and outlives the device, which in toXml is a local buffer; it must
    // not keep the pointer.
    m_writer.setDevice(nullptr);
}

void Presets::readXml(QIODevice* device, bool clearFirst)
{
    const QString error = readDocument(device, clearFirst);
    if (!error.isEmpty())
        QT_EXT::showErrorMessage(error);
}

QString Presets::readDocument(QIODevice* device, bool clearFirst)
{
    m_reader.setDevice(device);
    ReadState state;
    while (!m_reader.atEnd()) {
        m_reader.readNext();
        if (m_reader.isStartElement()) {
            qCDebug(QT_EXT::lcSettings) << "elem_name: " << m_reader.name();
            readElement(clearFirst, state);
        } else if (m_reader.isEndElement() && m_reader.name() == QLatin1String("Preset")) {
            // Before a later station of the same id can take its place.
            state.leftOut += state.streams.addToStations();
            state.preset.reset();
            if (++state.position > count())
                break;
        }
    }
    // A document that breaks off inside a Preset element never reaches its end tag; this adds the
    // streams collected up to there.
    state.leftOut += state.streams.addToStations();
    if (state.leftOut > 0) {
        qCWarning(QT_EXT::lcSettings).noquote()
            << QStringLiteral("A station list kept %1 streams a station and left out %2 more.")
                   .arg(Preset::kMaxStreams)
                   .arg(state.leftOut);
    }
    // The error has to be fetched first, since setting another device resets the reader's state.
    const QString error = m_reader.hasError() ? m_reader.errorString() : QString();
    m_reader.setDevice(nullptr);
    return error;
}

// The streams of a station go to the station whose element holds them.
void Presets::readElement(bool clearFirst, ReadState& state)
{
    const bool isPreset = m_reader.name() == QLatin1String("Preset");
    if (isPreset && clearFirst) {
        auto preset = PresetPtr::create();
        // The attributes are read before the insertion because the station id among them becomes
        // the map key. The position is set afterwards and so overrules whatever index the reading
        // gave.
        preset->readXml(m_reader);
        preset->setIndex(state.position);
        insert(preset);
        // List and cache share the same record, so the streams added later at its end tag show up
        // in both.
        if (!m_noCache)
            PresetCache::insert(preset);
        state.preset = preset;
        return;
    }
    if (isPreset)
        state.preset = presetAt(state.position);
    // A Stream element met outside a Preset goes to the preset at the current position, if there
    // is one. Other elements, such as the root, are passed over.
    const PresetPtr preset = state.preset ? state.preset : presetAt(state.position);
    if (preset && (isPreset || m_reader.name() == QLatin1String("Stream")))
        preset->readXml(m_reader, &state.streams);
}

// ---- changes ----------------------------------------------------------------------------

void Presets::add(const Preset& preset)
{
    // An empty list is taken as not loaded yet; without this the save below would replace the
    // stored list with this single preset.
    if (m_presets.isEmpty())
        load(true);
    // A preset already held only gets the new play time; its other values stay as stored.
    if (const PresetPtr stored = findPreset(preset))
        stored->setLastPlayed(preset.lastPlayed());
    else
        insert(PresetPtr::create(preset));
    save();
}

void Presets::update(const Preset& preset)
{
    const PresetPtr stored = findPreset(preset);
    if (!stored)
        return;
    *stored = preset;
    save();
}

int Presets::setAt(int position, const Preset& preset)
{
    // A negative position asks for the first empty slot. When there is none it stays -1, and the
    // method answers -1 without saving, as it does for a position past the end.
    if (position < 0)
        position = firstFreeIndex();
    const PresetPtr stored = position >= 0 && position < count() ? presetAt(position) : PresetPtr();
    if (!stored)
        return -1;
    // The slot keeps its position whatever list the station came from.
    const int index = stored->index();
    *stored = preset;
    stored->setIndex(index);
    save();
    return position;
}

void Presets::clearAt(int position, bool save)
{
    if (const PresetPtr stored = presetAt(position))
        stored->init();
    // The parameter hides the method of the same name, hence the explicit this.
    if (save)
        this->save();
}

void Presets::createEmpty(int count)
{
    clear();
    for (int i = 0; i < count; ++i) {
        auto preset = PresetPtr::create();
        // The index must be set before the insertion: a record without station id is keyed by it,
        // and equal indexes would replace one another in the map.
        preset->setIndex(i);
        insert(preset);
    }
}

void Presets::fillFromFavorites(FavoriteStations& favorites)
{
    PresetList mostPlayed;
    favorites.sortedByPlayCount(mostPlayed, false);
    clear();
    // The limit counts rows, so a null entry among the first 26 leaves the list one shorter. The
    // records are copies, and changing them leaves the favourites as they are.
    for (int i = 0; i < mostPlayed.size() && i < kFavoritesToFill; ++i) {
        if (!mostPlayed.at(i))
            continue;
        auto preset = PresetPtr::create();
        *preset = *mostPlayed.at(i);
        insert(preset);
    }
}

void Presets::assign(const PresetMap& map)
{
    m_presets = map;
}

void Presets::insertAll(const PresetList& list)
{
    for (const PresetPtr& preset : list)
        insert(preset);
}

void Presets::insert(const PresetPtr& preset)
{
    // A record whose key is already taken replaces the earlier one.
    m_presets.insert(preset->stationId().isEmpty() ? preset->indexKey() : preset->stationId(), preset);
}

// ---- lists ------------------------------------------------------------------------------

void Presets::sortedList(PresetList& list)
{
    list = m_presets.values();
    std::sort(list.begin(), list.end(), [](const PresetPtr& a, const PresetPtr& b) {
        return compareStationNames(a->stationName(), b->stationName()) < 0;
    });
}

void Presets::listByPlayCount(PresetList& list)
{
    list = m_presets.values();
    std::sort(list.begin(), list.end(), [](const PresetPtr& a, const PresetPtr& b) {
        // The highest count comes first and the name decides between equals: counts 7, 12, 7 for
        // B, C, A give C, A, B.
        if (a->playCount() != b->playCount())
            return a->playCount() > b->playCount();
        return a->stationName().compare(b->stationName(), Qt::CaseInsensitive) < 0;
    });
}

void Presets::listByPosition(PresetList& list)
{
    list = m_presets.values();
    std::sort(list.begin(), list.end(), [](const PresetPtr& a, const PresetPtr& b) { return a->index() < b->index(); });
}

void Presets::listForToolbar(QWidget* toolbar, PresetList& list)
{
    // A preset may name its tool bar by the window title or by the object name; either one
    // matches.
    const QStringList names = {toolbar->windowTitle(), toolbar->objectName()};
    listForToolbarNames(names, list);
}

void Presets::listForToolbarName(const QString& name, PresetList& list)
{
    listForToolbarNames({name}, list);
}

void Presets::listForToolbarNames(const QStringList& names, PresetList& list)
{
    list.clear();
    PresetList all;
    listByPosition(all);
    for (const PresetPtr& preset : qAsConst(all)) {
        if (names.contains(preset->toolbar()))
            list.append(preset);
    }
}

// ---- look-ups ---------------------------------------------------------------------------

bool Presets::containsPreset(const Preset& preset)
{
    return !findPreset(preset).isNull();
}

bool Presets::contains(const QString& stationId)
{
    return !find(stationId).isNull();
}

bool Presets::containsUserData(void* data)
{
    return !findByUserData(data).isNull();
}

Presets::PresetPtr Presets::find(const QString& stationId) const
{
    // The keys alone are not enough: a slot inserted without station id keeps its index key after
    // setAt has copied a station with an id into it. So the ids in the records are compared first.
    for (const PresetPtr& preset : m_presets) {
        if (preset->stationId() == stationId)
            return preset;
    }
    return m_presets.value(stationId);
}

Presets::PresetPtr Presets::findPreset(const Preset& preset) const
{
    if (const PresetPtr stored = m_presets.value(preset.stationId()))
        return stored;
    return m_presets.value(preset.indexKey());
}

Presets::PresetPtr Presets::findByUserData(void* data) const
{
    // A null pointer is what presets without attached data hold, so searching for it would return
    // an unrelated one.
    if (!data)
        return PresetPtr();
    for (const PresetPtr& preset : m_presets) {
        if (preset->userData() == data)
            return preset;
    }
    return PresetPtr();
}

int Presets::indexOf(const Preset& preset) const
{
    const PresetPtr stored = findPreset(preset);
    // Answers -1 both for a preset not held and for one held without a position.
    return stored ? stored->index() : -1;
}

Presets::PresetPtr Presets::presetAt(int position) const
{
    // Slots keyed by their number are found directly; records keyed by station id need the search
    // by index.
    if (const PresetPtr stored = m_presets.value(QString::number(position)))
        return stored;
    for (const PresetPtr& preset : m_presets) {
        if (preset->index() == position)
            return preset;
    }
    return PresetPtr();
}

int Presets::firstFreeIndex() const
{
    for (int p = 0; p < count(); ++p) {
        const PresetPtr preset = presetAt(p);
        // Only a slot that holds an empty preset is free; a position without any record is
        // skipped.
        if (preset && preset->isEmpty(true))
            return p;
    }
    return -1;
}

void Presets::usedShortcuts(QList<int>& list) const
{
    // Appends to what the list already holds, so one list can collect the shortcuts of several
    // preset lists.
    for (const PresetPtr& preset : m_presets) {
        if (preset->shortcut() != 0)
            list.append(preset->shortcut());
    }
}
