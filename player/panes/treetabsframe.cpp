/*
 * Builds a three-part window, with a list of panes, the tabbed pages and a library side by side,
 * and keeps list and tabs in step. Panes are made from a table keyed by type number, either ahead
 * of time, one per turn of the event loop, or in one go by openPanes, which also fills the list.
 * Two maps link type and page in both directions, while tab positions are read from the page
 * widget. Types the user has hidden are kept in the settings and passed over when panes are made.
 */
#include "player/panes/treetabsframe.h"

#include "player/dialogs/apptabwidget.h"
#include "player/music/programtasks.h"
#include "player/panes/trackhistoryframe.h"
#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treeartisttracksframe.h"
#include "player/panes/treebase.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treebrowserframe.h"
#include "player/panes/treedownloads.h"
#include "player/panes/treefavorites.h"
#include "player/panes/treefavoritesframe.h"
#include "player/panes/treefavoritesview.h"
#include "player/panes/treefeaturedframe.h"
#include "player/panes/treefeaturedview.h"
#include "player/panes/treehelpframe.h"
#include "player/panes/treelastfm.h"
#include "player/panes/treequicksearchframe.h"
#include "player/panes/treelibrary.h"
#include "player/panes/treelisttabs.h"
#include "player/panes/treelisttabsframe.h"
#include "player/panes/treenewstationsframe.h"
#include "player/panes/treenewstationsview.h"
#include "player/panes/treerecentframe.h"
#include "player/panes/treerecordingsframe.h"
#include "player/panes/treeschedulesframe.h"
#include "player/panes/treesearchbrowserframe.h"
#include "player/panes/treewishlistframe.h"
#include "player/playback/schedulelist.h"
#include "player/storage/appsettings.h"
#include "player/storage/colorinfo.h"
#include "player/storage/logcategories.h"
#include "player/storage/schedule.h"
#include "player/storage/stationevents.h"
#include "player/storage/stationlistcolors.h"
#include "player/storage/stylesheets.h"

#include "qtextlib/widgethelpers.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QTimer>

// One row of the table in paneKind. The texts are untranslated source strings that openPane passes
// through tr(); a null tool tip stands for the one built by trackHistoryToolTip.
struct TreeTabsFrame::PaneKind
{
    int typeId;
    const char* title;
    const char* icon;
    const char* toolTip;
    // A member function that makes the pane's widget; openPane calls it on this frame and adds the
    // result to the pages.
    PaneCreator create;
};

namespace {

const int kTabsDarkTheme = 2;
// Widths in the order in which the constructor creates the splitter's children: pane list, pages,
// library.
const QList<int> kTabsSplitterSizes{140, 500, 100};

// Pictures smaller than the list's icon size are centred on a canvas of
// that size, so that every title starts at the same place.
QIcon iconFilling(const QIcon& icon, const QSize& size)
{
    // pixmap() may return a smaller picture than asked for but does not enlarge it. A 16 by 16
    // picture on a 20 by 20 canvas is drawn at 2, 2.
    const QPixmap picture = icon.pixmap(size);
    QPixmap canvas(size);
    // A new pixmap has undefined content, so without this the border around a small picture could
    // show anything.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawPixmap((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2, picture);
    // Painting has to end before the canvas is copied into the icon.
    painter.end();
    return QIcon(canvas);
}

// An invalid colour gives no declaration.
QString declaration(const char* property, const QColor& color)
{
    // Red as "color" gives "color: #ff0000; ". The closing semicolon and space let several
    // declarations be joined directly.
    return color.isValid() ? QStringLiteral("%1: %2; ").arg(QLatin1String(property), color.name()) : QString();
}

QString colorDeclarations(const ColorInfo& colors)
{
    return declaration("background-color", colors.background) + declaration("color", colors.foreground);
}

// Scoped to the list, so that the panes around it keep their own look.
QString stationListSheet(const QString& name, const ColorInfo& list, const ColorInfo& alternate,
                         const ColorInfo& header)
{
    // The object name is the selector, so the list must already carry it when the sheet is set.
    // The five texts go in at one pass, and %1 is used in each rule.
    return QStringLiteral("QTreeView#%1 { %2%3} QTreeView#%1::item:alternate { %4} "
                          "QTreeView#%1 QHeaderView::section { %5}")
        .arg(name, colorDeclarations(list), declaration("alternate-background-color", alternate.background),
             colorDeclarations(alternate), colorDeclarations(header));
}

// Reads the setting when called; with a limit of 50 it gives "The last 50 songs that were played".
// The tab keeps the text it got when its pane was opened.
QString trackHistoryToolTip()
{
    return TreeTabsFrame::tr("The last") + QLatin1Char(' ')
           + QString::number(AppSettings::instance().GetMaxTrackHistory()) + QLatin1Char(' ')
           + TreeTabsFrame::tr("songs that were played");
}

// An empty or unreadable entry counts as type 0, which has no pane.
QList<int> parseDisallowed(const QString& setting)
{
    QList<int> types;
    // Splitting an empty string would give one empty part, and so a type 0 in the list; an empty
    // setting has to mean that nothing is hidden.
    if (setting.isEmpty())
        return types;
    for (const QString& part : setting.split(QLatin1Char(',')))
        types.append(part.toInt());
    return types;
}

// The reverse of parseDisallowed: types 3 and 7 become "3,7", and an empty list becomes the empty
// string that reads back as an empty list.
QString joinDisallowed(const QList<int>& types)
{
    QStringList parts;
    for (int type : types)
        parts << QString::number(type);
    return parts.join(QLatin1Char(','));
}

} // namespace

// Finds the table entry for a type number. The table is static, so the pointer stays valid after
// the call. Null means that openPane has nothing to make for this number, which lets callers run
// through the whole range up to kLastPaneType without knowing the gaps.
const TreeTabsFrame::PaneKind* TreeTabsFrame::paneKind(int typeId)
{
    // The Track History tool tip is made from the setting it names.
    static const PaneKind kinds[] = {
        {FavoritesPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Favorites"), "Favorites.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Current favorites"), &TreeTabsFrame::createFavoritesPane},
        {SearchPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Search"), "search.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Search for radio stations by country, genre or network"),
         &TreeTabsFrame::createSearchPane},
        {NewStationsPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "New Stations"), "new_stations.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "New stations recently added to the online radio directory"),
         &TreeTabsFrame::createNewStationsPane},
        {FeaturedPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Featured Stations"), "Genre.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "A selection of featured radio stations from around the world"),
         &TreeTabsFrame::createFeaturedPane},
        {RecentPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Recently Played"), "Back.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Stations recently played"), &TreeTabsFrame::createRecentPane},
        {TrackHistoryPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Track History"), "Track_History.png", nullptr,
         &TreeTabsFrame::createTrackHistoryPane},
        {CurrentlyPlayingPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Currently Playing"), "Information.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Track information"), &TreeTabsFrame::createCurrentlyPlayingPane},
        {WebsitesPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Websites"), "Websites.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Track information websites"),
         &TreeTabsFrame::createWebsitesPane},
        {MusicPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Music"), "Track.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Search for tracks by artist or tag"),
         &TreeTabsFrame::createMusicPane},
        {PlaylistPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Playlist"), "Playlist.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Current playlist"), &TreeTabsFrame::createPlaylistPane},
        {BookmarksPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Bookmarks"), "Bookmark_Black.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Bookmarks of songs"), &TreeTabsFrame::createBookmarksPane},
        {RecordingsPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Recordings"), "Recordings.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Audio recordings"), &TreeTabsFrame::createRecordingsPane},
        {DownloadsPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Downloads"), "Video.ico",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Video downloads"), &TreeTabsFrame::createDownloadsPane},
        {SchedulesPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Schedules"), "recent.ico",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Scheduled recordings"), &TreeTabsFrame::createSchedulesPane},
        {LastFMPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Last.fm"), "lastfm.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Last.fm stations"), &TreeTabsFrame::createLastFMPane},
        {KeyboardPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Keyboard"), "keyboard.png",
         QT_TRANSLATE_NOOP("TreeTabsFrame", "Keyboard"), &TreeTabsFrame::createKeyboardPane},
    };
    for (const PaneKind& kind : kinds) {
        if (kind.typeId == typeId)
            return &kind;
    }
    return nullptr;
}

// Sets up the three parts and their connections but makes no panes; these come with preparePanes
// or openPanes. The splitter shows its children in the order they are created here.
TreeTabsFrame::TreeTabsFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
{
    setObjectName(QStringLiteral("TreeTabsFrame"));
    createSplitter(QStringLiteral("TreeTabsFrameSplitter"), Qt::Horizontal);
    m_listFrame = new TreeListTabsFrame(splitter());
    m_paneList = m_listFrame->tabList();
    m_pages = new AppTabWidget(splitter(), true);
    // The create methods use this widget as the parent of new panes, so it has to be known before
    // the first one is made.
    m_pagesParent = QT_EXT::tabPagesParent(m_pages);
    m_library = new TreeLibrary(splitter());
    m_paneList->setTabsFrame(this);
    m_paneList->setViewMode(QListView::ListMode);
    m_paneList->setIconSize(QSize(20, 20));
    m_pages->setTabPosition(QTabWidget::North);
    m_pages->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_paneList, &QListWidget::currentRowChanged, this, &TreeTabsFrame::slot_listTabsCurrentRowChanged);
    connect(m_paneList, &TreeListTabs::signal_contextMenu, this, &TreeTabsFrame::slot_showTabsMenu);
    connect(m_pages, &QTabWidget::currentChanged, this, &TreeTabsFrame::slot_currentChanged);
    setSplitterSizes(kTabsSplitterSizes);

    AppSettings& settings = AppSettings::instance();
    // The Dark theme takes in the pages too; the Light one leaves them as
    // the desktop draws them.
    if (settings.GetStyleTheme() == kTabsDarkTheme)
        m_pages->setStyleSheet(settings.styleSheet(StyleSheetWidget, kTabsDarkTheme));
    // Must be read before any pane is opened, because openPane decides by this list whether to
    // build a pane or just note its title.
    m_disallowed = parseDisallowed(settings.GetTabsDisallowed());
    connect(&StationEvents::instance(), &StationEvents::listColorsChanged, this,
            &TreeTabsFrame::setStationListColors);
    connect(&StationEvents::instance(), &StationEvents::listFontChanged, this, &TreeTabsFrame::setListFont);
}

// Completes the window, whether or not preparation has started. openPane passes over types that
// are already open, so panes made ahead are kept and the rest are added now.
void TreeTabsFrame::openPanes()
{
    // Set first for two reasons: a pending preparation turn sees it and stops, and a Search pane
    // made in the loop below gets its content at once.
    m_panesOpened = true;
    for (int typeId = 0; typeId <= kLastPaneType; ++typeId)
        openPane(typeId);
    // Made ahead, it may still wait for its content.
    setUpSearchPane(paneByType(SearchPane));
    fillPaneList();
    m_pages->setCurrentIndex(0);
    // The tab widget sends no signal if page 0 is already current, so the slot is called directly
    // to select the first row and announce the pane's type.
    slot_currentChanged(0);
}

// Starts the chain that spreads the work over turns of the event loop, so that input and painting
// can run in between. After openPanes it does nothing.
void TreeTabsFrame::preparePanes()
{
    prepareFrom(0);
}

void TreeTabsFrame::prepareFrom(int typeId)
{
    // Numbers without a table entry are skipped here, so they cost no turn of their own.
    while (typeId <= kLastPaneType && !paneKind(typeId))
        ++typeId;
    if (m_panesOpened || typeId > kLastPaneType)
        return;
    openPane(typeId);
    // With this frame as the timer's context, the pending call is dropped if the frame is
    // destroyed first.
    QTimer::singleShot(0, this, [this, typeId] { prepareAfter(typeId); });
}

// The Search pane's steps take the turns after its page, one each: two
// chains of turns would run in the same pass of the event loop.
void TreeTabsFrame::prepareAfter(int typeId)
{
    // openPanes may have run between two turns and has then done the remaining work itself.
    if (m_panesOpened)
        return;
    // Null for other kinds of pane and for a hidden Search pane; the chain then moves on to the
    // next type. For an open Search pane the same type comes back as long as setUpStep returns
    // true.
    auto* search = qobject_cast<TreeQuickSearchFrame*>(m_paneOfType.value(typeId));
    if (search && search->setUpStep(tr("Search Results")))
        QTimer::singleShot(0, this, [this, typeId] { prepareAfter(typeId); });
    else
        prepareFrom(typeId + 1);
}

// Makes the pane of one type and adds it as the last page. Calling it again for an open type
// changes nothing. A disallowed type is not built; its title alone is kept, for the menu that can
// bring it back.
void TreeTabsFrame::openPane(int typeId)
{
    const PaneKind* kind = paneKind(typeId);
    if (!kind || m_paneOfType.contains(typeId))
        return;
    const QString title = tr(kind->title);
    if (isPaneDisallowed(typeId)) {
        m_hiddenTitles.insert(typeId, title);
        return;
    }
    m_openTitles.insert(typeId, title);
    const QString iconPath = QStringLiteral(":/Saffrel/Resources/") + QString::fromLatin1(kind->icon);
    const QString toolTip = kind->toolTip ? tr(kind->toolTip) : trackHistoryToolTip();
    QWidget* pane = (this->*kind->create)();
    // A pane that is itself a station list needs its name and column state as well, which
    // addStationList sees to before calling addPane.
    if (auto* list = qobject_cast<TreeBaseStations*>(pane)) {
        list->initList();
        addStationList(list, typeId, title, iconPath, toolTip);
    } else {
        addPane(pane, title, typeId, iconPath, toolTip);
    }
    // Sent after the pane is on its page and in both maps, so a receiver can already look it up by
    // type.
    emit signal_paneOpened(typeId, pane);
}

// The favourites list is wrapper 3's.
QWidget* TreeTabsFrame::createFavoritesPane()
{
    auto* pane = new TreeFavoritesFrame(m_pagesParent);
    TreeFavorites* list = pane->favoritesList();
    m_favoritesWrapper.setTree(list);
    m_favoritesWrapper.initViews();
    connect(pane, &TreeFavoritesFrame::signal_logoViewMade, this, &TreeTabsFrame::registerFavoritesLogoView);
    // The logo view may have been made before the signal above was connected; that case is caught
    // up here.
    if (pane->isLogoPageBuilt())
        registerFavoritesLogoView(pane->logoView());
    pane->showStationPanel(AppSettings::instance().GetShowFavoritesStationPanel());
    return pane;
}

// The logo page comes when first shown; its view is the favourites view
// wrapper's.
void TreeTabsFrame::registerFavoritesLogoView(TreeFavoritesView* view)
{
    m_favoritesViewWrapper.setView(view);
    m_favoritesViewWrapper.initViews();
}

// Opened ahead, its content comes in the turns after its page.
QWidget* TreeTabsFrame::createSearchPane()
{
    auto* pane = new TreeQuickSearchFrame(m_pagesParent);
    // After openPanes no preparation turns follow, as when a hidden pane is brought back from the
    // menu, so the content has to be made now.
    if (m_panesOpened)
        setUpSearchPane(pane);
    return pane;
}

void TreeTabsFrame::setUpSearchPane(QWidget* pane)
{
    // The cast gives null for a null pointer too, so a hidden Search pane needs no check by the
    // caller.
    if (auto* search = qobject_cast<TreeQuickSearchFrame*>(pane))
        search->setUp(tr("Search Results"));
}

QWidget* TreeTabsFrame::createNewStationsPane()
{
    auto* pane = new TreeNewStationsFrame(m_pagesParent);
    wrapStationView(pane, m_newStationsWrapper);
    return pane;
}

QWidget* TreeTabsFrame::createFeaturedPane()
{
    auto* pane = new TreeFeaturedFrame(m_pagesParent);
    wrapStationView(pane, m_featuredWrapper);
    return pane;
}

// The pane's list comes when first shown or asked for.
void TreeTabsFrame::wrapStationView(TreeRefreshBrowserFrame* pane, TreeWrapper& wrapper)
{
    // Connected straight after the pane is constructed; the wrapper receives its view when the
    // pane sends this signal.
    connect(pane, &TreeRefreshBrowserFrame::signal_stationViewMade, &wrapper, &TreeWrapper::setView);
}

QWidget* TreeTabsFrame::createRecentPane()
{
    return new TreeRecentFrame(m_pagesParent);
}

QWidget* TreeTabsFrame::createTrackHistoryPane()
{
    return new TrackHistoryFrame(m_pagesParent);
}

QWidget* TreeTabsFrame::createCurrentlyPlayingPane()
{
    return new TreeBrowserFrame(m_pagesParent);
}

QWidget* TreeTabsFrame::createWebsitesPane()
{
    return new TreeSearchBrowserFrame(m_pagesParent);
}

QWidget* TreeTabsFrame::createMusicPane()
{
    return new TreeArtistTracksFrame(m_pagesParent, 1);
}

QWidget* TreeTabsFrame::createBookmarksPane()
{
    return new TreeWishListFrame(m_pagesParent);
}

// Its pages show what is on disk from the start.
QWidget* TreeTabsFrame::createRecordingsPane()
{
    auto* pane = new TreeRecordingsFrame(m_pagesParent);
    pane->initPane();
    return pane;
}

QWidget* TreeTabsFrame::createSchedulesPane()
{
    return new TreeSchedulesFrame(m_pagesParent);
}

QWidget* TreeTabsFrame::createLastFMPane()
{
    return new TreeLastFM(m_pagesParent);
}

QWidget* TreeTabsFrame::createPlaylistPane()
{
    return new TreeArtistPlaylistFrame(m_pagesParent);
}

QWidget* TreeTabsFrame::createDownloadsPane()
{
    return new TreeDownloads(m_pagesParent);
}

QWidget* TreeTabsFrame::createKeyboardPane()
{
    return new TreeHelpFrame(m_pagesParent);
}

// Prepares a station list and adds it as a page. The saved header state is read and restored
// before the header's signals are switched on at the end.
void TreeTabsFrame::addStationList(TreeBase* list, int typeId, const QString& title, const QString& iconPath,
                                   const QString& toolTip)
{
    // Type 15 gives "TreeBaseStations_15". setStationListColors finds the lists by this prefix and
    // uses the full name as the style sheet's selector.
    list->setObjectName(QStringLiteral("%1_%2").arg(QStringLiteral("TreeBaseStations")).arg(typeId));
    const QByteArray state = AppSettings::instance().GetTreeHeaderState(list);
    list->setHeaderMenuEnabled(true);
    list->restoreColumnState(state);
    m_openTitles.insert(typeId, title);
    addPane(list, title, typeId, iconPath, toolTip);
    // Keeps a list that is handed in twice from being entered and later found twice.
    if (!m_stationLists.contains(list))
        m_stationLists.append(list);
    list->setHeaderSignalsEnabled(true);
    emit signal_stationListAdded(list);
}

// The argument is compared and not dereferenced. The guarded pointers turn null when a list is
// destroyed, so such entries are passed over and the result is a living list or null.
TreeBase* TreeTabsFrame::findStationList(const QObject* list) const
{
    for (const QPointer<TreeBase>& known : m_stationLists) {
        if (known && known == list)
            return known;
    }
    return nullptr;
}

// Four types have a wrapper; for the others the result is null, which the caller must check.
TreeWrapper* TreeTabsFrame::wrapper(int typeId)
{
    switch (typeId) {
    case FavoritesPane: return &m_favoritesWrapper;
    case NewStationsPane: return &m_newStationsWrapper;
    case FeaturedPane: return &m_featuredWrapper;
    case OwnStationsPane: return &m_ownStationsWrapper;
    default: return nullptr;
    }
}

bool TreeTabsFrame::isPaneDisallowed(int typeId) const
{
    return m_disallowed.contains(typeId);
}

// Null for a type that is hidden or not opened yet.
QWidget* TreeTabsFrame::paneByType(int typeId) const
{
    return m_paneOfType.value(typeId);
}

void TreeTabsFrame::setCurrentPane(int typeId)
{
    if (QWidget* pane = paneByType(typeId))
        m_pages->setCurrentWidget(pane);
}

QWidget* TreeTabsFrame::currentPane() const
{
    return m_pages->currentWidget();
}

int TreeTabsFrame::currentIndex() const
{
    return m_pages->currentIndex();
}

int TreeTabsFrame::currentPaneType() const
{
    return paneTypeAt(currentIndex());
}

void TreeTabsFrame::setCurrentIndex(int index)
{
    m_pages->setCurrentIndex(index);
}

// Rebuilds the tab actions and appends them to the caller's list. The actions from the previous
// call are deleted first, so pointers kept from it are no longer valid.
void TreeTabsFrame::tabActions(QList<QAction*>& actions)
{
    qDeleteAll(m_tabActions);
    m_tabActions.clear();
    for (int index = 0; index < m_pages->count(); ++index) {
        const QString name = m_pages->tabText(index);
        if (name.isEmpty())
            continue;
        auto* action = new QAction(m_pages->tabIcon(index), name, this);
        // The data is the tab position counted from 1. Unnamed tabs get no action but still count:
        // with tabs A, an unnamed one and B, the actions carry 1 and 3.
        action->setData(index + 1);
        m_tabActions.append(action);
    }
    actions.append(m_tabActions);
}

bool TreeTabsFrame::isTabAction(const QAction* action) const
{
    // The cast just matches the list's element type; the action is not changed.
    return m_tabActions.contains(const_cast<QAction*>(action));
}

int TreeTabsFrame::tabCount() const
{
    return m_pages->count();
}

void TreeTabsFrame::allPanes(QList<QWidget*>& panes) const
{
    for (int index = 0; index < m_pages->count(); ++index)
        panes.append(m_pages->widget(index));
}

// An index out of range gives a null page, which is not in the map, so the answer is -1 as for an
// unknown page.
int TreeTabsFrame::paneTypeAt(int index) const
{
    return m_typeOfPane.value(m_pages->widget(index), -1);
}

int TreeTabsFrame::tabIndexOf(int typeId) const
{
    QWidget* pane = paneByType(typeId);
    return pane ? m_pages->indexOf(pane) : -1;
}

void TreeTabsFrame::slot_currentChanged(int index)
{
    // The tab widget reports its first page as current while addPane is still adding it, before
    // the maps know it. That signal is ignored here.
    if (m_typeOfPane.isEmpty())
        return;
    emit signal_selectionChanged(static_cast<uint>(paneTypeAt(index)), false);
    // This sets off slot_listTabsCurrentRowChanged, which asks for the page that is already
    // current. The tab widget then sends no further signal, so the two slots do not call each
    // other endlessly.
    m_paneList->setCurrentRow(index);
    if (QWidget* page = m_pages->widget(index))
        page->setFocus();
}

void TreeTabsFrame::slot_listTabsCurrentRowChanged(int row)
{
    // Clearing the list reports row -1, which has no item; the current page then stays as it is.
    const QListWidgetItem* item = m_paneList->item(row);
    if (item)
        m_pages->setCurrentIndex(item->data(Qt::UserRole).toInt());
}

// The new arrangement is complete only after a restart; until then the pane
// list follows the pages, so that each row still shows its own page.
void TreeTabsFrame::slot_showTabsMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    for (int index = 0; index < m_pages->count(); ++index) {
        const int typeId = paneTypeAt(index);
        QAction* entry = menu.addAction(m_openTitles.value(typeId));
        entry->setCheckable(true);
        entry->setChecked(true);
        entry->setData(typeId);
    }
    menu.addSeparator();
    for (auto hidden = m_hiddenTitles.cbegin(); hidden != m_hiddenTitles.cend(); ++hidden) {
        QAction* entry = menu.addAction(hidden.value());
        entry->setCheckable(true);
        entry->setData(hidden.key());
    }
    // Null when the menu is closed without a choice. The chosen action belongs to the local menu
    // and is valid until this method returns.
    const QAction* chosen = menu.exec(globalPosition);
    if (!chosen)
        return;
    const int typeId = chosen->data().toInt();
    // A click has already toggled the checkable entry, so its state is the wanted one: an open
    // pane, listed as checked, now reads unchecked and is hidden.
    if (chosen->isChecked())
        showHiddenPane(typeId);
    else
        hidePane(typeId);
    fillPaneList();
    // Refilling the list has dropped its selection, so the row of the current page is selected
    // again.
    m_paneList->setCurrentRow(currentIndex());
    saveDisallowed();
    qCDebug(lcPanes) << "TreeTabsFrame pane" << typeId << (chosen->isChecked() ? "shown" : "hidden");
    if (ProgramTasks* window = ProgramTasks::instance())
        window->askRestart(false, false);
}

void TreeTabsFrame::showHiddenPane(int typeId)
{
    // The type has to leave this list before openPane is called, which would otherwise put the
    // title back among the hidden ones and build nothing.
    m_disallowed.removeAll(typeId);
    m_hiddenTitles.remove(typeId);
    openPane(typeId);
}

// The later pages move down by one; their positions are read from the page
// widget, so they follow.
void TreeTabsFrame::hidePane(int typeId)
{
    // Taking the pane out of the map also answers whether it was open; for a type without a page
    // nothing else changes.
    QWidget* pane = m_paneOfType.take(typeId);
    if (!pane)
        return;
    m_hiddenTitles.insert(typeId, m_openTitles.take(typeId));
    // Both maps forget the pane before its tab goes, because removeTab may report a new current
    // page at once. When the last pane is hidden, slot_currentChanged then finds an empty map and
    // returns. removeTab does not delete the page widget.
    m_typeOfPane.remove(pane);
    m_pages->removeTab(m_pages->indexOf(pane));
    if (!m_disallowed.contains(typeId))
        m_disallowed.append(typeId);
}

void TreeTabsFrame::saveDisallowed()
{
    AppSettings::instance().SetTabsDisallowed(joinDisallowed(m_disallowed));
}

// Acts on the current pane's type. Favourites, Last.fm and Schedules have a refresh of their own;
// for other panes the action does nothing.
void TreeTabsFrame::slot_refreshAction()
{
    switch (currentPaneType()) {
    case FavoritesPane:
        m_favoritesViewWrapper.reload(true);
        if (ProgramTasks* window = ProgramTasks::instance())
            window->askRestart(false, false);
        break;
    case LastFMPane:
        if (auto* list = qobject_cast<TreeBaseStations*>(currentPane()))
            list->reload();
        break;
    case SchedulesPane:
        refreshSchedulesPane();
        break;
    default: break;
    }
}

// Does nothing while the Schedules pane is hidden or not opened; otherwise it collects the current
// schedules and hands them to the pane.
void TreeTabsFrame::refreshSchedulesPane()
{
    auto* pane = qobject_cast<TreeSchedulesFrame*>(paneByType(SchedulesPane));
    if (!pane)
        return;
    QList<Dravik::Schedule*> schedules;
    ScheduleList::instance().allSchedules(schedules);
    pane->refreshSchedules(schedules);
}

// The names' colours are for lists with a name column of their own, which
// the plain station lists do not have.
void TreeTabsFrame::setStationListColors(const StationListColors& colors)
{
    for (QWidget* pane : qAsConst(m_paneOfType)) {
        // The name prefix is the one given by addStationList, so other TreeBase panes keep their
        // look. Just the panes open at this moment are reached.
        if (qobject_cast<TreeBase*>(pane) && pane->objectName().startsWith(QLatin1String("TreeBaseStations")))
            pane->setStyleSheet(stationListSheet(pane->objectName(), colors.list, colors.alternate, colors.header));
    }
}

void TreeTabsFrame::setListFont(const QFont& font)
{
    m_paneList->setFont(font);
    m_library->setFont(font);
}

void TreeTabsFrame::addPane(QWidget* pane, const QString& title, int typeId, const QString& iconPath,
                            const QString& toolTip)
{
    // Adding the first page makes it current and sends currentChanged before the two inserts below
    // have run, which is why slot_currentChanged checks for an empty map.
    const int index = m_pages->addTab(pane, QIcon(iconPath), title);
    m_pages->setTabToolTip(index, toolTip);
    m_paneOfType.insert(typeId, pane);
    m_typeOfPane.insert(pane, typeId);
}

// Rebuilds the rows from the tabs, so that row number and tab position agree. It has to run again
// after a tab is added or removed, because the position stored in a row does not follow by itself.
void TreeTabsFrame::fillPaneList()
{
    m_paneList->clear();
    for (int index = 0; index < m_pages->count(); ++index) {
        // Constructed with the list as parent, the item adds itself to the end and is owned by the
        // list, which deletes it on the next clear().
        auto* row = new QListWidgetItem(iconFilling(m_pages->tabIcon(index), m_paneList->iconSize()),
                                        m_pages->tabText(index), m_paneList);
        row->setToolTip(m_pages->tabToolTip(index));
        row->setData(Qt::UserRole, index);
    }
    m_paneList->fitWidthToRows();
}
