/*
 * Stacks several web pages under one bar whose buttons choose the page shown. The constructor asks
 * createPage for a page for each key and files the answer in m_pageOfKey, null included, so a page
 * left out by the settings is found missing by page() and a button for it does nothing. Back and
 * Forward work on whatever currentBrowser finds in the shown page. The Online Directories menu
 * supplies an address, fixed, typed now or typed earlier, and one slot loads it into that page's
 * view, which has to be on show by then.
 */
#include "player/panes/treesearchbrowserframe.h"

#include "player/panes/treebrowserview.h"
#include "player/panes/treegoogleframe.h"
#include "player/panes/treelastfmbrowserframe.h"
#include "player/panes/treeyoutubeframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"

#include <QAction>
#include <QGridLayout>
#include <QIcon>
#include <QInputDialog>
#include <QMenu>
#include <QPair>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>

namespace {

const int kSearchBrowserTopHeight = 48;
const int kSearchBrowserArrowWidth = 24;
// Stands between the addresses in the one stored string, both when it is written and when it is
// split.
const QString kSearchBrowserSeparator = QStringLiteral("|");

const QString kVTunerStartPage = QStringLiteral("/setupapp/guide/asp/BrowseStations/startpage.asp");

// The outside directories of the menu, each with the page it opens.
QList<QPair<QString, QString>> onlineDirectories()
{
    const AppSettings& settings = AppSettings::instance();
    return {{QStringLiteral("MikesRadioWorld"), settings.mikesRadioWorldUrl() + QLatin1Char('/')},
            {QStringLiteral("VTuner"), settings.vTunerUrl() + kVTunerStartPage}};
}

} // namespace

TreeSearchBrowserFrame::TreeSearchBrowserFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
    , m_backButton(new QPushButton(this))
    , m_forwardButton(new QPushButton(this))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("TreeSearchBrowserFrame"));
    setHeaderText(tr("Websites"));
    setCenterWidget(m_pages);
    // Asked once for both, so the Online Directories page and its button exist together or not at
    // all.
    const bool adminMode = AppSettings::instance().isAdminMode(false);
    for (int key = 0; key < kPageKeys; ++key)
        addPage(key, createPage(key, adminMode));
    createTopBar(adminMode);
}

void TreeSearchBrowserFrame::addPage(int key, QWidget* page)
{
    m_pageOfKey.insert(key, page);
    // The stack shows the first page it is given, so at the start the lowest key that has a page
    // is on view.
    if (page)
        m_pages->addWidget(page);
}

QWidget* TreeSearchBrowserFrame::createPage(int key, bool adminMode)
{
    switch (key) {
    case GooglePage: return createGooglePage();
    // Null without YouTube support, yet the bar has the YouTube button all the same; slot_YouTube
    // then returns at once.
    case YouTubePage: return AppSettings::instance().GetYouTubeSupport() ? createYouTubePage() : nullptr;
    case LastFMPage: return new TreeLastFMBrowserFrame(this);
    case OnlineDirectoriesPage: return adminMode ? createOnlineDirectoriesPage() : nullptr;
    default: return nullptr;
    }
}

// The window connects the page's video download when the pane is made.
QWidget* TreeSearchBrowserFrame::createGooglePage()
{
    return new TreeGoogleFrame(this);
}

QWidget* TreeSearchBrowserFrame::createYouTubePage()
{
    auto* page = new TreeYouTubeFrame(this);
    // Done here because slot_YouTube, unlike showAndFocus, does not run initPane.
    page->initPane();
    return page;
}

QWidget* TreeSearchBrowserFrame::createOnlineDirectoriesPage()
{
    auto* page = new TreeBaseFrame(this, true);
    page->setHeaderText(tr("Online Directories"));
    auto* view = new TreeBrowserView(page);
    page->setCenterWidget(view);
    connect(view, &QT_EXT::WebBrowser::signal_PageLoadFinished, this,
            &TreeSearchBrowserFrame::slot_OnlineDirectoriesFinished);
    return page;
}

void TreeSearchBrowserFrame::createTopBar(bool adminMode)
{
    m_topBar = new QFrame(this);
    m_topBar->setObjectName(QStringLiteral("TreeSearchBrowserTopFrame"));
    m_topLayout = new QGridLayout(m_topBar);
    const auto dressArrow = [this](QPushButton* button, const QString& icon, const QString& tip,
                                   void (TreeSearchBrowserFrame::*slot)()) {
        // The constructor made both arrows children of the frame; here they move into the bar.
        button->setParent(m_topBar);
        button->setIcon(QIcon(icon));
        button->setToolTip(tip);
        button->setMaximumWidth(kSearchBrowserArrowWidth);
        connect(button, &QPushButton::clicked, this, slot);
        appendToBar(button);
    };
    dressArrow(m_backButton, QStringLiteral(":/Saffrel/Resources/Left_Blue.ico"), tr("Back"),
               &TreeSearchBrowserFrame::slot_Back);
    dressArrow(m_forwardButton, QStringLiteral(":/Saffrel/Resources/Right_Blue.ico"), tr("Forward"),
               &TreeSearchBrowserFrame::slot_Forward);
    addSiteButton(QStringLiteral("Google"), QStringLiteral(":/Saffrel/Resources/google.ico"),
                  &TreeSearchBrowserFrame::slot_Google);
    addSiteButton(QStringLiteral("YouTube"), QStringLiteral(":/Saffrel/Resources/youtube.jpg"),
                  &TreeSearchBrowserFrame::slot_YouTube);
    addSiteButton(QStringLiteral("LastFM"), QStringLiteral(":/Saffrel/Resources/lastfm.png"),
                  &TreeSearchBrowserFrame::slot_LastFM);
    if (adminMode)
        createOnlineDirectoriesButton();
    applyStyleSheet(m_topBar);
    setTopWidget(m_topBar, kSearchBrowserTopHeight);
}

// One row, each widget in the next column.
void TreeSearchBrowserFrame::appendToBar(QWidget* widget)
{
    // The count of widgets so far is the next free column: Back 0, Forward 1, Google 2, YouTube 3,
    // LastFM 4 and, in admin mode, Online Directories 5.
    m_topLayout->addWidget(widget, 0, m_topLayout->count());
}

QPushButton* TreeSearchBrowserFrame::addSiteButton(const QString& text, const QString& icon,
                                                   void (TreeSearchBrowserFrame::*slot)())
{
    auto* button = new QPushButton(QIcon(icon), text, m_topBar);
    connect(button, &QPushButton::clicked, this, slot);
    appendToBar(button);
    return button;
}

void TreeSearchBrowserFrame::createOnlineDirectoriesButton()
{
    m_directoriesButton = new QToolButton(m_topBar);
    m_directoriesButton->setText(tr("Online Directories"));
    m_directoriesButton->setIcon(QIcon(QStringLiteral(":/Saffrel/Resources/ie_small.png")));
    m_directoriesButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The face of the button emits clicked and only shows the page; the arrow beside it opens the
    // menu.
    m_directoriesButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_directoriesButton, &QToolButton::clicked, this,
            qOverload<>(&TreeSearchBrowserFrame::slot_OnlineDirectories));
    buildOnlineDirectoriesMenu();
    m_directoriesButton->setMenu(m_directoriesMenu);
    appendToBar(m_directoriesButton);
}

// The addresses typed before show under "Previous" as they were stored
// when the pane was made.
void TreeSearchBrowserFrame::buildOnlineDirectoriesMenu()
{
    m_directoriesMenu = new QMenu(this);
    // A menu also emits triggered for the actions of its submenus, so the entries under "Previous"
    // come to the same slot.
    connect(m_directoriesMenu, &QMenu::triggered, this,
            qOverload<QAction*>(&TreeSearchBrowserFrame::slot_OnlineDirectories));
    for (const auto& directory : onlineDirectories())
        m_directoriesMenu->addAction(directory.first)->setData(directory.second);
    m_directoriesMenu->addSeparator();
    // Has no data, unlike the entries with an address; by that the slot knows it must ask for one.
    m_directoriesMenu->addAction(tr("Go") + QStringLiteral("..."));
    m_directoriesMenu->addSeparator();
    const QString stored = AppSettings::instance().GetLastOnlineDirectories();
    // Splitting an empty string gives one empty entry, which would make a "Previous" menu with a
    // blank line.
    if (stored.isEmpty())
        return;
    QMenu* previous = m_directoriesMenu->addMenu(tr("Previous"));
    for (const QString& address : stored.split(kSearchBrowserSeparator))
        previous->addAction(address)->setData(address);
}

void TreeSearchBrowserFrame::showPage(int key)
{
    // For a key without a page the shown page stays.
    if (QWidget* shown = page(key))
        m_pages->setCurrentWidget(shown);
}

QWidget* TreeSearchBrowserFrame::page(int key) const
{
    return m_pageOfKey.value(key);
}

TreeGoogleFrame* TreeSearchBrowserFrame::googlePage() const
{
    return qobject_cast<TreeGoogleFrame*>(page(GooglePage));
}

TreeYouTubeFrame* TreeSearchBrowserFrame::youTubePage() const
{
    return qobject_cast<TreeYouTubeFrame*>(page(YouTubePage));
}

TreeLastFMBrowserFrame* TreeSearchBrowserFrame::lastFMPage() const
{
    return qobject_cast<TreeLastFMBrowserFrame*>(page(LastFMPage));
}

void TreeSearchBrowserFrame::showLastFMPage(const QString& text)
{
    showPage(LastFMPage);
    if (TreeLastFMBrowserFrame* lastFM = lastFMPage())
        lastFM->showTrackPage(text);
}

QT_EXT::WebBrowser* TreeSearchBrowserFrame::currentBrowser() const
{
    QWidget* current = m_pages->currentWidget();
    // A page is either a browser itself or a frame with one in its centre; for a frame with
    // another centre, or none, the answer is null.
    if (auto* view = qobject_cast<QT_EXT::WebBrowser*>(current))
        return view;
    if (auto* frame = qobject_cast<TreeBaseFrame*>(current))
        return qobject_cast<QT_EXT::WebBrowser*>(frame->centerWidget());
    return nullptr;
}

// Nothing happens for a key without a page.
void TreeSearchBrowserFrame::showAndFocus(int key)
{
    QWidget* shown = page(key);
    if (!shown)
        return;
    m_pages->setCurrentWidget(shown);
    // initPane runs at every click, so a page's own version must bear being called again.
    if (auto* frame = qobject_cast<TreeBaseFrame*>(shown))
        frame->initPane();
    shown->setFocus();
}

void TreeSearchBrowserFrame::slot_Google()
{
    showAndFocus(GooglePage);
}

// The page fills itself the first time only.
void TreeSearchBrowserFrame::slot_YouTube()
{
    TreeYouTubeFrame* youTube = youTubePage();
    if (!youTube)
        return;
    m_pages->setCurrentWidget(youTube);
    youTube->loadOnce();
    youTube->setFocus();
}

void TreeSearchBrowserFrame::slot_LastFM()
{
    showAndFocus(LastFMPage);
}

void TreeSearchBrowserFrame::slot_OnlineDirectories()
{
    // Shows the page as it was left; loading takes an entry of the menu.
    showPage(OnlineDirectoriesPage);
}

void TreeSearchBrowserFrame::slot_OnlineDirectories(QAction* action)
{
    const QVariant data = action ? action->data() : QVariant();
    // Comes before the view is looked up: currentBrowser searches the page on show, so without
    // this the address could miss its view. It also means that the page stays up when the question
    // is cancelled.
    showPage(OnlineDirectoriesPage);
    // A null action counts as "Go" and asks too.
    const QString address = data.isNull() ? askOnlineDirectory() : data.toString();
    if (address.isEmpty())
        return;
    auto* view = qobject_cast<TreeBrowserView*>(currentBrowser());
    if (!view)
        return;
    if (!view->isBrowsingEnabled())
        view->enableBrowsing(false);
    view->load(QUrl(address));
    view->setFocus();
}

// A typed address is kept for the "Previous" menu, once: whole entries
// are compared, so an address that is part of a longer one is kept too.
QString TreeSearchBrowserFrame::askOnlineDirectory()
{
    // A cancelled dialog gives an empty text, as blanks do after trimming, and the caller then
    // loads nothing.
    QString address = QInputDialog::getText(this, tr("Go"), tr("URL")).trimmed();
    if (address.isEmpty())
        return QString();
    // Completed before the comparison below, so an address typed once with and once without its
    // http scheme is kept once.
    if (!address.contains(QStringLiteral("://")))
        address.prepend(QStringLiteral("http://"));
    AppSettings& settings = AppSettings::instance();
    QString stored = settings.GetLastOnlineDirectories();
    // With "a" stored, "b" makes "a|b" and a second "a" changes nothing; the first address of all
    // gets no separator before it.
    if (!stored.split(kSearchBrowserSeparator).contains(address))
        stored += (stored.isEmpty() ? QString() : kSearchBrowserSeparator) + address;
    settings.SetLastOnlineDirectories(stored);
    return address;
}

void TreeSearchBrowserFrame::slot_Back()
{
    // Null when the shown page has no web view; the click then does nothing.
    if (QT_EXT::WebBrowser* view = currentBrowser()) {
        view->back();
        view->setFocus();
    }
}

void TreeSearchBrowserFrame::slot_Forward()
{
    if (QT_EXT::WebBrowser* view = currentBrowser()) {
        view->forward();
        view->setFocus();
    }
}

// The page shown now takes the title, whichever it is.
void TreeSearchBrowserFrame::slot_OnlineDirectoriesFinished(QT_EXT::WebBrowser* view)
{
    if (auto* frame = qobject_cast<TreeBaseFrame*>(m_pages->currentWidget()))
        frame->setHeaderText(view->title());
}
