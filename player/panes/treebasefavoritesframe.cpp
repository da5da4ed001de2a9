/*
 * Builds the controls above a favourites page and turns clicks and typed text into calls of the
 * page's virtual hooks. Typed text, tags and folder choices meet in slot_Search, which picks
 * between directory search, onFilter and onFilterCleared. The list m_savedFilters stands behind
 * the tags and both of its menus; Save and the right-click menu change it, then store and redraw
 * it. The controls must be built before the list or the folder menu is shown, because those steps
 * write straight into them.
 */
#include "player/panes/treebasefavoritesframe.h"

#include "player/music/appwindow.h"
#include "player/panes/searchhistorymenu.h"
#include "player/panes/stationpanel.h"
#include "player/panes/tagslabel.h"
#include "player/panes/tagslabelscroll.h"
#include "player/panes/treestationpanelframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/presetcache.h"
#include "player/storage/stylesheets.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

namespace {

const int kTopHeight = 40;
const int kStationPanelWidth = 120;
const int kFavoritesButtonHeight = 22;
const int kFavoritesMenuButtonHeight = 24;
const QSize kFilterBoxMinimum(80, 22);
const QSize kFilterBoxMaximum(100, 22);
// Folder entries carry no data, which reads as 0, so the mark for "Show all" must be anything but
// 0.
const int kShowAllFolders = 1;
const QString kMenuTag = QStringLiteral("menu");
const char kFilterBoxStyle[] =
    "QFrame { border: 1px solid black; border-radius: 4px; padding: 0 2px; background-color: white; }";

bool isControlHeld()
{
    return QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

} // namespace

TreeBaseFavoritesFrame::TreeBaseFavoritesFrame(QWidget* parent, const QString& name)
    : TreeBaseFrame(parent, false)
{
    if (!name.isEmpty())
        setObjectName(name);
    // Before the children: set over a built tree, it restyles every widget
    // of it at once.
    applyStyleSheet(this);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("TopFrame"));
    applyStyleSheet(top);
    // The selector names this one frame. A bare QFrame rule would also colour the labels inside,
    // since QLabel derives from QFrame.
    top->setStyleSheet(QStringLiteral("QFrame#TopFrame { background-color: white; }"));
    // Has to come first: the calls below fill the folder menu and the tags label that it creates.
    buildTopRow(top);
    refreshFolderMenu();
    // Virtual calls from a constructor stay in this class, so a page's overrides of the load and
    // show hooks do not run here. A page that needs them can call reloadSavedFilters once it is
    // built.
    loadSavedFilters(m_savedFilters);
    showSavedFilters(m_savedFilters);
    setTopWidget(top, kTopHeight);
}

TreeBaseFavoritesFrame::~TreeBaseFavoritesFrame()
{
    AppSettings::instance().SetFavSearchItem(m_savedFilters);
}

// Left to right: filter box, Save, Folders, Group by, the tags (which take
// the spare width), next view.
void TreeBaseFavoritesFrame::buildTopRow(QWidget* top)
{
    m_topLayout = new QGridLayout(top);
    m_topLayout->setVerticalSpacing(0);

    m_filterBox = new QT_EXT::LineEditFilter(top);
    m_filterBox->setStyleSheet(QLatin1String(kFilterBoxStyle));
    m_filterBox->setMinimumSize(kFilterBoxMinimum);
    m_filterBox->setMaximumSize(kFilterBoxMaximum);
    m_filterBox->setHintText(tr("filter"));
    m_filterBox->setToolTip(tr("Type to filter"));
    m_filterBox->setSearchAsYouType(true);
    connect(m_filterBox, &QT_EXT::LineEditFilter::signal_Search, this, &TreeBaseFavoritesFrame::slot_Search);
    connect(m_filterBox, &QT_EXT::LineEditFilter::signal_Cleared, this, &TreeBaseFavoritesFrame::slot_searchCleared);
    m_topLayout->addWidget(m_filterBox, 0, 0);

    // The scroll widget goes into the layout, but the frame keeps only the label inside it. The
    // column number sets the place, so it can be added ahead of the buttons that stand to its
    // left.
    auto* tags = new TagsLabelScroll(top);
    m_tagsLabel = tags->label();
    m_tagsLabel->setObjectName(QStringLiteral("FavSearchTags"));
    m_tagsLabel->setFont(m_filterBox->font());
    // The frame offers its own saved-filter menu on a right click.
    m_tagsLabel->setMenuEnabled(false);
    // Both signals end in the same slot, which takes a link as well as plain text.
    connect(m_tagsLabel, &TagsLabel::signal_itemSelected, this, &TreeBaseFavoritesFrame::slot_linkClicked);
    connect(m_tagsLabel, &QLabel::linkActivated, this, &TreeBaseFavoritesFrame::slot_linkClicked);
    connect(m_tagsLabel, &QWidget::customContextMenuRequested, this,
            &TreeBaseFavoritesFrame::slot_customContextMenuRequested);
    m_topLayout->addWidget(tags, 0, 4);
    m_topLayout->setColumnStretch(4, 1);

    auto* save = new QPushButton(tr("Save"), top);
    save->setObjectName(QStringLiteral("btSaveFilter"));
    save->setMinimumHeight(kFavoritesButtonHeight);
    save->setToolTip(tr("Save the current filter"));
    connect(save, &QPushButton::clicked, this, &TreeBaseFavoritesFrame::slot_buttSaveClicked);
    m_topLayout->addWidget(save, 0, 1);

    m_foldersButton = newMenuButton(top, tr("Folders"));
    m_foldersButton->setObjectName(QStringLiteral("btFolders"));
    m_foldersButton->setToolTip(tr("Filter by folder"));
    // setMenu does not take ownership, so the button is made the menu's parent to have it deleted
    // along.
    m_foldersMenu = new QMenu(m_foldersButton);
    m_foldersButton->setMenu(m_foldersMenu);
    // Connected to the menu and not to its actions, so refreshFolderMenu can replace the entries
    // without connecting again.
    connect(m_foldersMenu, &QMenu::triggered, this, &TreeBaseFavoritesFrame::slot_folderClicked);
    m_topLayout->addWidget(m_foldersButton, 0, 2);

    // Has no menu yet; refreshFolderMenu attaches the window's.
    m_groupByButton = newMenuButton(top, tr("Group by"));
    m_groupByButton->setObjectName(QStringLiteral("btGroupBy"));
    m_topLayout->addWidget(m_groupByButton, 0, 3);

    m_nextViewButton = new QPushButton(top);
    m_nextViewButton->setObjectName(QStringLiteral("btNextView"));
    m_nextViewButton->setMinimumSize(24, kFavoritesButtonHeight);
    connect(m_nextViewButton, &QPushButton::clicked, this, &TreeBaseFavoritesFrame::slot_buttViewClicked);
    m_topLayout->addWidget(m_nextViewButton, 0, 5);
}

// The caller still has to give the button its menu and add it to the layout. With InstantPopup a
// press opens the menu directly.
QToolButton* TreeBaseFavoritesFrame::newMenuButton(QWidget* top, const QString& text)
{
    auto* button = new QToolButton(top);
    button->setText(text);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMinimumHeight(kFavoritesMenuButtonHeight);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
}

// Empties the list first so that no old entry outlasts the reload. It emits nothing, so it can
// answer another frame's signal_searchHistorySaved without starting a new round.
void TreeBaseFavoritesFrame::reloadSavedFilters()
{
    m_savedFilters.clear();
    loadSavedFilters(m_savedFilters);
    showSavedFilters(m_savedFilters);
}

void TreeBaseFavoritesFrame::showStationPanel(bool show)
{
    if (show) {
        if (!m_stationPanelFrame)
            m_stationPanelFrame = new TreeStationPanelFrame(this);
        setRightWidget(m_stationPanelFrame, kStationPanelWidth);
    } else {
        // Width 0 leaves the stored 120 as it is, and the base class hides the panel it takes out.
        setRightWidget(nullptr, 0);
    }
    // The layout runs again at the same size.
    QResizeEvent event(size(), size());
    // setRightWidget has already laid out the base class's places; this virtual call also reaches
    // a page that overrides resizeEvent.
    resizeEvent(&event);
}

// Before the panel is first shown the preset is dropped, not remembered, so it must be passed
// again afterwards.
void TreeBaseFavoritesFrame::showStationInPanel(Preset* preset)
{
    if (m_stationPanelFrame)
        m_stationPanelFrame->stationPanel()->setStation(preset);
}

void TreeBaseFavoritesFrame::setNextViewButton(const QIcon& icon, const QString& text, const QString& toolTip)
{
    m_nextViewButton->setIcon(icon);
    m_nextViewButton->setText(text);
    m_nextViewButton->setToolTip(toolTip);
}

void TreeBaseFavoritesFrame::refreshFolderMenu()
{
    if (!m_foldersButton)
        return;
    // Deletes the actions the menu owns, so no pointer to an old folder action may be kept across
    // a refresh.
    m_foldersMenu->clear();
    m_foldersMenu->addAction(tr("Show all"))->setData(kShowAllFolders);
    const QStringList& folders = PresetCache::folders();
    if (!folders.isEmpty())
        m_foldersMenu->addSeparator();
    const QIcon icon(QStringLiteral(":/Saffrel/Resources/Favorites.png"));
    for (const QString& folder : folders)
        m_foldersMenu->addAction(icon, folder);
    if (!m_groupByButton)
        return;
    AppWindow* window = AppWindow::instance();
    // The button only borrows this menu. With no window yet it gets none, and a later refresh has
    // to supply it.
    m_groupByButton->setMenu(window ? window->favoritesGroupByMenu() : nullptr);
}

void TreeBaseFavoritesFrame::slot_Search(const QString& text)
{
    if (!m_filterBox)
        return;
    // With Ctrl held the page's filter stays untouched, even for an empty text, which then does
    // nothing at all.
    if (isControlHeld()) {
        AppWindow* window = AppWindow::instance();
        if (window && !text.isEmpty())
            window->searchDirectory(text);
        return;
    }
    if (text.isEmpty())
        onFilterCleared();
    else
        onFilter(text);
}

void TreeBaseFavoritesFrame::slot_searchCleared()
{
    onFilterCleared();
}

void TreeBaseFavoritesFrame::slot_linkClicked(const QString& link)
{
    QString text = m_tagsLabel->textOfLink(link);
    // Only a link that stands for "menu" opens the popup. If the argument is itself the word
    // "menu", text equals link and it is used as an ordinary filter.
    if (text == kMenuTag && text != link)
        text = SearchHistoryMenu::popupMenu(m_savedFilters);
    // Covers a link without text and a popup that yields none; the current filter stays.
    if (text.isEmpty())
        return;
    // The directory search leaves the filter box as it is, so the box goes on showing the filter
    // in force on the page.
    if (isControlHeld()) {
        slot_Search(text);
        return;
    }
    // Switched off so that setting the text does not count as typing; the explicit slot_Search is
    // then the one that filters. It is switched on again whatever its state was before.
    m_filterBox->setSearchAsYouType(false);
    m_filterBox->lineEdit()->setText(text);
    slot_Search(text);
    m_filterBox->setSearchAsYouType(true);
}

void TreeBaseFavoritesFrame::slot_buttSaveClicked()
{
    if (QWidget* center = centerWidget())
        center->setFocus();
    const QString text = m_filterBox->lineEdit()->text();
    // An empty text or one already in the list changes nothing, so neither the settings nor the
    // signal are touched.
    if (text.isEmpty() || SearchHistory::findByText(m_savedFilters, text))
        return;
    SearchHistory::addSearch(m_savedFilters, text);
    showSavedFilters(m_savedFilters);
    saveSavedFilters(m_savedFilters);
}

void TreeBaseFavoritesFrame::slot_buttViewClicked()
{
    requestNextView();
}

void TreeBaseFavoritesFrame::slot_buttConfClicked()
{
    QMenu menu;
    QAction* clearAction = menu.addAction(tr("Clear"));
    menu.addSeparator();
    // Each filter appears as a ticked entry, and clicking it to untick removes that filter. With
    // "jazz" and "rock" saved, choosing "jazz" leaves only "rock".
    for (const auto& item : SearchHistoryMenu::sortedByText(m_savedFilters)) {
        QAction* action = menu.addAction(item->text());
        action->setCheckable(true);
        action->setChecked(true);
        action->setData(SearchHistoryMenu::itemData(item.data()));
    }
    // Blocks until the menu closes. The menu is a local object, so its actions stay valid for the
    // comparisons below; a dismissed menu returns null and nothing is saved.
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    if (chosen == clearAction)
        m_savedFilters.clear();
    else
        SearchHistory::removeItem(m_savedFilters, SearchHistoryMenu::itemOfAction(m_savedFilters, chosen));
    saveSavedFilters(m_savedFilters);
    showSavedFilters(m_savedFilters);
}

void TreeBaseFavoritesFrame::slot_customContextMenuRequested(const QPoint&)
{
    slot_buttConfClicked();
}

void TreeBaseFavoritesFrame::slot_folderClicked(QAction* action)
{
    // An empty text makes slot_Search clear the filter; a folder's name goes in as if it had been
    // typed. This slot does not write the name into the filter box.
    if (action->data().toInt() == kShowAllFolders)
        slot_Search(QString());
    else
        slot_Search(action->text());
}

void TreeBaseFavoritesFrame::slot_nextView()
{
    // Emits directly, so unlike the button's click it does not pass through an override of
    // requestNextView.
    emit signal_nextView(m_nextViewButton, false);
}

void TreeBaseFavoritesFrame::onFilterCleared()
{
}

void TreeBaseFavoritesFrame::onFilter(const QString&)
{
}

void TreeBaseFavoritesFrame::loadSavedFilters(SearchHistoryList& list)
{
    AppSettings::instance().GetFavSearchItem(list);
}

void TreeBaseFavoritesFrame::saveSavedFilters(const SearchHistoryList& list)
{
    // Stored before the signal, so a listener that reloads from the settings gets the new list. An
    // override that skips this version has to notify the other pages itself.
    AppSettings::instance().SetFavSearchItem(list);
    emit signal_searchHistorySaved(this);
}

void TreeBaseFavoritesFrame::showSavedFilters(const SearchHistoryList& list)
{
    m_tagsLabel->updateHtml(list, tr("Hold down control key to search"), true);
}

void TreeBaseFavoritesFrame::requestNextView()
{
    emit signal_nextView(m_nextViewButton, true);
}

void TreeBaseFavoritesFrame::focusInEvent(QFocusEvent* event)
{
    // Asks centerWidget() where the base class uses m_center: with a splitter, focus goes to the
    // part in the center and not to the splitter around it.
    if (QWidget* center = centerWidget())
        center->setFocus();
    else
        TreeBaseFrame::focusInEvent(event);
}
