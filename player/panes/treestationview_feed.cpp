// The HTML station list fed by the directory: the loading page and
// progress of a query, the stations it finds, running it again, one
// station refreshed from the cache, and the RadioTime id and "On Now"
// batch updates of the page menu.
#include "player/panes/treestationview.h"

#include "bassqt/baseradioxmlrequest.h"
#include "bassqt/station.h"
#include "player/music/stationfavorites.h"
#include "player/music/windowstatus.h"
#include "player/services/brontalradioapi.h"
#include "player/services/busycursor.h"
#include "player/storage/logcategories.h"
#include "player/storage/presetcache.h"
#include "player/storage/stationfavoritesdatabase.h"
#include "qtextlib/json.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// The first page follows the end of a query after this pause.
const int kFirstPageDelayMs = 200;
// Answers the client reads from its cache arrive under this id.
const int kLocalRequestId = 100;
// Markers that handleTuneInPage looks for in this order to find the id; they must match the page
// text exactly, including case.
const QString kTuneInActions = QStringLiteral("<div class=\"actions\">");
const QString kTuneInPlayLink = QStringLiteral("<a href=\"javascript:play(");

} // namespace

void TreeStationView::connectDirectoryClient()
{
    // A query runs through these signals: started shows the loading page, presetFound adds
    // stations one by one, and finished schedules the first page. httpReady serves the batch
    // updates instead, which match replies by request id.
    connect(m_directoryClient, &BASS::BaseRadioAPI::signal_requestStarted, this, &TreeStationView::slot_bnAPIStarted);
    connect(m_directoryClient, &BASS::BaseRadioAPI::signal_requestFinished, this,
            &TreeStationView::slot_bnAPIFinished);
    connect(m_directoryClient, &BASS::BaseRadioAPI::signal_networkProgress, this,
            &TreeStationView::slot_bnAPIProgress);
    connect(m_directoryClient, &BrontalRadioAPI::signal_presetFound, this, &TreeStationView::slot_presetFound);
    connect(m_directoryClient, &BrontalRadioAPI::signal_httpReady, this, &TreeStationView::slot_bnAPI_httpReady);
}

bool TreeStationView::knowsRequest(int requestId) const
{
    // The slots use this to ignore ids the client cannot find. The id for cached answers is let
    // through without asking the client.
    return requestId == kLocalRequestId || m_directoryClient->findRequest(requestId);
}

void TreeStationView::slot_bnAPIStarted(int requestId)
{
    if (!knowsRequest(requestId))
        return;
    // One cursor object is held for each request id, and a repeated start for the same id does not
    // add a second one. Removing the map entry lets the cursor go.
    if (!m_busyCursors.contains(requestId))
        m_busyCursors.insert(requestId, std::make_shared<BusyCursor>());
    emit signal_downloadStarted(requestId, this);
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusMessage(tr("Searching") + QStringLiteral("..."), 0);
    showLoading();
    onRequestStarted(requestId);
}

void TreeStationView::slot_bnAPIProgress(qint64, qint64, int percent)
{
    WindowStatus* window = WindowStatus::instance();
    // Progress of zero or less is not shown. Without a window the loading text on the page is left
    // unchanged too.
    if (!window || percent <= 0)
        return;
    qCDebug(lcPanes) << "TreeStationView::slot_bnAPIProgress" << percent;
    const QString text = tr("Loading ") + QStringLiteral("%1%").arg(percent);
    window->showStatusMessage(text, 0);
    updateLoadingText(text, true);
}

void TreeStationView::slot_bnAPIFinished(int requestId, bool error)
{
    // Done before the id is checked, so the busy cursor ends even if the client has already
    // forgotten the request.
    m_busyCursors.remove(requestId);
    if (!knowsRequest(requestId))
        return;
    bool failed = error;
    if (const auto request = m_directoryClient->findRequest(requestId)) {
        // An error text is shown only for a request with a nonzero id that was not stopped.
        // Otherwise a message on the request means an empty result, even when error is false.
        if (error && request->getId() != 0 && !request->isStopped()) {
            showBody(htmlText(request->errorString()));
        } else if (!request->getMessage().isEmpty()) {
            showBody(tr("No stations found"));
            // Marks the query as failed so that onRequestFinished does not schedule a first page,
            // which would replace the text just shown.
            failed = true;
        }
    }
    if (WindowStatus* window = WindowStatus::instance())
        window->showStatusText();
    emit signal_downloadFinished(requestId, this);
    onRequestFinished(requestId, failed);
}

void TreeStationView::onRequestStarted(int) {}

void TreeStationView::onRequestFinished(int, bool failed)
{
    // The query counts as over in both cases, but only a successful one leads to the first page.
    // After a failure the message stays on the page.
    m_runningQueryId = 0;
    if (!failed)
        QTimer::singleShot(kFirstPageDelayMs, this, &TreeStationView::slot_loadFirstPageSort);
}

void TreeStationView::slot_stationFound(const BASS::Station* station)
{
    addDirectoryStation(station);
}

void TreeStationView::addDirectoryStation(const BASS::Station* station)
{
    // Known ids are dropped here, before a preset is built for them. appendStation checks again
    // for the stations that reach it by other ways.
    if (station && !m_idMap.contains(station->GetStationID()))
        addStationRecord(station);
}

void TreeStationView::addStationRecord(const BASS::Station* station)
{
    if (!station->IsValid())
        return;
    auto preset = PresetPtr::create();
    preset->fromStation(*station);
    appendStation(preset, true);
}

void TreeStationView::slot_presetFound(Preset::PresetPtr& station)
{
    addFoundPreset(station);
}

void TreeStationView::addFoundPreset(const PresetPtr& station)
{
    appendStation(station, true);
}

// Adds a station to the list once: an empty or known id is dropped, so the first station with an
// id wins. m_idMap and m_currentList receive the same object, so a change made through one is seen
// through the other.
void TreeStationView::appendStation(const PresetPtr& station, bool checkFavorites)
{
    const QString id = station->stationId();
    if (id.isEmpty() || m_idMap.contains(id))
        return;
    if (checkFavorites) {
        const StationFavorites* window = StationFavorites::instance();
        const PresetPtr favorite = window ? window->favoritePreset(id) : PresetPtr();
        station->setFavorite(favorite);
        const Preset::StreamPtr own = favorite ? favorite->currentStream() : Preset::StreamPtr();
        const Preset::StreamPtr listed = station->currentStream();
        // The user's chosen stream wins over the directory's. If the favourite is on stream 7 and
        // the directory lists 3 as current, the station is switched to 7. Nothing changes when
        // either side has no current stream.
        if (own && listed && own->streamId() != listed->streamId())
            station->setCurrentStreamFrom(*own);
    }
    m_idMap.insert(id, station);
    m_currentList->append(station);
    updateLoadingText(QStringLiteral("Loading %1 stations").arg(m_currentList->size()), true);
}

void TreeStationView::addPresets(const PresetList& presets)
{
    showLoading();
    // Lets the loading page appear before the loop keeps the event loop waiting.
    QCoreApplication::processEvents();
    // The list gets copies, so later changes to its stations do not reach the caller's presets.
    // Favourites are not looked up, and the presets keep the state they came with.
    for (const PresetPtr& preset : presets)
        appendStation(PresetPtr::create(*preset), false);
    showStations(true);
}

void TreeStationView::runQuery(BrontalRadioAPI* client, const QString& query, bool refresh)
{
    // A query made while the client is busy is dropped, not queued. The stored query then stays
    // the earlier one, which is what refreshContents will run again.
    if (!client || client->isBusy())
        return;
    reload();
    m_storedQuery = query;
    m_runningQueryId = client->runSqlQuery(query, refresh);
}

void TreeStationView::reloadSource(bool) {}

void TreeStationView::refreshList(bool) {}

void TreeStationView::cancelRequests()
{
    // Lets go of the cursors of all requests at once. A finish signal that still arrives then
    // finds no entry to remove, which does no harm.
    m_busyCursors.clear();
}

void TreeStationView::refreshContents()
{
    // A list that has never run a query has nothing to repeat and turns to its own source instead.
    if (m_storedQuery.isEmpty())
        reloadSource(true);
    else
        runQuery(m_directoryClient, m_storedQuery, true);
}

void TreeStationView::refreshStation(const QString& stationId)
{
    const PresetPtr listed = m_idMap.value(stationId);
    const PresetPtr cached = listed ? PresetCache::find(stationId) : PresetPtr();
    if (!cached)
        return;
    // The values are copied into the listed object instead of replacing the pointer, so the id
    // map, the list and a waiting batch queue all see them. The copy is skipped when the cache
    // holds the very same object.
    if (cached != listed)
        *listed = *cached;
    updateStationFields(*listed);
}

// ---- batch updates -------------------------------------------------------------------

void TreeStationView::startIdUpdate()
{
    for (const PresetPtr& station : qAsConst(*m_currentList))
        m_batchQueue.enqueue(station);
    startBatch(false);
}

void TreeStationView::startOnNowUpdate()
{
    for (const PresetPtr& station : qAsConst(*m_currentList)) {
        // An empty or non-numeric id converts to 0, so only stations with a usable number are
        // queued: "24861" is, "" is not.
        if (station->radioTimeId().toLongLong() != 0)
            m_batchQueue.enqueue(station);
    }
    startBatch(true);
}

void TreeStationView::startBatch(bool onNow)
{
    m_batchOnNow = onNow;
    startNextBatchStation();
}

// A station whose request cannot start is passed over.
void TreeStationView::startNextBatchStation()
{
    // Only one request runs at a time: the loop ends as soon as one has started, and
    // slot_bnAPI_httpReady calls this method again after its reply. If the second of three
    // stations cannot start, the same pass goes on to the third.
    while (!m_batchQueue.isEmpty()) {
        const PresetPtr station = m_batchQueue.dequeue();
        updateComment(*station, tr("Downloading") + QStringLiteral("..."));
        const int requestId = m_batchOnNow ? m_directoryClient->radioTimeTune(*station, false)
                                           : m_directoryClient->tuneInSearch(*station);
        if (requestId != 0) {
            m_batchRequests.insert(requestId, station);
            return;
        }
    }
}

void TreeStationView::slot_bnAPI_httpReady(const QT_EXT::QHttpExt::httpInfo* reply)
{
    // take also removes the entry, so each reply is handled once. Replies to requests that are not
    // part of a batch give null and are ignored.
    const PresetPtr station = m_batchRequests.take(reply->id);
    if (!station)
        return;
    if (reply->error) {
        // Shown only: the station would carry it into a favourite.
        updateComment(*station, reply->errorText);
        // The first error ends the whole batch; the stations still waiting are not asked for.
        m_batchQueue.clear();
        return;
    }
    // The handler is chosen by the content of the reply, not by m_batchOnNow: a page goes to the
    // id search, anything else is read as JSON.
    if (reply->text.contains(QLatin1String("<html")))
        handleTuneInPage(station, reply->text);
    else
        handleOnNowReply(station, reply->text);
    startNextBatchStation();
}

// Only a favourite already stored gets the id saved, on its own record.
void TreeStationView::handleTuneInPage(const PresetPtr& station, const QString& page)
{
    QString id;
    const int actions = page.indexOf(kTuneInActions);
    // The search starts behind the actions block, so play links earlier on the page are not taken.
    // With "play(1234,5)" the id is the text between the bracket and the first comma, "1234".
    const int link = actions < 0 ? -1 : page.indexOf(kTuneInPlayLink, actions + kTuneInActions.size());
    if (link >= 0) {
        const int start = link + kTuneInPlayLink.size();
        const int comma = page.indexOf(QLatin1Char(','), start);
        id = comma < 0 ? QString() : page.mid(start, comma - start).trimmed();
    }
    // Covers every way the search can fail: a missing marker, no comma, text that is not a number,
    // or the number 0.
    if (id.isEmpty() || id.toLongLong() == 0) {
        updateComment(*station, tr("Nothing found"));
        return;
    }
    updateComment(*station, id);
    station->setRadioTimeId(id);
    const StationFavorites* window = StationFavorites::instance();
    if (const PresetPtr favorite = window ? window->favoritePreset(station->stationId()) : PresetPtr()) {
        favorite->setRadioTimeId(id);
        StationFavoritesDatabase::instance().saveStation(favorite.data(), 0);
    }
}

void TreeStationView::handleOnNowReply(const PresetPtr& station, const QString& json)
{
    const QVariantList schedule = QT_EXT::parseJson(json).toMap().value(QStringLiteral("Schedule")).toList();
    // Invalid JSON and a missing "Schedule" key also end up as an empty list. The empty text makes
    // updateComment show the station's own comment again in place of "Downloading...".
    if (schedule.isEmpty()) {
        updateComment(*station, QString());
        return;
    }
    const QString title = schedule.first().toMap().value(QStringLiteral("Title")).toString();
    // Calls setCommentHtml directly because updateComment would escape the italic tags. The two
    // texts are therefore escaped here. Passing both to one arg call keeps a "%1" inside a title
    // from being replaced.
    setCommentHtml(station->stationId(),
                   QStringLiteral("<i>%1</i>: %2").arg(htmlText(tr("On Now")), htmlText(title)));
}
