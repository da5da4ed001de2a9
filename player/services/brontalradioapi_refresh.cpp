// The directory client's refresh of one station: a query by station id or
// name, answered inside the call, whose record brings the preset's website
// and streams up to date.
#include "player/services/brontalradioapi.h"

#include "bassqt/station.h"
#include "player/storage/appsettings.h"
#include "qtextlib/httpdownloaddlg.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/stringhelpers.h"

namespace {

const QString kDeletedMark = QStringLiteral("To be deleted");

// Checks the stream count first, then each directory URL, then gaps in the preset's own data. The
// order of the streams does not matter.
bool needsUpdate(const Preset& preset, const BASS::Station& station)
{
    if (preset.streamCount() != station.GetStreams().size())
        return true;
    for (const StationStream* stream : station.GetStreams())
        if (!preset.hasStreamUrl(stream->GetURL()))
            return true;
    // Matching URLs are not enough: one stream of unknown type or with a bitrate of 0 makes the
    // preset take the record again.
    for (const Preset::StreamPtr& stream : preset.streams())
        if (stream->isTypeUnknown() || stream->bitrateValue() == 0)
            return true;
    return false;
}

// The streams the user added stay; the directory's replace the others.
void takeStreams(Preset& preset, const BASS::Station& station)
{
    // Must be read before clearStreams, because the type of the former current stream decides the
    // flag passed to addStreamCopy below.
    const int currentType = preset.currentStreamOrNew()->streamTypeCode();
    preset.clearStreams(false);
    bool first = true;
    for (const StationStream* source : station.GetStreams()) {
        PresetStream stream;
        stream.setUrl(source->GetURL());
        stream.setBitrate(source->GetBitrateText());
        stream.setStreamTypeCode(source->GetType());
        stream.setMetadata(source->HasMetadata());
        // The flag is true for the first stream and for any later one of the former type: with
        // former type 2 and incoming types 1, 2, 3 the calls pass true, true, false.
        preset.addStreamCopy(stream, first || source->GetType() == currentType);
        first = false;
    }
}

} // namespace

QString BrontalRadioAPI::stationRefreshQuery(const Preset& preset)
{
    // One arg() call fills both markers in a single pass, so a "%2" inside a station id stays
    // plain text. Quotes are escaped because each value sits inside an SQL literal.
    const QString where = QStringLiteral("WHERE RadioStations.StationID='%1' OR RadioStations.StationName=N'%2'")
                              .arg(QT_EXT::escapeSqlQuotes(preset.stationId()), QT_EXT::escapeSqlQuotes(preset.stationName()));
    return stationQuery(1, where);
}

int BrontalRadioAPI::updatePresetFromDirectory(Preset* preset, bool interactive)
{
    if (!preset)
        return 0;
    const QString heading = QStringLiteral("<b>%1</b> ").arg(preset->stationName().toHtmlEscaped());
    QT_EXT::HttpDownloadDlg dialog;
    QMap<QString, QString> fields = sqlPostFields(stationRefreshQuery(*preset));
    addCommonFields(fields);
    QString url = AppSettings::directoryBaseUrl() + QStringLiteral("radiostations3xml.aspx");
    dialog.setUrlIsEncoded(false);
    dialog.setShowErrors(interactive);
    dialog.setHeading(heading);
    dialog.setPostFields(url, fields, true);
    // Keeps this value when the dialog is cancelled or ends with an error; the preset is then left
    // alone.
    int state = NotChanged;
    QString message;
    if (dialog.exec(interactive) == QDialog::Accepted && !dialog.hasError()) {
        parseStationsText(dialog.result());
        state = refreshFromStation(*preset, *getStation(), message);
    } else {
        message = tr("No changes found in the online database");
    }
    qCDebug(QT_EXT::lcNetwork) << "BrontalRadioAPI::updatePresetFromDirectory " << preset->stationId() << state << message;
    if (interactive && !message.isEmpty())
        QT_EXT::showInformation(heading + message);
    return state;
}

int BrontalRadioAPI::refreshFromStation(Preset& preset, const BASS::Station& station, QString& message)
{
    if (station.IsStationIDEmpty() && station.GetStreams().isEmpty()) {
        message = tr("No changes found in the online database");
        return NotChanged;
    }
    // Returns before any setter runs, so a station marked this way keeps the preset's website and
    // streams.
    if (station.GetComment().contains(kDeletedMark)) {
        message = tr("Has probably been deleted from the online database");
        return MarkedForDeletion;
    }
    // A record without a first stream URL changes nothing, not even the website, so the preset's
    // streams are not cleared for an empty list.
    const bool usable = !station.GetStreams().isEmpty() && !station.GetStreams().first()->IsURLEmpty();
    bool changed = false;
    if (usable) {
        // Has to be worked out before setWebsite, after which the two websites would compare
        // equal. A new website alone is enough to replace the streams too.
        changed = preset.website() != station.GetWebsite() || needsUpdate(preset, station);
        preset.setWebsite(station.GetWebsite());
        if (changed)
            takeStreams(preset, station);
    }
    message = changed ? tr("Has been updated from the online database") : tr("No changes found in the online database");
    return changed ? Updated : NotChanged;
}
