/*
 * Sends the user's forms about stations as URL-encoded posts and builds the share links. A post
 * that starts is entered in m_pending under its request id; when the HTTP client reports that id
 * as finished, the entry is taken out and the matching signal tells which form was sent or failed.
 * A post that cannot start is reported as failed at once, before the sending method returns.
 */
#include "player/services/stationforms.h"

#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/preset.h"
#include "qtextlib/logcategories.h"

#include <QUrl>

namespace {

// Escapes "&", "=", "/" and ":" too, so that a whole address fits into one query value.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Every field goes, an empty one too: the sites read a missing field as
// an error, where the client's own form encoding leaves empty ones out.
QByteArray formBody(const QMap<QString, QString>& fields)
{
    // The map is sorted by key, so the pairs go out in key order. Only the values are escaped, so
    // keys must be plain names: "station_id" with "a b" gives "station_id=a%20b".
    QByteArrayList pairs;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
        pairs.append(field.key().toUtf8() + '=' + QUrl::toPercentEncoding(field.value()));
    return pairs.join('&');
}

} // namespace

StationForms::StationForms(QObject* parent)
    : QObject(parent)
{
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &StationForms::slot_finished);
}

QMap<QString, QString> StationForms::failedStationFields(const Preset& station, const QString& source)
{
    return {{QStringLiteral("name"), station.stationName()},
            {QStringLiteral("url"), station.currentUrl()},
            {QStringLiteral("country"), station.country()},
            {QStringLiteral("website"), station.website()},
            {QStringLiteral("source"), source},
            {QStringLiteral("db_only"), QStringLiteral("false")}};
}

QMap<QString, QString> StationForms::suggestionFields(const Preset& station, const QString& source)
{
    // A suggestion is the failed station report's six fields plus three of its own, so a change to
    // the report's fields changes both forms.
    QMap<QString, QString> fields = failedStationFields(station, source);
    fields.insert(QStringLiteral("genre"), station.genre());
    fields.insert(QStringLiteral("country_state"), station.countryState());
    fields.insert(QStringLiteral("comments"), station.comment());
    return fields;
}

void StationForms::reportFailedStation(const Preset& station, const QString& source)
{
    // The page name is joined on without a slash, so the base address has to end with one; the
    // like service's address below gets its slash here.
    post(FailedStationReport, BrontalRadioAPI::stationReportBaseUrl() + QStringLiteral("add_failed_station_post.php"),
         failedStationFields(station, source));
}

void StationForms::suggestStation(const Preset& station, const QString& source)
{
    post(StationSuggestion, BrontalRadioAPI::stationReportBaseUrl() + QStringLiteral("add_new_station_post.php"),
         suggestionFields(station, source));
}

void StationForms::likeStation(const QString& stationId)
{
    post(StationLike, AppSettings::instance().likeServiceUrl() + QStringLiteral("/likestation.aspx"),
         {{QStringLiteral("station_id"), stationId}});
}

QString StationForms::facebookShareUrl(const QString& text)
{
    // The text is encoded twice, once as a value of the inner page and again with that page as a
    // value of the outer one: "R&B" becomes "R%26B", then "R%2526B". With one pass less, the outer
    // address would be cut at the "&".
    const QString sharePage =
        AppSettings::instance().likeServiceUrl() + QStringLiteral("/facebook_sharer_vl.php?t=") + encoded(text);
    return AppSettings::instance().facebookShareUrl() + QStringLiteral("/sharer/sharer.php?u=") + encoded(sharePage);
}

QString StationForms::twitterShareUrl(const QString& text)
{
    return AppSettings::instance().twitterShareUrl() + QStringLiteral("/intent/tweet?text=") + encoded(text);
}

void StationForms::post(Form form, const QString& url, const QMap<QString, QString>& fields)
{
    const int id = m_http.post(url, formBody(fields), false);
    // An id of 0 means that no request was started, so no finish report is to be waited for.
    if (id == 0) {
        emit signal_formFailed(form, m_http.lastError());
        return;
    }
    // Relies on the finish report coming after post has returned; an earlier one would find no
    // entry and be ignored.
    m_pending.insert(id, form);
}

void StationForms::slot_finished(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record || !m_pending.contains(record->id))
        return;
    // Taken out before the signals, so that a second report for the same id is ignored and a slot
    // may send the next form right away.
    const Form form = m_pending.take(record->id);
    if (record->error) {
        qCDebug(QT_EXT::lcNetwork).noquote() << "StationForms: form " + QString::number(form) + " failed: " + record->errorText;
        emit signal_formFailed(form, record->errorText);
        return;
    }
    emit signal_formSent(form);
}
