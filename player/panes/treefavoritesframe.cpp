/*
 * Holds the list page and the logo page in one stack and keeps them in step. The list page is made
 * at once; the logo page comes from logoPage(), on the first switch to it or in the constructor if
 * the setting names it. A switch makes the stack report its new page, and that slot fills the logo
 * view the first time and afterwards just brings its play counts up to date. m_loadedPages
 * remembers which page has been filled, by its index in the stack.
 */
#include "player/panes/treefavoritesframe.h"

#include "player/music/appwindow.h"
#include "player/panes/favoritestabwidget.h"
#include "player/panes/stationpanel.h"
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoriteslistframe.h"
#include "player/panes/treefavoriteslogoframe.h"
#include "player/panes/treefavoritesview.h"
#include "player/storage/appsettings.h"
#include "player/storage/favoritestations.h"
#include "player/storage/preset.h"

#include <QEvent>
#include <QIcon>
#include <QPushButton>

namespace {

// These are positions in the stack. They hold because the constructor adds the list page first and
// logoPage() appends the other one after it.
const int kListPage = 0;
const int kLogoPage = 1;

// The tip names the view the button leads to, not the one it sits on: the list page shows "Logo
// View - Ctrl+Q".
QString nextViewTip(const QString& view)
{
    return QStringLiteral("%1 - %2").arg(view, QStringLiteral("Ctrl+Q"));
}

} // namespace

TreeFavoritesFrame::TreeFavoritesFrame(QWidget* parent)
    : TreeStationFrame(parent)
    , m_pages(new FavoritesTabWidget(this))
    , m_listPage(new TreeFavoritesListFrame(m_pages))
{
    setObjectName(QStringLiteral("TreeFavoritesFrame"));
    setHeaderText(tr("Favorites"));
    setCenterWidget(m_pages);

    m_listPage->initPane();
    connect(m_listPage, &TreeStationsFrame::signal_timerSelChanged, this, &TreeFavoritesFrame::slot_selChanged);
    connectPage(m_listPage);
    m_listPage->setNextViewButton(QIcon(QStringLiteral(":/Saffrel/Resources/Database.ico")), QString(),
                                  nextViewTip(tr("Logo View")));
    m_pages->addWidget(m_listPage);
    // The logo page may be built here, after the list page has taken index 0. The stack's signal
    // is connected further down, so choosing the start page does not fill the logo view; refresh
    // does that.
    if (AppSettings::instance().GetFavsView() == kLogoPage)
        m_pages->setCurrentWidget(logoPage());
    connect(m_pages, &QStackedWidget::currentChanged, this, &TreeFavoritesFrame::slot_tabWidgetCurrentChanged);
}

void TreeFavoritesFrame::connectPage(TreeBaseFavoritesFrame* page)
{
    connect(page, &TreeBaseFavoritesFrame::signal_searchHistorySaved, this,
            &TreeFavoritesFrame::slot_searchHistorySaved);
    connect(page, &TreeBaseFavoritesFrame::signal_nextView, this, &TreeFavoritesFrame::slot_nextView);
}

// Builds the page on the first call and returns the same one later. Code that merely updates a
// view should go through builtLogoView, as a call here creates the page.
TreeFavoritesLogoFrame* TreeFavoritesFrame::logoPage()
{
    if (m_logoPage)
        return m_logoPage;
    m_logoPage = new TreeFavoritesLogoFrame(m_pages);
    connectPage(m_logoPage);
    m_logoPage->setNextViewButton(QIcon(QStringLiteral(":/Saffrel/Resources/Tree.ico")), QString(),
                                  nextViewTip(tr("List View")));
    m_pages->addWidget(m_logoPage);
    // Sent once, after the page is wired and in the stack, so a receiver gets a view that is ready
    // to use.
    emit signal_logoViewMade(m_logoPage->logoView());
    return m_logoPage;
}

// Lets updates pass over a page that does not exist yet; such a page is filled from the store when
// it is first shown.
TreeFavoritesView* TreeFavoritesFrame::builtLogoView() const
{
    return m_logoPage ? m_logoPage->logoView() : nullptr;
}

FavoriteStations* TreeFavoritesFrame::favoritesStore()
{
    AppWindow* window = AppWindow::instance();
    return window ? window->favoriteStationsStore() : nullptr;
}

// The list goes first: when it reads the stores it also loads an empty favourites store, which the
// logo view then takes its stations from. The logo view is forced, because the plain path would
// just refresh its play counts.
void TreeFavoritesFrame::refresh(bool cached)
{
    favoritesList()->reload(cached);
    m_loadedPages[kListPage] = true;
    if (m_pages->currentIndex() == kLogoPage)
        reloadLogoView(favoritesStore(), true);
}

TreeFavorites* TreeFavoritesFrame::favoritesList() const
{
    return m_listPage->favoritesList();
}

// Asking for the view builds the page if needed, so the result is not null.
TreeFavoritesView* TreeFavoritesFrame::logoView()
{
    return logoPage()->logoView();
}

void TreeFavoritesFrame::reloadLogoView(FavoriteStations* store, bool force)
{
    TreeFavoritesView* view = builtLogoView();
    if (!view)
        return;
    // On a return to a filled page the stations stay as they are. Plays made meanwhile change the
    // counts alone, and updating those badges is far cheaper than filling the page again. A page
    // without an entry in m_loadedPages counts as not filled.
    if (!force && m_loadedPages.value(kLogoPage)) {
        view->refreshPlayCounts();
        view->setFocus();
        return;
    }
    AppWindow* window = AppWindow::instance();
    if (window)
        window->showStatusMessage(tr("Loading ") + tr("favorites") + QStringLiteral("..."), 0);
    if (store) {
        FavoriteStations::PresetList stations;
        store->sortedByPlayCount(stations, false);
        view->setStations(stations);
    }
    m_loadedPages[kLogoPage] = true;
    if (window)
        window->showStatusText();
    view->setFocus();
}

void TreeFavoritesFrame::showStationPanel(bool show)
{
    m_listPage->showStationPanel(show);
}

void TreeFavoritesFrame::showStationInPanel(Preset* preset)
{
    m_listPage->showStationOnPanel(preset);
}

void TreeFavoritesFrame::refreshFolderMenus()
{
    m_listPage->refreshFolderMenu();
    if (m_logoPage)
        m_logoPage->refreshFolderMenu();
}

void TreeFavoritesFrame::addStationToLogoView(Preset* preset)
{
    if (TreeFavoritesView* view = builtLogoView())
        view->updateStation(*preset, true);
}

void TreeFavoritesFrame::removeStationFromLogoView(Preset* preset)
{
    if (TreeFavoritesView* view = builtLogoView())
        view->removeStation(preset->stationId(), true);
}

void TreeFavoritesFrame::updateStationLogoInView(const QString& stationId, bool reload)
{
    if (TreeFavoritesView* view = builtLogoView())
        view->updateStationLogo(stationId, reload);
}

void TreeFavoritesFrame::switchView()
{
    // No button is involved, and slot_nextView does not look at that argument.
    slot_nextView(nullptr, true);
}

// With next false nothing moves and the current index is returned. With next true the pages
// alternate: from 0 the logo page is built if needed and 1 is returned, from 1 the answer is 0.
// The logo view is filled inside setCurrentWidget, through the stack's signal.
int TreeFavoritesFrame::slot_nextView(QPushButton*, bool next)
{
    if (next && m_pages->currentIndex() == kListPage)
        m_pages->setCurrentWidget(logoPage());
    else if (next)
        m_pages->setCurrentWidget(m_listPage);
    return m_pages->currentIndex();
}

void TreeFavoritesFrame::slot_tabWidgetCurrentChanged(int index)
{
    // The list page needs nothing on a switch, since refresh fills it.
    if (index == kLogoPage)
        reloadLogoView(favoritesStore(), false);
}

// The page that saved the history already has it, so the other one reads it again. An unbuilt logo
// page is passed over.
void TreeFavoritesFrame::slot_searchHistorySaved(TreeBaseFrame* frame)
{
    if (frame == m_listPage && m_logoPage)
        m_logoPage->reloadSavedFilters();
    else if (frame == m_logoPage)
        m_listPage->reloadSavedFilters();
}

// The list page has loaded the logo and shown the station by now.
void TreeFavoritesFrame::slot_selChanged(Preset* preset)
{
    StationPanel* panel = m_listPage->stationPanel();
    // Without a panel or a right-hand widget there is nowhere to show the answer, so no request is
    // made.
    if (!panel || !m_listPage->rightWidget())
        return;
    panel->requestOnNow(preset);
}

// The frame passes the focus on to the page in front, so that keys reach the list or the logo
// view.
void TreeFavoritesFrame::focusInEvent(QFocusEvent*)
{
    if (QWidget* page = m_pages->currentWidget())
        page->setFocus();
}

void TreeFavoritesFrame::changeEvent(QEvent* event)
{
    TreeStationFrame::changeEvent(event);
    // font() already returns the new font when this event arrives, so it can be handed on to the
    // stack.
    if (event->type() == QEvent::FontChange)
        m_pages->setFont(font());
}
