/*
 * Keeps one table of presets by station id for the whole process, and a list of their folders
 * without duplicates.
 */
#include "player/services/presetcache.h"

#include <QHash>

namespace {

struct Cache
{
    QHash<QString, Preset::PresetPtr> presets;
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
    // A later preset with the same id replaces the earlier one, whose folder stays listed.
    cache().presets.insert(preset->stationId(), preset);
    if (preset->hasFolder())
        addFolder(preset->folder());
}

Preset::PresetPtr PresetCache::find(const QString& stationId)
{
    // An unknown id gives a null pointer.
    return cache().presets.value(stationId);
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
