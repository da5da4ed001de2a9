// Preset::fromStationItem, apart from the record's other conversions: the
// station-list row it reads is built on the record itself.

#include "player/storage/preset.h"

#include "bassqt/station.h"
#include "player/storage/presetstream.h"
#include "player/storage/treestationitem.h"

// The row may hold this very preset: everything is read before the
// streams go.
Preset& Preset::fromStationItem(const TreeStationItem& row)
{
    PresetStream stream;
    stream.setUrl(row.url());
    stream.setListenUrl(row.url());
    stream.setBitrate(row.bitrateText());
    stream.setLastUrl(row.usesLastUrl());
    stream.setMetadata(row.hasMetadata());
    stream.setStreamType(BASS::Station::StreamTypeToString(row.streamType()));

    m_f.stationId = row.stationId();
    setStationName(row.name());
    m_f.genre = row.genre();
    m_f.tags = row.tags();
    m_f.logoUrl = row.logo();
    m_f.website = row.website();
    m_f.country = row.country();
    m_f.countryState = row.countryState();
    m_f.comment = row.comment();
    m_f.favorite = row.isFavorite();
    m_f.external = row.isExternal();
    m_f.stationCustomTag = row.customTag();

    clearStreams(true);
    addStreamCopy(stream, false);
    return *this;
}
