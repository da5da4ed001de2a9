/*
 * Runs station searches through two clients and gathers their finds into one result list. Each new
 * search empties the list, announces its status or starts its request, and the clients' signals do
 * the rest: finds from either client end in slot_presetFound, which drops duplicates, while the
 * start and finish slots share one pair of handlers that keep the busy cursors and pass the news
 * on. Shoutcast stations are first turned into presets, so that readers see one kind of result.
 */
#include "player/services/stationsapi.h"

#include "bassqt/baseradioxmlrequest.h"
#include "player/services/shoutcastapi.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/waitcursor.h"

#include <QStringList>

namespace {

// The search kind a query's prefix (up to and with its colon) names.
int kindOfPrefix(const QString& prefix)
{
    // States count as a country search. The comparison heeds case and includes the colon, so "C:"
    // or an unknown prefix means a text search.
    static const QStringList countryPrefixes = {QStringLiteral("country:"), QStringLiteral("c:"),
                                                QStringLiteral("state:"), QStringLiteral("s:")};
    static const QStringList genrePrefixes = {QStringLiteral("genre:"), QStringLiteral("g:")};
    if (countryPrefixes.contains(prefix))
        return StationsAPI::CountrySearch;
    if (genrePrefixes.contains(prefix))
        return StationsAPI::GenreSearch;
    return StationsAPI::TextSearch;
}

} // namespace

StationsAPI::StationsAPI(QObject* parent)
    : QObject(parent)
{
    connect(&m_directory, &BrontalRadioAPI::signal_presetFound, this, &StationsAPI::slot_presetFound);
    connect(&m_directory, &BrontalRadioAPI::signal_requestStarted, this, &StationsAPI::slot_bnAPIStarted);
    connect(&m_directory, &BrontalRadioAPI::signal_requestFinished, this, &StationsAPI::slot_bnAPIFinished);
    connect(&m_directory, &BrontalRadioAPI::signal_networkProgress, this, &StationsAPI::slot_APIProgress);
}

StationsAPI::~StationsAPI() = default;

void StationsAPI::search(const QString& query, bool refresh)
{
    clearResults();
    m_statusText = tr("Searching for") + tr(" ");
    // URLs hold a colon too but never count as prefixed.
    const int colon = query.indexOf(QLatin1Char(':'));
    QString term = query;
    m_kind = TextSearch;
    // "genre:jazz" has its colon at 5, which gives the term "jazz" and a genre search. A colon at
    // 0 leaves the whole query as the term, and an unknown prefix is still cut from the term
    // shown.
    if (colon > 0 && !query.contains(QLatin1String("//"))) {
        term = query.mid(colon + 1);
        m_kind = kindOfPrefix(query.left(colon + 1));
    }
    emit signal_searchText(m_kind, term);
    m_statusText += term + QStringLiteral("...");
    emit signal_statusText(m_statusText);
    // Gets the query with its prefix, which the client reads for itself; the cut term is only for
    // display.
    m_requestId = m_directory.searchStations(query, refresh);
    m_lastQuery = query;
}

// The status line names the last criterion given, after one blank per
// criterion.
void StationsAPI::searchByCriteria(const StationFilter& criteria, bool refresh)
{
    clearResults();
    m_criteria = criteria;
    m_statusText = tr("Searching for");
    QString term;
    // With the country "Norway" and the genre "jazz", two blanks are added and "jazz" is left as
    // the term.
    for (const QString& text : {criteria.country, criteria.countryState, criteria.genre, criteria.tags,
                                criteria.network}) {
        if (text.isEmpty())
            continue;
        m_statusText += tr(" ");
        term = text;
    }
    if (!criteria.network.isEmpty())
        m_kind = NetworkSearch;
    m_statusText += term + QStringLiteral("...");
    emit signal_searchText(m_kind, term);
    m_requestId = m_directory.sqlSearch(criteria, refresh);
}

void StationsAPI::searchShoutcast(const QString& query, bool)
{
    clearResults();
    m_lastQuery = query;
    // "scg:rock" does not match, since its third character is "g", so the keyword prefix reaches
    // the client intact.
    if (m_lastQuery.startsWith(QLatin1String("sc:")))
        m_lastQuery.remove(0, 3);
    // The connections belong inside this branch: made again for each search, they would run every
    // slot several times per signal.
    if (!m_shoutcast) {
        m_shoutcast = std::make_unique<ShoutcastAPI>();
        connect(m_shoutcast.get(), &ShoutcastAPI::signal_stationFound, this, &StationsAPI::slot_shoutcastStationFound);
        connect(m_shoutcast.get(), &ShoutcastAPI::signal_requestStarted, this, &StationsAPI::slot_shoutcastAPIStarted);
        connect(m_shoutcast.get(), &ShoutcastAPI::signal_requestFinished, this,
                &StationsAPI::slot_shoutcastAPIFinished);
        connect(m_shoutcast.get(), &ShoutcastAPI::signal_networkProgress, this, &StationsAPI::slot_APIProgress);
    }
    m_shoutcast->searchStations(m_lastQuery, true);
}

void StationsAPI::repeatSearch()
{
    if (!m_lastQuery.isEmpty())
        search(m_lastQuery, true);
}

void StationsAPI::stopAll()
{
    m_directory.stopAllRequests();
}

// Appends to the list without emptying it. The pointers are borrowed: m_results holds the presets,
// and the next search gives up that hold, so callers should not keep them beyond it.
void StationsAPI::getPresets(QList<Preset*>& list) const
{
    for (const Preset::PresetPtr& preset : m_results)
        list.append(preset.data());
}

// Both go together: an id left behind would keep its station out of the next results and point to
// a preset that may be gone.
void StationsAPI::clearResults()
{
    m_results.clear();
    m_resultIds.clear();
}

void StationsAPI::slot_presetFound(Preset::PresetPtr& preset)
{
    const QString key = preset->stationId();
    // The first preset of an id stays and later ones are dropped; presets with an empty id count
    // as one station.
    if (m_resultIds.contains(key))
        return;
    m_results.append(preset);
    m_resultIds.insert(key, preset.data());
}

void StationsAPI::slot_shoutcastStationFound(const BASS::Station* station)
{
    if (!station)
        return;
    // Needs a named variable, as the slot takes a non-const reference.
    auto preset = Preset::PresetPtr::create();
    preset->fromStation(*station);
    slot_presetFound(preset);
}

void StationsAPI::slot_shoutcastAPIStarted(int id)
{
    onRequestStarted(m_shoutcast.get(), id);
}

void StationsAPI::slot_shoutcastAPIFinished(int id, bool error)
{
    onRequestFinished(m_shoutcast.get(), id, error);
}

void StationsAPI::slot_bnAPIStarted(int id)
{
    onRequestStarted(&m_directory, id);
}

void StationsAPI::slot_bnAPIFinished(int id, bool error)
{
    onRequestFinished(&m_directory, id, error);
}

void StationsAPI::slot_APIProgress(qint64 received, qint64 total, int percent)
{
    Q_UNUSED(received)
    Q_UNUSED(total)
    if (percent <= 0)
        return;
    // Only "%1" is replaced and the last percent sign stays, so 45 gives ": 45%". At 0 or below
    // the former status text remains.
    m_statusText = tr("Downloading") + QStringLiteral(": %1%").arg(percent);
    emit signal_statusText(m_statusText);
}

// Answers made without a network request come under the local id, which
// the client's request map does not hold.
void StationsAPI::onRequestStarted(BASS::BaseRadioAPI* client, int id)
{
    if (!client->findRequest(id) && id != BrontalRadioAPI::LocalRequestId)
        return;
    // One cursor per id, however often its start is reported; looking first avoids making a second
    // one just to discard it.
    if (m_busyCursors.find(id) == m_busyCursors.end())
        m_busyCursors.emplace(id, std::make_unique<QT_EXT::WaitCursor>());
    emit signal_Started(m_kind);
}

void StationsAPI::onRequestFinished(BASS::BaseRadioAPI* client, int id, bool error)
{
    emit signal_Finished(m_kind);
    // Ends this request's busy cursor before a message box can open, which would otherwise appear
    // under it. An id without a cursor is no error.
    m_busyCursors.erase(id);
    const auto request = client->findRequest(id);
    if (!request)
        return;
    // A request that was stopped on purpose shows no message.
    if (error && request->getId() != 0 && !request->isStopped())
        QT_EXT::messageInformation(request->errorString());
}
