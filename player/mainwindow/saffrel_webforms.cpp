// The forms the window posts to the maker's service: a failed station
// report, a new station suggestion and a like.

#include "player/mainwindow/saffrel.h"

#include "player/panes/stationproperties.h"
#include "player/services/brontalradioapi.h"

#include <QMap>

namespace {

const QString kFailedStationForm = QStringLiteral("add_failed_station_post.php");
const QString kSuggestionForm = QStringLiteral("add_new_station_post.php");
const QString kLikeForm = QStringLiteral("likestation.aspx");

QString formUrl(const QString& form)
{
    return BrontalRadioAPI::stationReportBaseUrl() + form;
}

} // namespace

void Saffrel::reportFailedStation(Preset* preset)
{
    const QMap<QString, QString> fields = {
        {QStringLiteral("name"), preset->stationName()},
        {QStringLiteral("url"), preset->currentUrl()},
        {QStringLiteral("country"), preset->country()},
        {QStringLiteral("website"), preset->website()},
        {QStringLiteral("source"), appTitleWithCountry()},
        {QStringLiteral("db_only"), QStringLiteral("false")},
    };
    m_httpExt.postFields(formUrl(kFailedStationForm), fields, false);
    showStatusMessage(QStringLiteral("%1. %2.").arg(tr("Report sent"), tr("Thank you")), 0);
}

void Saffrel::slot_suggestNewStation()
{
    StationProperties dialog(this, false);
    dialog.setUrlOptional();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Preset& station = dialog.preset();
    const QMap<QString, QString> fields = {
        {QStringLiteral("name"), station.stationName()},
        {QStringLiteral("url"), station.currentUrl()},
        {QStringLiteral("genre"), station.genre()},
        {QStringLiteral("country"), station.country()},
        {QStringLiteral("country_state"), station.countryState()},
        {QStringLiteral("website"), station.website()},
        {QStringLiteral("comments"), station.comment()},
        {QStringLiteral("source"), appTitleWithCountry()},
        {QStringLiteral("db_only"), QStringLiteral("false")},
    };
    m_httpExt.postFields(formUrl(kSuggestionForm), fields, false);
    showStatusMessage(tr("Suggestion sent - Thank you."), 0);
}

void Saffrel::likeStationPreset(Preset* preset)
{
    likeStation(preset->stationId());
}

void Saffrel::likeStation(const QString& stationId)
{
    m_httpExt.postFields(formUrl(kLikeForm), {{QStringLiteral("station_id"), stationId}}, false);
    showStatusMessage(QStringLiteral("%1. %2.").arg(tr("Station liked"), tr("Thank you")), 0);
}
