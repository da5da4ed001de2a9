// The HTML station list's sort and filter menus, its page menu and the
// tool tips of station names.
#include "player/panes/treestationview.h"

#include "bassqt/station.h"
#include "player/dialogs/filterdlg.h"
#include "player/music/appwindow.h"
#include "player/services/busycursor.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetcache.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QWebFrame>
#include <QWebHitTestResult>
#include <QWebPage>

namespace {

// In milliseconds, the wait between a link being hovered and the check in slot_showToolTip.
const int kToolTipDelayMs = 1000;
const QString kToolTipSuffix = QStringLiteral("_tt");

using SharedFilterValues = QMap<QString, TreeStationView::FilterRecordPtr>;

// The value records every station view offers, by filter id. Their actions
// belong to the application, so a view made after the first one has gone
// still finds live actions.
SharedFilterValues& sharedFilterValues(int filterId)
{
    // The array is built on the first call and shared by all views. filterId is used as the index
    // unchecked, so it must lie between 0 and kFilterIds - 1.
    static SharedFilterValues maps[TreeStationView::kFilterIds];
    return maps[filterId];
}

QIcon filterValueIcon(FilterId filterId, const QString& value)
{
    switch (filterId) {
    case FilterId::Country:
        return QIcon(AppSettings::instance().flagPath(value, true));
    case FilterId::GenreAndTags:
        return QIcon(QStringLiteral(":/Saffrel/Resources/Track.png"));
    case FilterId::StreamType:
        return Preset::streamTypeIcon(BASS::Station::StreamTypeFromString(value));
    default:
        return QIcon();
    }
}

} // namespace

// ---- sorting -------------------------------------------------------------------------

QMenu* TreeStationView::sortMenu()
{
    // Built on first use and then kept. The view is the parent, so the menu lives as long as the
    // view does.
    if (!m_sortMenu) {
        m_sortMenu = new QMenu(tr("Sort by"), this);
        m_sortMenu->addActions(sortActions());
        QT_EXT::setMenuAccelerators(m_sortMenu->actions(), false);
        connect(m_sortMenu, &QMenu::triggered, this, &TreeStationView::slot_SortMenu);
    }
    return m_sortMenu;
}

// Opens no menu. sortId is decimal text like the number headerCellHtml puts into a sort link, and
// it is applied at once. Text that is no number becomes 0.
void TreeStationView::showSortMenu(const QString& sortId)
{
    applySort(SortId(sortId.toInt()));
}

void TreeStationView::sortActionTriggered(QAction* action)
{
    if (action && !action->data().isNull())
        applySort(SortId(action->data().toInt()));
}

// The logo column only shows or hides the logos.
void TreeStationView::applySort(SortId sortId)
{
    // This must run before m_sortColumn changes, because it compares the click with the old
    // column. With column 2 in order 1, another click on 2 gives order 2 and a third gives 1
    // again. A click on a different column starts at 1.
    m_sortOrder = int(sortId) == m_sortColumn && m_sortOrder == 1 ? 2 : 1;
    if (sortId != SortId::Logo)
        m_sortColumn = int(sortId);
    AppSettings::instance().SetStationSortInfo(objectName(), m_sortColumn, m_sortOrder);
    if (sortId == SortId::Logo)
        m_showStationLogos = !m_showStationLogos;
    else
        sortStations();
    updateSortMenu();
    reloadPage();
}

// ---- filters -------------------------------------------------------------------------

void TreeStationView::buildFilterMenus()
{
    // The values are collected only when a menu needs them. showPage resets the flag, so the first
    // menu opened after a page is rebuilt counts again.
    if (filterMenus().isEmpty() || m_filterValuesCollected)
        return;
    BusyCursor busy;
    // Cleared ahead of the loop, because countFilterValue adds to whatever counts m_filterValues
    // already holds.
    clearFilterValues(true);
    for (const PresetPtr& station : qAsConst(*m_currentList))
        collectFilterValues(*station);
    m_filterValuesCollected = true;
}

void TreeStationView::collectFilterValues(const Preset& station)
{
    addNameFilter();
    countFilterValue(FilterId::Country, station.country(), station.country());
    // The state is the value filtered by, while countryText is the label the user reads. For
    // countries, genres and stream types both are the same text.
    if (!station.countryState().isEmpty())
        countFilterValue(FilterId::State, station.countryState(), station.countryText());
    const QString genre = station.firstGenre();
    countFilterValue(FilterId::GenreAndTags, genre, genre);
    const QString streamType = station.currentStreamType();
    countFilterValue(FilterId::StreamType, streamType, streamType);
    for (int level = 0; level < 3; ++level)
        addBitrateFilter(level);
    addTrackInfoFilter(false);
    addTrackInfoFilter(true);
}

// Empty values make no entry.
void TreeStationView::countFilterValue(FilterId filterId, const QString& value, const QString& label)
{
    if (value.isEmpty())
        return;
    // A value already met in this collection only raises its count. Three stations from one
    // country make one record: addFilterValue starts it at 1 and the next two calls take it to 3.
    if (const FilterRecordPtr record = m_filterValues[int(filterId)].value(value))
        ++record->count;
    else
        addFilterValue(nullptr, int(filterId), label, value);
}

// Returns the new action, or null when the value already had a record. An existing record keeps
// its action and first label, and its action is not added to the menu here.
QAction* TreeStationView::addFilterValue(QMenu* menu, int filterId, const QString& label, const QString& value)
{
    // The reference points into the shared map, and the lookup inserts a null record for an
    // unknown value. Assigning to it below is what stores the new record for the other views.
    FilterRecordPtr& record = sharedFilterValues(filterId)[value];
    QAction* made = nullptr;
    if (!record) {
        made = new QAction(filterValueIcon(FilterId(filterId), value), label, QCoreApplication::instance());
        made->setCheckable(true);
        record = FilterRecordPtr::create();
        record->action = made;
        record->value = value;
        record->label = label;
        record->filterId = filterId;
        // Ties the record to its action, since runFilterDialog and filterActionTriggered receive
        // only actions and go back to the record through filterRecordOf.
        setFilterRecord(made, record);
        if (menu)
            menu->addAction(made);
    }
    // The shared record may still hold a count from an earlier collection, so it starts again at 1
    // for the station being counted.
    record->count = 1;
    if (!menu)
        m_filterValues[filterId].insert(value, record);
    return made;
}

// Shows one filter's choices at the mouse pointer or in a dialog. filterId is the filter's number
// as decimal text. An id without a menu ends the call before any values are collected.
void TreeStationView::showFilterMenu(const QString& filterId)
{
    const FilterId id = FilterId(filterId.toInt());
    QMenu* subMenu = filterMenu(int(id));
    if (!subMenu)
        return;
    buildFilterMenus();
    // Clearing a QMenu deletes the actions it owns, such as the separator below. The value actions
    // belong to the application, so they survive and can be added again.
    subMenu->clear();
    fillFilterMenu(int(id), subMenu);
    if (id == FilterId::Country && !m_filterValues[int(FilterId::State)].isEmpty()) {
        subMenu->addSeparator();
        fillFilterMenu(int(FilterId::State), subMenu);
    }
    // Countries and genres go through the dialog, where several values can be checked together.
    // The first page is loaded only if the filter was really applied.
    if (id == FilterId::Country || id == FilterId::GenreAndTags) {
        if (runFilterDialog(subMenu))
            slot_loadFirstPageNoSort();
        return;
    }
    // Connected only while the menu is open, as exec returns after the choice has been signalled.
    // Without the disconnect, the second opening would run the slot twice for one click.
    connect(subMenu, &QMenu::triggered, this, &TreeStationView::slot_FilterSubMenu);
    subMenu->exec(QCursor::pos());
    disconnect(subMenu, &QMenu::triggered, this, &TreeStationView::slot_FilterSubMenu);
}

// Returns true only when the dialog was accepted and filterStations took the records. In the other
// cases the remembered actions stay as they were.
bool TreeStationView::runFilterDialog(QMenu* subMenu)
{
    FilterDlg dialog(this);
    dialog.setActions(subMenu);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QList<QAction*> checked;
    dialog.checkedActions(checked);
    FilterRecords records;
    for (QAction* action : qAsConst(checked)) {
        if (const FilterRecord* record = filterRecordOf(action))
            records << *record;
    }
    if (!filterStations(records))
        return false;
    for (QAction* action : qAsConst(checked))
        action->setChecked(true);
    // Replaces the remembered actions, because the dialog delivers the whole selection.
    // filterActionTriggered appends instead, since a menu click brings a single action.
    m_checkedFilterActions = checked;
    return true;
}

// Refills the submenu of an action just before use. The action's data must hold the filter id as a
// number. An action without a submenu only causes the values to be collected.
void TreeStationView::prepareFilterAction(QAction* action)
{
    buildFilterMenus();
    if (QMenu* subMenu = action->menu()) {
        subMenu->clear();
        fillFilterMenu(action->data().toInt(), subMenu);
    }
}

void TreeStationView::filterActionTriggered(QAction* action)
{
    const FilterRecord* record = filterRecordOf(action);
    if (!record)
        return;
    // This entry stands for a command and not for a station value, so it returns before it could
    // be remembered as a checked filter.
    if (record->filterId == int(FilterId::ClearValues)) {
        clearFilterValues(true);
        return;
    }
    m_checkedFilterActions.append(action);
    applyFilter(record->value, record->filterId);
}

// ---- page menu -----------------------------------------------------------------------

void TreeStationView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!page() || !page()->mainFrame())
        return;
    // With text selected, the base class shows its own menu, even if the pointer is over a station
    // link.
    if (!selectedText().isEmpty()) {
        WebBrowserPage::contextMenuEvent(event);
        return;
    }
    // A station's play or menu link opens the station's menu.
    const QString link = page()->mainFrame()->hitTestContent(event->pos()).linkUrl().toString(QUrl::FullyEncoded);
    QString command;
    QString argument;
    parseCommandUrl(link, &command, &argument);
    const LinkCommand linked = linkCommandOf(command);
    if (linked == LinkCommand::StationMenu || linked == LinkCommand::Play) {
        // linkClicked needs a flag to write to, but no navigation follows here, so its value is
        // not read. The argument of a play link is passed on unchanged under the menu command.
        bool accept = true;
        linkClicked(QUrl(commandLink(LinkCommand::StationMenu, argument)), &accept);
        return;
    }
    showPageMenu(event->modifiers());
}

// Ctrl brings the import menu alone and wins if Shift is held too. Shift puts the two update
// entries above the sort menu.
void TreeStationView::showPageMenu(Qt::KeyboardModifiers modifiers)
{
    QMenu menu(this);
    if (modifiers.testFlag(Qt::ControlModifier)) {
        const QAction* import = menu.addAction(tr("Import Stations"));
        if (menu.exec(QCursor::pos()) == import)
            importShownStations();
        return;
    }
    QAction* updateIds = nullptr;
    QAction* updateOnNow = nullptr;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        updateIds = menu.addAction(QStringLiteral("Update IDs"));
        menu.addSeparator();
        updateOnNow = menu.addAction(QStringLiteral("Update playing now"));
        menu.addSeparator();
    }
    // addMenu does not take ownership, so the sort menu outlives this local menu. A sort choice is
    // handled by the signal connected in sortMenu and is ignored below.
    menu.addMenu(sortMenu());
    const QAction* chosen = menu.exec(QCursor::pos());
    // The null test has to come first. Without Shift both update pointers are null, and a menu
    // closed without a choice would otherwise match them.
    if (!chosen || (chosen != updateIds && chosen != updateOnNow))
        return;
    // While a batch is queued, either update entry cancels it and starts nothing new.
    if (isBatchQueued()) {
        m_batchQueue.clear();
        QT_EXT::showInformation(tr("Canceled"));
    } else if (chosen == updateIds) {
        startIdUpdate();
    } else {
        startOnNowUpdate();
    }
}

void TreeStationView::importShownStations()
{
    AppWindow* window = AppWindow::instance();
    if (m_currentList->isEmpty()) {
        QT_EXT::showInformation(tr("Nothing found"));
        return;
    }
    if (window)
        window->importStationList(*m_currentList, true);
}

void TreeStationView::dragEnterEvent(QDragEnterEvent* event)
{
    // Refusing the enter event also keeps the later move and drop events of that drag away from
    // the view.
    event->setAccepted(false);
}

// ---- tool tips -----------------------------------------------------------------------

// Hovered links come here too; the view shows none of these texts.
void TreeStationView::showStatusMessage(const QString& text)
{
    // The suffix must follow at least one character, so both -1 for not found and 0 for text that
    // starts with it are turned away.
    if (text.indexOf(kToolTipSuffix) <= 0)
        return;
    m_toolTipLink = text;
    QTimer::singleShot(kToolTipDelayMs, this, &TreeStationView::slot_showToolTip);
}

// Encodes the link fully, so that it can be compared character by character with the remembered
// text. The page must exist.
QString TreeStationView::hoveredLink() const
{
    return page()->mainFrame()->hitTestContent(mapFromGlobal(QCursor::pos())).linkUrl().toString(QUrl::FullyEncoded);
}

void TreeStationView::slot_showToolTip()
{
    // The pointer may have moved on during the delay. The tip appears only if the link under it is
    // still the last one remembered.
    if (m_toolTipLink.isEmpty() || hoveredLink() != m_toolTipLink)
        return;
    QString command;
    QString argument;
    parseCommandUrl(m_toolTipLink, &command, &argument);
    // Cuts the suffix to get the key for m_idMap, so 12_tt becomes 12. An argument without the
    // suffix is chopped by 0 and stays whole.
    argument.chop(argument.endsWith(kToolTipSuffix) ? kToolTipSuffix.size() : 0);
    const PresetPtr listed = m_idMap.value(argument);
    if (!listed)
        return;
    // The cached preset is preferred for the text, and the listed one serves when the cache has
    // none. A station missing from the list gets no tip in either case.
    const PresetPtr cached = PresetCache::find(argument);
    QToolTip::showText(QCursor::pos(), (cached ? cached : listed)->toolTipHtml(true), this);
}
