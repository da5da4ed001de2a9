/*
 * Fills the list from the history database, orders it by last play, and passes file writes and the
 * file's removal to one writer, with path and text worked out before the hand-over.
 */
#include "player/storage/recentstationlist.h"

#include "player/storage/appsettings.h"
#include "player/storage/logcategories.h"
#include "player/storage/stationhistorydatabase.h"

#include <QFile>

#include <algorithm>

RecentStationList::RecentStationList()
{
    setName(QStringLiteral("recent"), true);
}

void RecentStationList::load(bool clearFirst)
{
    Q_UNUSED(clearFirst) // always filled afresh from the database
    clear();
    QList<Preset*> stations;
    StationHistoryDatabase::instance().selectAll(stations);
    const uint max = AppSettings::instance().GetMaxStationHistory();
    uint taken = 0;
    for (Preset* preset : qAsConst(stations)) {
        // The pointers from selectAll belong to this method: those within the limit pass to a
        // PresetPtr, the rest must be deleted here. With a limit of 50 and 60 rows, the first 50
        // stay and ten are deleted.
        if (taken >= max) {
            delete preset;
            continue;
        }
        ++taken;
        qCDebug(lcDatabase) << "Station History:" << preset->stationName();
        insert(PresetPtr(preset));
    }
}

void RecentStationList::sortedList(PresetList& list)
{
    list = presetMap().values();
    std::sort(list.begin(), list.end(),
              [](const PresetPtr& a, const PresetPtr& b) { return a->lastPlayed() > b->lastPlayed(); });
}

QString RecentStationList::filePath()
{
    return AppSettings::instance().cacheFilePath(QStringLiteral("recent") + userSuffix() + QStringLiteral(".xml"));
}

void RecentStationList::save()
{
    // The captures are evaluated here, on the calling thread, so the job itself touches nothing of
    // the list.
    m_writer.start([path = filePath(), xml = toXml(), backup = keepsBackup()] { writeFile(path, xml, backup); });
}

void RecentStationList::removeFile(bool deleteFile)
{
    clear();
    if (deleteFile)
        m_writer.start([path = filePath()] { QFile::remove(path); });
}
