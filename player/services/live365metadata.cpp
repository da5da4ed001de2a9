/*
 * Polls a station's playlist and emits its song as metadata, along with the station's name from
 * its web page. setStationUrl stores the handle and queues the start; slot_startTimer then starts
 * the one-second timer and sends the first requests. Each playlist answer sets a refresh count,
 * which the timer counts down, asking again at zero. slot_Ready tells the two kinds of answer
 * apart by their request ids. An empty handle, as left by stop(), keeps new requests from going
 * out.
 */
#include "player/services/live365metadata.h"

#include "player/storage/appsettings.h"
#include "qtextlib/json.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/qttextparse.h"

namespace {

const QString kStationIdKey = QStringLiteral("stationid=");
const QString kPlaylistQuery = QStringLiteral("pls/front?handler=playlist&cmd=view&viewType=xml&handle=");
const QString kStationPagePath = QStringLiteral("stations/");

// The text between <name> and </name>, both found without regard to case
// from the start of the text, entities decoded; empty when missing.
QString elementText(const QString& text, const QString& name)
{
    // Only a bare tag matches, not one with attributes, and the first match counts.
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const int start = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const int from = start + open.size();
    const int end = text.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), from, Qt::CaseInsensitive);
    if (end < 0)
        return QString();
    QString value = text.mid(from, end - from);
    QT_EXT::unescapeHtmlEntities(value);
    return value;
}

// The picture of a song: what follows "|Img=", else the whole text.
QString imageUrl(const QString& visual)
{
    const int mark = visual.indexOf(QStringLiteral("|Img="));
    // 5 is the length of "|Img=": "a|Img=b.jpg" gives "b.jpg".
    return (mark < 0 ? visual : visual.mid(mark + 5)).trimmed();
}

} // namespace

Live365MetaData::Live365MetaData(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Live365MetaData::slot_metaDataTimerUpdate);
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &Live365MetaData::slot_Ready);
    // Queued, so setStationUrl returns before anything starts, and the timer is started from the
    // event loop of this object's own thread.
    connect(this, &Live365MetaData::signal_startTimer, this, &Live365MetaData::slot_startTimer, Qt::QueuedConnection);
}

Live365MetaData::~Live365MetaData() = default;

void Live365MetaData::setStationUrl(const QString& url)
{
    const int mark = url.indexOf(kStationIdKey, 0, Qt::CaseInsensitive);
    // "...stationid=abc" gives "abc"; an address without the key is taken as the handle itself.
    m_stationHandle = mark < 0 ? url : url.mid(mark + kStationIdKey.size());
    emit signal_startTimer();
}

// The handle goes too: a start still queued then polls nothing.
void Live365MetaData::stop()
{
    m_stationHandle.clear();
    m_timer.stop();
    m_http.abortAll();
}

void Live365MetaData::slot_startTimer()
{
    // Starting a running timer restarts its interval, so a second station address does not lead to
    // double ticks.
    m_timer.start();
    requestPlaylist();
}

void Live365MetaData::requestPlaylist()
{
    if (m_stationHandle.isEmpty())
        return;
    // The page is asked for with each poll, so a changed station name is picked up while playing.
    requestStationPage();
    m_metaDataSeconds = 0;
    // The new id replaces the old one, so a late answer to an earlier poll no longer matches and
    // is dropped.
    m_playlistRequestId = m_http.get(AppSettings::instance().GetLive365SiteUrl() + kPlaylistQuery + m_stationHandle, false);
}

void Live365MetaData::requestStationPage()
{
    if (!m_stationHandle.isEmpty())
        m_pageRequestId =
            m_http.get(AppSettings::instance().GetLive365SiteUrl() + kStationPagePath + m_stationHandle, false);
}

void Live365MetaData::slot_Ready(const QT_EXT::QHttpExt::httpInfo* info)
{
    // The stored ids are set back to 0 once answered, so a record with id 0 would otherwise match
    // a request that is not waiting.
    if (!info || info->id == 0)
        return;
    if (info->id == m_playlistRequestId) {
        m_playlistRequestId = 0;
        parsePlaylist(info->text);
    } else if (info->id == m_pageRequestId) {
        m_pageRequestId = 0;
        parseStationPage(info->text);
    }
}

// "Live365 - name" gives the name; a page without one (a failed request)
// renames nothing.
void Live365MetaData::parseStationPage(const QString& text)
{
    const QString title = elementText(text, QStringLiteral("Title"));
    // Without a dash indexOf gives -1, and adding 1 keeps the whole title. Only the first dash
    // cuts: "Live365 - Jazz - Live" gives "Jazz - Live".
    const QString name = title.mid(title.indexOf(QLatin1Char('-')) + 1).trimmed();
    if (!name.isEmpty())
        emit signal_updateStation(name);
}

void Live365MetaData::parsePlaylist(const QString& text)
{
    const QString refresh = elementText(text, QStringLiteral("Refresh"));
    int duration = 0;
    BASS::CMetaData metaData;
    QString artist;
    QString title;
    QString seconds;
    if (text.contains(QStringLiteral("<Playlist>"), Qt::CaseInsensitive)) {
        // The fields are searched inside the first entry, so a Title elsewhere in the reply is not
        // taken for the song's.
        const QString entry = elementText(text, QStringLiteral("PlaylistEntry"));
        artist = elementText(entry, QStringLiteral("Artist"));
        title = elementText(entry, QStringLiteral("Title"));
        seconds = elementText(entry, QStringLiteral("Seconds"));
        const QString visual = elementText(entry, QStringLiteral("visualURL"));
        // An address with "noimage" stands for a missing picture; cover and album are then both
        // left unset.
        if (!visual.contains(QStringLiteral("noimage"), Qt::CaseInsensitive)) {
            metaData.SetCoverArtUrl(imageUrl(visual));
            metaData.SetAlbum(elementText(entry, QStringLiteral("Album")));
        }
        metaData.SetRawText(entry);
    }
    if (!artist.isEmpty() && !title.isEmpty()) {
        // Hyphens leave the artist because " - " joins artist and title below: "A-ha" and "Take On
        // Me" give "Aha - Take On Me".
        artist.remove(QLatin1Char('-'));
        metaData.SetTitle(QT_EXT::QtTextParse::htmlDecoded(artist) + QStringLiteral(" - ")
                          + QT_EXT::QtTextParse::htmlDecoded(title));
        if (!seconds.isEmpty()) {
            duration = seconds.toInt();
            metaData.SetDuration(duration);
        }
        emit signal_updateMetaData(metaData);
    }
    // Set even when no song was found, so the next poll depends on the reply's refresh value
    // alone. Missing or non-numeric text gives 0.
    m_refreshSeconds = refresh.toInt();
    m_metaDataSeconds = 0;
    m_durationSeconds = duration;
}

void Live365MetaData::slot_metaDataTimerUpdate()
{
    qCDebug(QT_EXT::lcNetwork) << "Live365MetaData::slot_metaDataTimerUpdate metaDataSeconds" << m_metaDataSeconds;
    // After a countdown the value stays zero until parsePlaylist sets it again, so the ticks send
    // no second poll while an answer is awaited.
    if (m_refreshSeconds == 0)
        return;
    if (m_durationSeconds > 0)
        --m_durationSeconds;
    if (m_refreshSeconds > 0)
        --m_refreshSeconds;
    qCDebug(QT_EXT::lcNetwork) << "Live365MetaData::slot_metaDataTimerUpdate refreshTimer, durationTimer"
                               << m_refreshSeconds << m_durationSeconds;
    // Reached only by counting down: a refresh of 30 polls again on the 30th tick, and a negative
    // one never does.
    if (m_refreshSeconds == 0)
        requestPlaylist();
}
