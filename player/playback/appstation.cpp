#include "player/playback/appstation.h"

#include "player/storage/clangmanager.h"
#include "player/storage/preset.h"
#include "qtextlib/json.h"

AppStation::AppStation() = default;

AppStation::~AppStation() = default;

namespace {

// The engine reads a stream's custom tag as its title template: that is the
// custom metadata tag part of a stored stream, whose custom tag is a JSON
// object of its parts; a tag that is no such object (a directory stream's)
// is the template itself.
QString titleTemplate(const PresetStream& record)
{
    const QString tag = record.customTag();
    return QT_EXT::parseJson(tag).toMap().isEmpty() ? tag : record.customMetaDataTag();
}

StationStream stationStream(const PresetStream& record)
{
    StationStream stream;
    if (!record.streamId().isEmpty())
        stream.SetStreamID(record.streamId());
    stream.SetURL(record.url());
    stream.SetTypeFromString(record.urlText());
    stream.SetBitrateText(record.bitrate());
    stream.SetCustomTag(titleTemplate(record));
    return stream;
}

} // namespace

void AppStation::copyFromPreset(BASS::Station& station, const Preset& preset)
{
    const Preset::StreamPtr current = preset.currentStream();
    if (!current)
        return;
    station.ClearStreams();
    for (const Preset::StreamPtr& record : preset.streams())
        station.AddStream(stationStream(*record), record == current);
    station.SetStationID(preset.stationId());
    station.SetCustomTag(titleTemplate(*current));
    station.SetExternal(preset.isExternal());
    station.SetName(preset.stationName());
    station.SetCountry(preset.country());
    station.SetCountryState(preset.countryState());
    station.SetComment(preset.comment());
    station.SetLocation(CLangManager::instance().countryToLocal(preset.country()));
    station.SetWebsite(preset.website());
    station.SetLogo(preset.logoUrl());
    station.SetMetadata(preset.currentHasMetadata() ? 1 : 0);
    station.SetLastURLFlag(preset.currentUsesLastUrl());
    station.SetConnectOption(preset.hasConnectOption());
    station.SetGenre(preset.genre());
    station.SetFavorite(preset.isFavorite() ? 1 : 0);
    station.SetLastPlayed(preset.lastPlayed());
    station.SetRecordingFormat(preset.recordingFormat());
    station.SetRecordingDateFormat(preset.recordingDateFormat());
    station.SetRecordingFolder(preset.recordingFolder());
}
