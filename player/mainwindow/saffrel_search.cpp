// The window's search dispatch: stream addresses, artist, Shoutcast and
// directory searches with their history, and random stations.

#include "player/mainwindow/saffrel.h"

#include "bassqt/station.h"
#include "player/storage/favoritestations.h"
#include "player/storage/appsettings.h"

#include <QAction>
#include <QGuiApplication>

namespace {

const int kSearchPane = 4;
const int kSearchHistoryMax = 30;
const QString kArtistKind = QStringLiteral("artist:");
const QString kShoutcastKind = QStringLiteral("sc:");
const QString kShoutcastKeywordKind = QStringLiteral("scg:");

// "http://", "mms://" and "lastfm://" addresses hold it too.
bool isStreamAddress(const QString& text)
{
    return text.contains(QLatin1String("://"));
}

} // namespace

void Saffrel::connectMenuAndSearchSignals()
{
    connect(&m_radioApi, &BrontalRadioAPI::signal_stationFound, this, &Saffrel::slot_stationFound);
    connect(&m_radioApi, &BrontalRadioAPI::signal_requestFinished, this, &Saffrel::slot_bnAPI_requestFinished);
    connect(&m_searchMenu, &QMenu::triggered, this, &Saffrel::slot_searchMenuTriggered);
    connect(actionPlay_random_station, &QAction::triggered, this, &Saffrel::slot_randomStation);
    connect(frameInfo, &InfoPanel::signal_mouseButtonLeft, this, &Saffrel::slot_infoPanelMouseLeftButton);
    connect(lblCoverArt, &LabelClick::signal_mouseButtonLeft, this, &Saffrel::slot_lblCoverArtMouseLeftButton);
    connect(lblTrack, &TickerLabel::signal_mouseButtonRight, this, &Saffrel::slot_infoPanelMouseRightButton);
}

// The address is connected as typed; the search takes the simplified text.
void Saffrel::searchOrConnect(const QString& text, const QString& prefix, bool allowUrl)
{
    if (text.isEmpty())
        return;
    const QString simple = text.simplified();
    if (allowUrl && isStreamAddress(simple)) {
        connectStreamUrl(text, nullptr);
        return;
    }
    const int colon = simple.indexOf(QLatin1Char(':'));
    const QString query = colon >= 0 ? simple.mid(colon + 1) : simple;
    if (prefix == kArtistKind || simple.startsWith(QLatin1String("a:"))) {
        // The Music pane's artist search belongs to the track commands,
        // not built yet; the search is remembered all the same.
        addSearchHistory(query, kArtistKind);
        return;
    }
    showPane(kSearchPane, false);
    if (prefix == kShoutcastKind || prefix == kShoutcastKeywordKind) {
        m_stationsApi.searchShoutcast(prefix + query, false);
        addSearchHistory(query, kShoutcastKind);
        return;
    }
    m_stationsApi.search(prefix + query, false);
    addSearchHistory(query, prefix);
}

void Saffrel::repeatSearch(SearchHistory* item, bool allowUrl)
{
    if (item)
        searchOrConnect(item->text(), item->searchType(), allowUrl);
}

void Saffrel::searchStations(const StationFilter& fields, bool refresh)
{
    m_stationsApi.searchByCriteria(fields, refresh);
}

void Saffrel::slot_searchMenuTriggered(QAction* action)
{
    for (const QSharedPointer<SearchHistory>& item : qAsConst(m_searchHistory)) {
        if (item->action() == action) {
            repeatSearch(item.data(), true);
            return;
        }
    }
}

void Saffrel::addSearchHistory(const QString& text, const QString& kind)
{
    if (text.contains(QLatin1Char('|')))
        return;
    for (const QSharedPointer<SearchHistory>& item : qAsConst(m_searchHistory)) {
        if (item->text() == text && item->searchType() == kind)
            return;
    }
    QSharedPointer<SearchHistory> item;
    if (m_searchHistory.size() >= kSearchHistoryMax) {
        // The oldest entry is reused and keeps its date.
        item = m_searchHistory.takeFirst();
    } else {
        item = QSharedPointer<SearchHistory>::create();
        item->touch();
    }
    if (!item->action())
        item->setAction(m_searchMenu.addAction(text));
    item->action()->setText(text);
    item->setText(text);
    item->setSearchType(kind);
    m_searchHistory.append(item);
    AppSettings::instance().SetSearchHistory(m_searchHistory);
}

void Saffrel::slot_randomStation()
{
    playRandomStation(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
}

void Saffrel::playRandomStation(bool fromFavorites)
{
    if (fromFavorites) {
        // Nothing without favourites: there is no station to pick.
        Preset preset;
        favoriteStations().randomStation(preset);
        if (!preset.stationId().isEmpty())
            connectStation(preset);
        return;
    }
    m_randomStationRequested = true;
    showCancelButton(true);
    setStreamStatus(nullptr, tr("Getting random station"), true);
    m_randomRequestId = m_radioApi.sqlTwoStationsLike(QString(), QString());
    if (m_randomRequestId == 0)
        slot_bnAPI_requestFinished(0, false);
}

void Saffrel::slot_stationFound(const BASS::Station* station)
{
    if (!m_randomStationRequested)
        return;
    if (!station || !station->IsValid())
        setStreamStatus(nullptr, tr("Failed to find random station"), false);
    else
        connectStationRecord(station, true, nullptr, false);
    m_randomStationRequested = false;
    showCancelButton(false);
}

// A random request that ends without a station says so; one the user
// stopped ends quietly. The client's other requests are not its end.
void Saffrel::slot_bnAPI_requestFinished(int id, bool error)
{
    if (!m_randomStationRequested || id != m_randomRequestId)
        return;
    const auto request = m_radioApi.findRequest(id);
    if (!(error && request && request->isStopped()))
        setStreamStatus(nullptr, tr("Failed to find random station"), false);
    m_randomStationRequested = false;
    showCancelButton(false);
}
