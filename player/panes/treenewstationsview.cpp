/*
 * Adds the date a station was added to the base list as a sort order, a column and a page title,
 * and fills the list from the directory. Both load methods end in startRequest, which clears the
 * way, sends the request and keeps its id. Sorting by date is handled here from the menu action to
 * the redrawn page; every other sort is left to the base class.
 */
#include "player/panes/treenewstationsview.h"

#include "player/services/brontalradioapi.h"

#include <QAction>

#include <algorithm>

namespace {

// The sort orders of the base view.
const int kOldestFirst = 1;
const int kNewestFirst = 2;

} // namespace

TreeNewStationsView::TreeNewStationsView(QWidget* parent)
    : TreeStationView(parent)
    , m_dateAddedTitle(tr("Date Added"))
{
    setSortInfo(SortId::DateAdded, kNewestFirst);
    auto* action = new QAction(m_dateAddedTitle, this);
    action->setData(int(SortId::DateAdded));
    // The action must be in the list before updateSortMenu runs. Its data is the sort id by which
    // sortActionTriggered recognises it.
    sortActions().append(action);
    updateSortMenu();
}

void TreeNewStationsView::sortStations()
{
    if (sortColumn() != int(SortId::DateAdded)) {
        TreeStationView::sortStations();
        return;
    }
    // Any order other than oldest first counts as newest first.
    const bool newestFirst = sortOrder() != kOldestFirst;
    PresetList& list = stations();
    // Stations with equal dates keep their relative order, since neither comparison holds for
    // them. Days 3, 1, 2 become 3, 2, 1 with newest first.
    std::stable_sort(list.begin(), list.end(), [newestFirst](const PresetPtr& a, const PresetPtr& b) {
        return newestFirst ? b->dateAdded() < a->dateAdded() : a->dateAdded() < b->dateAdded();
    });
}

// The base view would store the date's sort under the view's empty name.
void TreeNewStationsView::sortActionTriggered(QAction* action)
{
    if (action && action->data().toInt() == int(SortId::DateAdded))
        slot_SortByDateAdded();
    else
        TreeStationView::sortActionTriggered(action);
}

void TreeNewStationsView::slot_SortByDateAdded()
{
    // Only a repeated choice of the date flips the order; coming from another column starts with
    // oldest first. As the view starts with newest first, the first choice gives oldest first and
    // the second newest first again.
    const bool flip = sortColumn() == int(SortId::DateAdded);
    const int order = flip && sortOrder() == kOldestFirst ? kNewestFirst : kOldestFirst;
    setSortInfo(SortId::DateAdded, order);
    // The order must be set before sorting, which reads it back, and the list sorted before the
    // page is drawn from it.
    sortStations();
    updateSortMenu();
    reloadPage();
}

QString TreeNewStationsView::pageRangeTitle(const PresetPtr& first, const PresetPtr& last)
{
    // Both stations are dereferenced, so the caller must pass the first and last of a page that
    // has at least one.
    return first->dateAddedText(false) + QStringLiteral(" - ") + last->dateAddedText(false);
}

// Without a sort id the header cell carries no sort link.
void TreeNewStationsView::extraHeaderCells(QString& html)
{
    headerCellHtml(html, m_dateAddedTitle, SortId::None, FilterId::None);
}

QString TreeNewStationsView::extraColumnText(const Preset& station) const
{
    return station.dateAddedText(false);
}

void TreeNewStationsView::extraColumnsHtml(const Preset& station, QString* columns, int* colSpan)
{
    *columns = QStringLiteral("<td>") + htmlText(extraColumnText(station)) + QStringLiteral("</td>");
    // Counts the one cell written above; a further column here would need another step, and a
    // header cell in extraHeaderCells.
    ++*colSpan;
}

void TreeNewStationsView::loadNewStations(int days)
{
    requestNewStations(true, days);
}

void TreeNewStationsView::requestNewStations(bool, int days)
{
    startRequest([days](BrontalRadioAPI* client) { return client->getNewStations(true, days); });
}

void TreeNewStationsView::loadLocalStations(const QString& englishCountry)
{
    // Capturing by reference works because startRequest calls the function before it returns and
    // does not keep it.
    startRequest([&englishCountry](BrontalRadioAPI* client) { return client->sqlNewStations(englishCountry); });
}

void TreeNewStationsView::startRequest(const std::function<int(BrontalRadioAPI*)>& request)
{
    BrontalRadioAPI* client = directoryClient();
    // A running request is stopped before the list is reloaded, so that its stations do not mix
    // with those of the next one.
    if (client->isBusy())
        client->stopAllRequests();
    reload();
    m_requestId = request(client);
    // An id of 0 means that no request was started; the stations are then not switched to shown.
    if (m_requestId != 0)
        setStationsShown(true);
}
