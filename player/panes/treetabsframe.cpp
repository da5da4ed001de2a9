#include "player/panes/treetabsframe.h"

#include "player/panes/treeartistplaylistframe.h"
#include "player/panes/treebase.h"
#include "player/panes/treebaseframe.h"
#include "player/panes/treebasestations.h"
#include "player/panes/treedownloads.h"
#include "player/panes/treehelpframe.h"
#include "player/panes/treequicksearchframe.h"
#include "player/panes/treelibrary.h"
#include "player/storage/appsettings.h"
#include "player/storage/colorinfo.h"
#include "player/storage/preset.h"
#include "player/storage/treestationitem.h"
#include "player/storage/stylesheets.h"

#include <QAction>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const int kDarkTheme = 2;

struct PaneKind
{
    int typeId;
    const char* title;
    const char* icon;
    const char* toolTip;
};

// The Track History tool tip is made from the setting it names.
const PaneKind kPaneKinds[] = {
    {TreeTabsFrame::FavoritesPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Favorites"), "Favorites.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Current favorites")},
    {TreeTabsFrame::SearchPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Search"), "search.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Search for radio stations by country, genre or network")},
    {TreeTabsFrame::NewStationsPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "New Stations"), "new_stations.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "New stations recently added to the online radio directory")},
    {TreeTabsFrame::FeaturedPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Featured Stations"), "Genre.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "A selection of featured radio stations from around the world")},
    {TreeTabsFrame::RecentPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Recently Played"), "Back.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Stations recently played")},
    {TreeTabsFrame::TrackHistoryPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Track History"), "Track_History.png",
     nullptr},
    {TreeTabsFrame::CurrentlyPlayingPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Currently Playing"), "Information.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Track information")},
    {TreeTabsFrame::WebsitesPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Websites"), "Websites.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Track information websites")},
    {TreeTabsFrame::MusicPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Music"), "Track.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Search for tracks by artist or tag")},
    {TreeTabsFrame::PlaylistPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Playlist"), "Playlist.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Current playlist")},
    {TreeTabsFrame::BookmarksPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Bookmarks"), "Bookmark_Black.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Bookmarks of songs")},
    {TreeTabsFrame::RecordingsPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Recordings"), "Recordings.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Audio recordings")},
    {TreeTabsFrame::DownloadsPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Downloads"), "Video.ico",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Video downloads")},
    {TreeTabsFrame::SchedulesPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Schedules"), "recent.ico",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Scheduled recordings")},
    {TreeTabsFrame::LastFMPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Last.fm"), "lastfm.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Last.fm stations")},
    {TreeTabsFrame::KeyboardPane, QT_TRANSLATE_NOOP("TreeTabsFrame", "Keyboard"), "keyboard.png",
     QT_TRANSLATE_NOOP("TreeTabsFrame", "Keyboard")},
};

// Pictures smaller than the list's icon size are centred on a canvas of
// that size, so that every title starts at the same place.
QIcon iconFilling(const QIcon& icon, const QSize& size)
{
    const QPixmap picture = icon.pixmap(size);
    QPixmap canvas(size);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawPixmap((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2, picture);
    painter.end();
    return QIcon(canvas);
}

// An invalid colour gives no declaration.
QString declaration(const char* property, const QColor& color)
{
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
    return QStringLiteral("QTreeView#%1 { %2%3} QTreeView#%1::item:alternate { %4} "
                          "QTreeView#%1 QHeaderView::section { %5}")
        .arg(name, colorDeclarations(list), declaration("alternate-background-color", alternate.background),
             colorDeclarations(alternate), colorDeclarations(header));
}

const PaneKind* paneKind(int typeId)
{
    for (const PaneKind& kind : kPaneKinds) {
        if (kind.typeId == typeId)
            return &kind;
    }
    return nullptr;
}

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
    if (setting.isEmpty())
        return types;
    for (const QString& part : setting.split(QLatin1Char(',')))
        types.append(part.toInt());
    return types;
}

} // namespace

TreeTabsFrame::TreeTabsFrame(QWidget* parent)
    : QFrame(parent)
    , m_splitter(new QSplitter(Qt::Horizontal, this))
    , m_paneList(new QListWidget(m_splitter))
    , m_pages(new QTabWidget(m_splitter))
    , m_library(new TreeLibrary(m_splitter))
{
    setObjectName(QStringLiteral("TreeTabsFrame"));
    m_splitter->setObjectName(QStringLiteral("TreeTabsFrameSplitter"));
    m_pages->tabBar()->hide();
    m_pages->setTabPosition(QTabWidget::North);
    m_pages->setContextMenuPolicy(Qt::CustomContextMenu);
    m_paneList->setViewMode(QListView::ListMode);
    m_paneList->setIconSize(QSize(20, 20));
    connect(m_paneList, &QListWidget::currentRowChanged, this, &TreeTabsFrame::slot_listTabsCurrentRowChanged);
    connect(m_pages, &QTabWidget::currentChanged, this, &TreeTabsFrame::slot_currentChanged);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    m_splitter->setSizes({140, 500, 100});
    AppSettings& settings = AppSettings::instance();
    // The Dark theme takes in the pane list and the pages, not only the
    // Playing list; the Light one leaves the pages as the desktop draws them.
    const int theme = settings.GetStyleTheme();
    m_paneList->setStyleSheet(settings.styleSheet(StyleSheetListView, theme));
    if (theme == kDarkTheme)
        m_pages->setStyleSheet(settings.styleSheet(StyleSheetWidget, theme));
    settings.restoreSplitterState(m_splitter);
    m_disallowed = parseDisallowed(settings.GetTabsDisallowed());
}

void TreeTabsFrame::openPanes()
{
    for (int typeId = 0; typeId <= kLastPaneType; ++typeId)
        openPane(typeId);
    fillPaneList();
    m_pages->setCurrentIndex(0);
    slot_currentChanged(0);
}

void TreeTabsFrame::openPane(int typeId)
{
    const PaneKind* kind = paneKind(typeId);
    if (!kind || isPaneDisallowed(typeId) || m_paneOfType.contains(typeId))
        return;
    const QString title = tr(kind->title);
    m_openTitles.insert(typeId, title);
    const QString toolTip = kind->toolTip ? tr(kind->toolTip) : trackHistoryToolTip();
    addPane(newPane(typeId), title, typeId,
            QStringLiteral(":/Saffrel/Resources/") + QString::fromLatin1(kind->icon), toolTip);
}

// The panes not built yet are empty frames, which keep their loaded state;
// the others' frames come with their own lists.
QWidget* TreeTabsFrame::newPane(int typeId)
{
    if (typeId == PlaylistPane)
        return new TreeArtistPlaylistFrame(m_pages);
    if (typeId == KeyboardPane)
        return new TreeHelpFrame(m_pages);
    if (typeId == DownloadsPane)
        return new TreeDownloads(m_pages);
    if (typeId == SearchPane)
        return new TreeQuickSearchFrame(m_pages);
    return new TreeBaseFrame(m_pages);
}

void TreeTabsFrame::addStationList(TreeBase* list, int typeId, const QString& title)
{
    list->setObjectName(QStringLiteral("TreeBaseStations_%1").arg(typeId));
    m_openTitles.insert(typeId, title);
    addPane(list, title, typeId, QString(), QString());
    list->setHeaderSignalsEnabled(true);
    emit signal_stationListAdded(list);
}

void TreeTabsFrame::setStationListColors(const ColorInfo& list, const ColorInfo& alternate, const ColorInfo& header,
                                         const ColorInfo&)
{
    for (QWidget* pane : qAsConst(m_paneOfType)) {
        if (qobject_cast<TreeBase*>(pane) && pane->objectName().startsWith(QLatin1String("TreeBaseStations")))
            pane->setStyleSheet(stationListSheet(pane->objectName(), list, alternate, header));
    }
}

bool TreeTabsFrame::isPaneDisallowed(int typeId) const
{
    return m_disallowed.contains(typeId);
}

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

void TreeTabsFrame::paneViewActions(QList<QAction*>& actions)
{
    for (int index = 0; index < m_pages->count(); ++index) {
        const QString name = m_pages->tabText(index);
        if (name.isEmpty())
            continue;
        auto* action = new QAction(m_pages->tabIcon(index), name, this);
        action->setData(index + 1);
        m_viewActions.append(action);
    }
    actions.append(m_viewActions);
}

bool TreeTabsFrame::isPaneViewAction(const QAction* action) const
{
    return m_viewActions.contains(const_cast<QAction*>(action));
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

// Rows that share the cached record have its streams already.
void TreeTabsFrame::updateStreams(const Preset& preset)
{
    for (int index = 0; index < m_pages->count(); ++index) {
        const auto* list = qobject_cast<TreeBaseStations*>(m_pages->widget(index));
        const TreeStationItem* record = list ? list->stationItemById(preset.stationId()) : nullptr;
        const Preset::PresetPtr shown = record ? record->sharedStation() : Preset::PresetPtr();
        if (!shown || shown.data() == &preset)
            continue;
        shown->clearStreams(true);
        for (const Preset::StreamPtr& stream : preset.streams()) {
            PresetStream copy = *stream;
            shown->addStreamCopy(copy, copy.isCurrent());
        }
    }
}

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
    if (m_typeOfPane.isEmpty())
        return;
    emit signal_selectionChanged(static_cast<uint>(paneTypeAt(index)), false);
    m_paneList->setCurrentRow(index);
    if (QWidget* page = m_pages->widget(index))
        page->setFocus();
}

void TreeTabsFrame::slot_listTabsCurrentRowChanged(int row)
{
    const QListWidgetItem* item = m_paneList->item(row);
    if (item)
        m_pages->setCurrentIndex(item->data(Qt::UserRole).toInt());
}

void TreeTabsFrame::addPane(QWidget* pane, const QString& title, int typeId, const QString& iconPath,
                            const QString& toolTip)
{
    const int index = m_pages->addTab(pane, QIcon(iconPath), title);
    m_pages->setTabToolTip(index, toolTip);
    m_paneOfType.insert(typeId, pane);
    m_typeOfPane.insert(pane, typeId);
}

void TreeTabsFrame::fillPaneList()
{
    m_paneList->clear();
    for (int index = 0; index < m_pages->count(); ++index) {
        auto* row = new QListWidgetItem(iconFilling(m_pages->tabIcon(index), m_paneList->iconSize()),
                                        m_pages->tabText(index), m_paneList);
        row->setToolTip(m_pages->tabToolTip(index));
        row->setData(Qt::UserRole, index);
    }
    // No entry is cut, whatever width the splitter comes back with.
    m_paneList->setMinimumWidth(m_paneList->sizeHintForColumn(0) + 2 * m_paneList->frameWidth());
}
