/*
 * Keeps one process-wide map from station id to shared record, and beside it a list of favourites
 * folders. Storing a record through insert or addOrUpdate also lists its folder, while findOrAdd
 * leaves the folder to the caller who fills the new record.
 */
#include "player/storage/presetcache.h"

#include <QMap>

namespace {

// A map, not a hash: a list of 100,000 stations met for the first time
// would otherwise rehash the whole table in one step on the GUI thread.
struct Cache
{
    QMap<QString, Preset::PresetPtr> presets;
    QStringList folders;
};

Cache& cache()
{
    static Cache theCache;
    return theCache;
}

} // namespace

void PresetCache::insert(const Preset::PresetPtr& preset)
{
    if (!preset)
        return;
    cache().presets.insert(preset->stationId(), preset);
    if (preset->hasFolder())
        addFolder(preset->folder());
}

Preset::PresetPtr PresetCache::find(const QString& stationId)
{
    return cache().presets.value(stationId);
}

Preset::PresetPtr PresetCache::findOrAdd(const QString& stationId, bool* added)
{
    QMap<QString, Preset::PresetPtr>& presets = cache().presets;
    // The first key not below the id is either the id itself or the place where it belongs: with
    // "a" and "c" cached, "b" lands on "c", which then serves as the insertion hint.
    auto found = presets.lowerBound(stationId);
    *added = found == presets.end() || found.key() != stationId;
    if (*added) {
        Preset::PresetPtr preset(Preset::forStorage());
        preset->setStationId(stationId);
        found = presets.insert(found, stationId, preset);
    }
    return found.value();
}

Preset::PresetPtr PresetCache::addOrUpdate(const Preset* preset)
{
    if (!preset)
        return Preset::PresetPtr();
    Preset::PresetPtr cached = find(preset->stationId());
    // Copying into the cached record, not swapping the pointer, lets everyone who holds it see the
    // new values.
    if (cached) {
        *cached = *preset;
        if (cached->hasFolder())
            addFolder(cached->folder());
        return cached;
    }
    cached = Preset::PresetPtr::create(*preset);
    insert(cached);
    return cached;
}

const QStringList& PresetCache::folders()
{
    return cache().folders;
}

void PresetCache::addFolder(const QString& folder)
{
    if (!cache().folders.contains(folder))
        cache().folders.append(folder);
}

void PresetCache::renameFolder(const QString& oldFolder, const QString& newFolder)
{
    QStringList& folders = cache().folders;
    // With A, B, C listed, renaming B to D gives A, D, C, and renaming B to C gives A, C.
    const int index = folders.indexOf(oldFolder);
    if (folders.contains(newFolder))
        folders.removeAll(oldFolder);
    else if (index >= 0)
        folders[index] = newFolder;
    for (const Preset::PresetPtr& preset : qAsConst(cache().presets)) {
        if (preset->folder() == oldFolder)
            preset->setFolder(newFolder);
    }
}
