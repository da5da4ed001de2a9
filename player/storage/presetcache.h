#pragma once

#include "player/storage/preset.h"

#include <QString>
#include <QStringList>

// The program-wide map from station id to the one shared record of each
// station the program has come across, with the distinct favourites
// folders of those stations. Lives as long as the process; GUI thread only.
class PresetCache
{
public:
    // Replaces the record of the same id; a null pointer changes nothing.
    static void insert(const Preset::PresetPtr& preset);
    // Null when the id is not cached.
    static Preset::PresetPtr find(const QString& stationId);
    // The cached record of the id; an id not cached yet gets a new storage
    // record of that id, cached in the same search, that the caller fills.
    // added tells which.
    static Preset::PresetPtr findOrAdd(const QString& stationId, bool* added);
    // The cached record of the preset's id gets a copy of it; an id not
    // cached yet gets a new shared copy. Null for a null preset.
    static Preset::PresetPtr addOrUpdate(const Preset* preset);
    static const QStringList& folders();
    // Appended when not listed yet.
    static void addFolder(const QString& folder);
    // The old name's place in the list takes the new one, unless the new
    // one is listed already; the cached stations in it move along.
    static void renameFolder(const QString& oldFolder, const QString& newFolder);
};
