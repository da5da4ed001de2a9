// The window's search dispatch: stream addresses, artist, Shoutcast and
// directory searches with their history, and random stations.

#include "player/mainwindow/saffrel.h"

#include "bassqt/station.h"
#include "player/dialogs/searchdlg.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/favoritestations.h"
#include "player/services/stationfilter.h"
#include "player/storage/appsettings.h"
#include "player/storage/stationevents.h"

#include <QAction>
#include <QGuiApplication>

namespace {

// How long a search status message is shown, in milliseconds.
const int kSearchStatusMs = 4000;
const QString kArtistKind = QStringLiteral("artist:");
const QString kShoutcastKind = QStringLiteral("sc:");
const QString kShoutcastKeywordKind = QStringLiteral("scg:");

// "http://", "mms://" and "lastfm://" addresses hold it too.
bool isStreamAddress(const QString& text)
{
    // The marker may stand anywhere in the text, not only after a leading scheme, so a text that
    // merely contains an address counts as one too.
    return text.contains(QLatin1String("://"));
}

} // namespace

// Meant to run once: a second call would connect every signal again, and each slot would then run
// twice per signal.
void Saffrel::connectMenuAndSearchSignals()
{
    connect(&m_radioApi, &BrontalRadioAPI::signal_stationFound, this, &Saffrel::slot_stationFound);
    connect(&m_radioApi, &BrontalRadioAPI::signal_requestFinished, this, &Saffrel::slot_bnAPI_requestFinished);
    connect(&m_searchMenu, &QMenu::triggered, this, &Saffrel::slot_searchMenuTriggered);
    connect(&m_stationsApi, &StationsAPI::signal_statusText, this, &Saffrel::slot_searchStatusText);
    connect(action_SearchResults, &QAction::triggered, this, &Saffrel::slot_searchResultsPanel);
    connect(actionShow_browser_only_stations, &QAction::triggered, this, &Saffrel::slot_ShowBrowserOnlyStations);
    connect(actionShow_station_logos_in_search_results, &QAction::triggered, this,
            &Saffrel::slot_showStationLogosInSearchResults);
    // slot_randomStation has two overloads, so the one without arguments must be named. The other
    // one takes a menu action and reads its data.
    connect(actionPlay_random_station, &QAction::triggered, this, qOverload<>(&Saffrel::slot_randomStation));
    connect(actionSearch, &QAction::triggered, this, &Saffrel::slot_showSearch);
    connect(frameInfo, &InfoPanel::signal_mouseButtonLeft, this, &Saffrel::slot_infoPanelMouseLeftButton);
    connect(lblCoverArt, &LabelClick::signal_mouseButtonLeft, this, &Saffrel::slot_lblCoverArtMouseLeftButton);
    connect(lblTrack, &TickerLabel::signal_mouseButtonRight, this, &Saffrel::slot_infoPanelMouseRightButton);
    connectSearchPaneSignals();
}

// The address is connected as typed; the search takes the simplified text.
void Saffrel::searchOrConnect(const QString& text, const QString& prefix, bool allowUrl)
{
    if (text.isEmpty())
        return;
    // Trims the ends and joins inner runs of white space, so the same words typed with different
    // spacing make one search and one history entry.
    const QString simple = text.simplified();
    if (allowUrl && isStreamAddress(simple)) {
        connectStreamUrl(text, nullptr);
        return;
    }
    const int colon = simple.indexOf(QLatin1Char(':'));
    // Everything up to the first colon is dropped and the caller's prefix takes its place:
    // "g:jazz" with the prefix "genre:" searches for "genre:jazz". Later colons stay in the query.
    const QString query = colon >= 0 ? simple.mid(colon + 1) : simple;
    if (prefix == kArtistKind || simple.startsWith(QLatin1String("a:"))) {
        // The Music pane's artist search belongs to the track commands,
        // not built yet; the search is remembered all the same.
        addSearchHistory(query, kArtistKind);
        return;
    }
    showPane(TreeTabsFrame::SearchPane, false);
    if (prefix == kShoutcastKind || prefix == kShoutcastKeywordKind) {
        m_stationsApi.searchShoutcast(prefix + query, false);
        // Both Shoutcast kinds are remembered as "sc:", so a repeated keyword search runs with
        // that prefix, and the same words searched both ways make one entry.
        addSearchHistory(query, kShoutcastKind);
        return;
    }
    m_stationsApi.search(prefix + query, false);
    addSearchHistory(query, prefix);
}

// The history keeps the text and its kind apart, and the kind goes back in as the prefix. A null
// item does nothing.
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
    // An action that belongs to no history entry gives null and is ignored.
    if (SearchHistory* item = SearchHistory::findByAction(m_searchHistory, action))
        repeatSearch(item, true);
}

// Remembers a search once per pair of text and kind. A text with a bar is not stored, and a
// repeated search leaves its entry where it is. New entries go to the end, so the first one is the
// oldest, and the list is saved after each addition.
void Saffrel::addSearchHistory(const QString& text, const QString& kind)
{
    if (text.contains(QLatin1Char('|')))
        return;
    for (const QSharedPointer<SearchHistory>& item : qAsConst(m_searchHistory)) {
        if (item->text() == text && item->searchType() == kind)
            return;
    }
    QSharedPointer<SearchHistory> item;
    if (m_searchHistory.size() >= AppSettings::kMaxSearchHistory) {
        // The oldest entry is reused and keeps its date.
        item = m_searchHistory.takeFirst();
    } else {
        item = QSharedPointer<SearchHistory>::create();
        item->touch();
    }
    // A reused entry already has its action, which only gets a new text and keeps its place in the
    // menu. A new entry gets its action here.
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
    // The Ctrl key is read from the system at this moment: held down, it picks from the favourites
    // instead of asking the directory.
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
    requestRandomStation(QString(), QString());
}

void Saffrel::slot_randomStation(QAction* action)
{
    const QString choice = action ? action->data().toString() : QString();
    // An action without data, or no action at all, stands for the favourites.
    if (choice.isEmpty()) {
        playRandomStation(true);
        return;
    }
    QString country;
    getUserCountry(country, false);
    // The data holds either a genre or the user's country, and only this comparison tells them
    // apart. One of the two arguments therefore stays empty.
    if (choice == country)
        requestRandomStation(QString(), choice);
    else
        requestRandomStation(choice, QString());
}

// Empty arguments set no limit of their own, as when playRandomStation passes two. The answer
// arrives in slot_stationFound, the end of the request in slot_bnAPI_requestFinished, and
// whichever ends the wait first clears the flag and hides the cancel button.
void Saffrel::requestRandomStation(const QString& genre, const QString& country)
{
    // Set before the request is made, because both answering slots ignore their signals while it
    // is false.
    m_randomStationRequested = true;
    showCancelButton(true);
    setStreamStatus(nullptr, tr("Getting random station"), true);
    m_randomRequestId = m_radioApi.sqlTwoStationsLike(genre, country);
    // Id 0 is handled as a request that did not start. The end is then reported by hand: 0 equals
    // m_randomRequestId and error is false, so the failure text appears and the waiting state is
    // cleared.
    if (m_randomRequestId == 0)
        slot_bnAPI_requestFinished(0, false);
}

// The common path of the genre, tag, country and state searches. An empty text returns before the
// pane is shown, and nothing is added to the history. For example, searchGenre("jazz", true)
// searches for "g:jazz".
void Saffrel::searchPrefixed(const QString& text, const QString& prefix)
{
    if (text.isEmpty())
        return;
    showPane(TreeTabsFrame::SearchPane, false);
    m_stationsApi.search(prefix + text, false);
}

// The Shoutcast search starts before its pane shows.
void Saffrel::searchShoutcastGenre(const QString& genre)
{
    if (genre.isEmpty())
        return;
    m_stationsApi.searchShoutcast(QStringLiteral("genre:") + genre, false);
    showPane(TreeTabsFrame::SearchPane, true);
}

void Saffrel::searchGenre(const QString& genre, bool shortForm)
{
    searchPrefixed(genre, shortForm ? QStringLiteral("g:") : QStringLiteral("genre:"));
}

void Saffrel::searchTags(const QString& tags, bool shortForm)
{
    searchPrefixed(tags, shortForm ? QStringLiteral("t:") : QStringLiteral("tags:"));
}

void Saffrel::searchDirectory(const QString& text)
{
    searchPrefixed(text, QString());
}

void Saffrel::searchCountry(const QString& country, bool shortForm)
{
    searchPrefixed(country, shortForm ? QStringLiteral("c:") : QStringLiteral("country:"));
}

void Saffrel::searchCountryOnly(const QString& country)
{
    searchPrefixed(country, QStringLiteral("country:"));
}

// Passes the state as a filter field instead of a prefixed text, so its characters are not read as
// part of a search expression here.
void Saffrel::searchCountryStateRecord(const QString& state)
{
    if (state.isEmpty())
        return;
    StationFilter fields;
    fields.countryState = state;
    showPane(TreeTabsFrame::SearchPane, false);
    m_stationsApi.searchByCriteria(fields, false);
}

void Saffrel::searchCountryState(const QString& state, bool shortForm)
{
    // A text with a bar is passed on without a prefix; any other gets "s:" or "state:".
    if (state.contains(QLatin1Char('|')))
        searchPrefixed(state, QString());
    else
        searchPrefixed(state, shortForm ? QStringLiteral("s:") : QStringLiteral("state:"));
}

void Saffrel::searchText(const QString& text)
{
    searchPrefixed(text, QString());
}

void Saffrel::slot_stationFound(const BASS::Station* station)
{
    // Stations found while no random request is waiting are ignored.
    if (!m_randomStationRequested)
        return;
    if (!station || !station->IsValid())
        setStreamStatus(nullptr, tr("Failed to find random station"), false);
    else
        connectStationRecord(station, true, nullptr, false);
    // Ends the wait for a failed answer as well. If the end of the same request is signalled
    // later, slot_bnAPI_requestFinished returns at its first test and does not replace the status
    // with a failure.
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
    // Quiet only if all three hold: an error, a request that is still known, and its stopped mark.
    // A request that can no longer be found is reported as failed.
    if (!(error && request && request->isStopped()))
        setStreamStatus(nullptr, tr("Failed to find random station"), false);
    m_randomStationRequested = false;
    showCancelButton(false);
}

void Saffrel::slot_searchStatusText(const QString& text)
{
    showStatusMessage(text, kSearchStatusMs);
}

void Saffrel::slot_searchResultsPanel()
{
    showPane(TreeTabsFrame::SearchPane, false);
}

// The station lists show the change once they draw from these settings.
void Saffrel::slot_ShowBrowserOnlyStations()
{
    // The mark takes the value that the toggle returns, so it shows the setting and not the click.
    actionShow_browser_only_stations->setChecked(AppSettings::instance().ToggleShowBrowserOnlyStations());
}

void Saffrel::slot_showStationLogosInSearchResults()
{
    actionShow_station_logos_in_search_results->setChecked(AppSettings::instance().ToggleShowStationLogos());
    // Sent after the setting has changed, so receivers that read it get the new value.
    emit StationEvents::instance().logoSettingChanged();
}

void Saffrel::slot_searchAddFavorite(Preset* preset)
{
    addToFavorites(preset, false);
}

void Saffrel::slot_searchRemoveFavorite(Preset* preset)
{
    removeFromFavorites(preset);
}

// ---- the search dialog ----

void Saffrel::slot_showSearch()
{
    runSearchDialog(QString());
}

// The dialog works on the window's own history list. An accepted dialog leads to exactly one
// outcome, tested in this order: clear the history, connect an address, or search. A cleared
// history therefore starts no search, even if a text was entered.
void Saffrel::runSearchDialog(const QString& text)
{
    SearchDlg dialog(&m_searchHistory, this);
    dialog.setSearchText(text);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.isHistoryCleared()) {
        // The history menu's entries go with the searches they repeat.
        for (const QSharedPointer<SearchHistory>& item : qAsConst(m_searchHistory))
            delete item->action();
        // The entries still point to the deleted actions, so the list is emptied at once, before
        // anything can look them up.
        m_searchHistory.clear();
        AppSettings::instance().ClearSearchHistory();
    } else if (!dialog.url().isEmpty()) {
        connectStreamUrl(dialog.url(), nullptr);
    } else {
        // Addresses are allowed here, so one typed as the search text is connected as well.
        searchOrConnect(dialog.searchText(), dialog.searchPrefix(), true);
    }
}
