// The directory client's station edits: one form POST per change, waited
// for inside the call, whose status reply tells the outcome
// (stationEditFailed() and lastMessage()).
#include "player/services/brontalradioapi.h"

#include "player/storage/appsettings.h"
#include "qtextlib/httpdownloaddlg.h"

namespace {

using Fields = QMap<QString, QString>;

// Builds the form for a change to a station, a stream or a logo and sends it. Two shared builders
// gather the fields of a station and of a stream; a builder for each edit starts from these, or
// for the logo from a short set of its own, and names the edit under kAction. postStationEdit() is
// the one way out for them all: it adds the common fields, posts the form, feeds the reply to a
// parse request and brackets the work with the started and finished signals.
const QString kAction = QStringLiteral("action");

} // namespace

// Takes a non-const preset because ensureStationId() runs on it; the id is read only afterwards,
// so the form carries what that call left.
Fields BrontalRadioAPI::stationFormFields(Preset& preset)
{
    preset.ensureStationId();
    return {{QStringLiteral("station_id"), preset.stationId()}, {QStringLiteral("station_name"), preset.stationName()},
        {QStringLiteral("website"), preset.website()}, {QStringLiteral("genre"), preset.genre()},
        {QStringLiteral("country"), preset.country()}, {QStringLiteral("country_state"), preset.countryState()},
        {QStringLiteral("city"), preset.city()}, {QStringLiteral("comment"), preset.comment()},
        {QStringLiteral("network"), preset.network()}};
}

// The same order as for a station: ensureStreamId() first, then the id is read. The flag and the
// type code go as text, so a stream with metadata sends "1".
Fields BrontalRadioAPI::streamFields(PresetStream& stream)
{
    stream.ensureStreamId();
    return {{QStringLiteral("stream_id"), stream.streamId()}, {QStringLiteral("stream_url"), stream.url()},
        {QStringLiteral("bitrate"), stream.bitrate()},
        {QStringLiteral("metadata"), stream.hasMetadata() ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("stream_type"), QString::number(stream.streamTypeCode())}};
}

Fields BrontalRadioAPI::stationStreamFields(const QString& stationId, PresetStream& stream)
{
    Fields fields = streamFields(stream);
    fields.insert(QStringLiteral("station_id"), stationId);
    return fields;
}

// A station can be added together with its current stream in one post: nine station fields, five
// stream fields and the action make 15. Without a current stream, or with one whose address is
// empty, only the station's nine and the action go out.
Fields BrontalRadioAPI::newStationFields(Preset& preset)
{
    Fields fields = stationFormFields(preset);
    const Preset::StreamPtr current = preset.currentStream();
    if (current && !current->url().isEmpty())
        fields.insert(streamFields(*current));
    fields.insert(kAction, QStringLiteral("new_station"));
    return fields;
}

Fields BrontalRadioAPI::updateStationFields(Preset& preset)
{
    Fields fields = stationFormFields(preset);
    fields.insert(kAction, QStringLiteral("update_station"));
    return fields;
}

// Sends the station's whole form, as an update does; only the action tells the two apart.
Fields BrontalRadioAPI::deleteStationFields(Preset& preset)
{
    Fields fields = stationFormFields(preset);
    fields.insert(kAction, QStringLiteral("delete_station"));
    return fields;
}

// Unlike a new station's form, this one names the station by its id alone, next to the stream's
// five fields.
Fields BrontalRadioAPI::newStreamFields(const QString& stationId, PresetStream& stream)
{
    Fields fields = stationStreamFields(stationId, stream);
    fields.insert(kAction, QStringLiteral("new_stream"));
    return fields;
}

Fields BrontalRadioAPI::updateStreamFields(const QString& stationId, PresetStream& stream)
{
    Fields fields = stationStreamFields(stationId, stream);
    fields.insert(kAction, QStringLiteral("update_stream"));
    return fields;
}

// The stream's own fields are enough here, so deleteStream() leaves its station id unused.
Fields BrontalRadioAPI::deleteStreamFields(PresetStream& stream)
{
    Fields fields = streamFields(stream);
    fields.insert(kAction, QStringLiteral("delete_stream"));
    return fields;
}

Fields BrontalRadioAPI::updateLogoFields(Preset& preset)
{
    preset.ensureStationId();
    return {{kAction, QStringLiteral("update_station_logo")}, {QStringLiteral("station_id"), preset.stationId()},
        {QStringLiteral("logo"), preset.logoPath(false)}};
}

void BrontalRadioAPI::addStation(Preset& preset)
{
    postStationEdit(newStationFields(preset), tr("Adding Station..."));
}

void BrontalRadioAPI::updateStation(Preset& preset)
{
    postStationEdit(updateStationFields(preset), tr("Updating Station..."));
}

void BrontalRadioAPI::deleteStation(Preset& preset)
{
    postStationEdit(deleteStationFields(preset), tr("Deleting Station..."));
}

void BrontalRadioAPI::addStream(const QString& stationId, PresetStream& stream)
{
    postStationEdit(newStreamFields(stationId, stream), tr("Adding Stream..."));
}

void BrontalRadioAPI::updateStream(const QString& stationId, PresetStream& stream)
{
    postStationEdit(updateStreamFields(stationId, stream), tr("Updating Stream..."));
}

void BrontalRadioAPI::deleteStream(const QString& stationId, PresetStream& stream)
{
    Q_UNUSED(stationId)
    postStationEdit(deleteStreamFields(stream), tr("Deleting Stream..."));
}

void BrontalRadioAPI::updateStationLogo(Preset& preset)
{
    postStationEdit(updateLogoFields(preset), tr("Updating Logo..."));
}

// A transfer that did not complete counts as failed, with its error as the
// message: status 0 would read as success and the edit be applied locally.
void BrontalRadioAPI::postStationEdit(Fields fields, const QString& heading)
{
    emit signal_requestStarted(LocalRequestId);
    // The map was passed by value, so the common fields are added to this call's own copy.
    addCommonFields(fields);
    BASS::BaseRadioXmlRequest* request = getParseRequest();
    request->setRequestType(RequestStationChange, true);
    QT_EXT::HttpDownloadDlg dialog;
    dialog.setShowErrors(false);
    dialog.setHeading(heading);
    dialog.setPostFields(AppSettings::directoryBaseUrl() + QStringLiteral("radiostations3xml.aspx"), fields, true);
    dialog.exec(false);
    // The dialog accepts only a completed transfer; a refused one never starts.
    if (dialog.QDialog::result() == QDialog::Accepted && !dialog.hasError()) {
        // This result() is the dialog's own and gives the reply's data; it hides the one of
        // QDialog, which the test above therefore names in full. The data must be in the request
        // before parseReply() reads it.
        request->addData(dialog.result());
        parseReply(request);
        parseStatus(dialog.result(), request);
    } else {
        // Any code but 0 marks the failure; it is set before the finished signal, which passes on
        // stationEditFailed().
        request->setCode(2);
        request->setMessage(dialog.hasError() ? dialog.errorText() : tr("The request could not be sent"));
    }
    emit signal_requestFinished(LocalRequestId, stationEditFailed());
}
