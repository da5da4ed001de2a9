/*
 * Assembles the search pane from a search box, a "Search by" page and one result tab per search
 * kind, and keeps the count line below them in step with the visible tab. The parts are made by
 * setUpStep, one piece per call, so until the last step some members are null and many methods
 * check for that. A kind is an index into m_resultFrames, and kind 0 is the text search. Searches
 * report their counts through updateSearchCount, which stores a line per kind; a change of tab
 * shows the stored line again.
 */
#include "player/panes/treequicksearchframe.h"

#include "player/dialogs/scopedstylesheet.h"
#include "player/panes/tabwidgetsearch.h"
#include "player/panes/treemapframe.h"
#include "player/panes/treequicksearchlistframe.h"
#include "player/panes/treequicksearchnavframe.h"
#include "player/panes/treequicksearchnavviewtree.h"
#include "player/panes/treesearchboxframe.h"
#include "player/panes/treesearchlistview.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "player/storage/stylesheets.h"

#include "qtextlib/widgethelpers.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

const int kCountLabelHeight = 20;
// The navigator index for which slot_selectChanged leaves the lists' page as it is.
const int kNoPage = 4;

} // namespace

TreeQuickSearchFrame::TreeQuickSearchFrame(QWidget* parent)
    : TreeBaseFrame(parent, true)
{
    setObjectName(QStringLiteral("TreeQuickSearchFrame"));
}

void TreeQuickSearchFrame::setUp(const QString& headerText)
{
    // Runs the whole set-up in one go, and finishes a set-up that setUpStep has already begun.
    while (setUpStep(headerText)) {
    }
}

// Each step holds the window a few milliseconds; all in one turn they
// would hold it too long. The result frames come one per step, made where
// the tabs keep their pages: moved there, each would be restyled with all
// its children.
bool TreeQuickSearchFrame::setUpStep(const QString& headerText)
{
    // Steps 0 and 1 come first, then one step per result frame. With 4 kinds framesEnd would be 6:
    // frames in steps 2 to 5, tabs in 6, connections in 7, start in 8, and the tenth call returns
    // false.
    const int framesEnd = 2 + kSearchKinds;
    const int step = m_stepsDone;
    if (step == 0)
        createParts();
    else if (step == 1)
        createTabs(headerText);
    else if (step < framesEnd)
        createResultFrame();
    else if (step == framesEnd)
        addResultTabs();
    else if (step == framesEnd + 1)
        connectParts();
    else if (step == framesEnd + 2)
        initParts();
    else
        return false;
    ++m_stepsDone;
    // True is also returned for the last piece of work; only the call after it returns false, so a
    // caller goes on until then.
    return true;
}

void TreeQuickSearchFrame::createParts()
{
    // Before the children: set over a built tree, it restyles every widget
    // of it at once.
    applyStyleSheet(this);
    m_map = new TreeMapFrame(this);
    m_searchBox = new TreeSearchBoxFrame(this);
}

void TreeQuickSearchFrame::createResultFrame()
{
    // Needs m_tabs from the step before, as the frame is created directly under the parent of the
    // tab pages.
    auto* frame = new TreeQuickSearchListFrame(QT_EXT::tabPagesParent(m_tabs));
    if (AppSettings::instance().GetShowFavoritesStationPanel())
        frame->showStationPanel(true);
    // The position in this list is the frame's kind, so the order of creation must stay the order
    // of the kinds.
    m_resultFrames << frame;
    m_searchBox->watchList(frame->list());
    frame->initPane();
}

void TreeQuickSearchFrame::createTabs(const QString& headerText)
{
    // The label must exist before the tabs are connected: adding the first tab emits
    // currentChanged, and that slot writes to the label.
    m_countLabel = new QLabel(this);
    // The label repeats the search text, which as plain text is shown literally even if it looks
    // like markup.
    m_countLabel->setTextFormat(Qt::PlainText);
    setHeaderText(headerText);
    setTopWidget(m_searchBox, kSearchBoxHeight);
    m_tabs = new TabWidgetSearch(this);
    connect(m_tabs, &QTabWidget::currentChanged, this, &TreeQuickSearchFrame::slot_tabCurrentChanged);
    setCenterWidget(m_tabs);
    m_tabs->addSearchByTab(m_map);
}

void TreeQuickSearchFrame::addResultTabs()
{
    // A list of frame pointers does not convert to a list of widget pointers, so it is copied
    // element by element.
    m_tabs->addResultTabs(QList<QWidget*>(m_resultFrames.begin(), m_resultFrames.end()));
}

void TreeQuickSearchFrame::connectParts()
{
    m_countLabel->setObjectName(QStringLiteral("lblSearchCount"));
    m_countLabel->setMargin(2);
    setScopedStyleSheet(m_countLabel, headerLabelStyleSheet(), true);
    setBottomWidget(m_countLabel, kCountLabelHeight);
    // Needs the frames from the earlier steps; before them resultList(0) would be null.
    m_searchBox->setResultsWidgets(resultList(0), m_map);
    connect(m_map->navigatorFrame()->navigator(), &TreeQuickSearchNavViewTree::signal_selectChanged, this,
            &TreeQuickSearchFrame::slot_selectChanged);
    connect(m_searchBox, &TreeSearchBoxFrame::signal_updateSearchCount, this,
            &TreeQuickSearchFrame::slot_updateSearchCount);
    connect(m_searchBox, &TreeSearchBoxFrame::signal_mainWidget, this, &TreeQuickSearchFrame::slot_mainWidget);
}

void TreeQuickSearchFrame::initParts()
{
    m_map->initPane();
    initPane();
}

TreeQuickSearchListFrame* TreeQuickSearchFrame::resultFrame(int kind) const
{
    // value() returns null for a kind that is negative or whose frame is not made yet, where
    // operator[] would not check the range.
    return m_resultFrames.value(kind);
}

TreeStations* TreeQuickSearchFrame::resultList(int kind) const
{
    TreeQuickSearchListFrame* frame = resultFrame(kind);
    return frame ? frame->list() : nullptr;
}

// The "Search by" page stands for the text search's list.
int TreeQuickSearchFrame::currentKind() const
{
    // Before the tabs exist the kind is 0 as well, so callers always get a usable index.
    const int kind = m_tabs ? m_tabs->kindOf(m_tabs->currentWidget()) : -1;
    return kind >= 0 ? kind : 0;
}

TreeStations* TreeQuickSearchFrame::currentList() const
{
    return resultList(currentKind());
}

void TreeQuickSearchFrame::setSearchText(int kind, const QString& text)
{
    // Only the text search has its words in the search box; the other kinds just rename their tab.
    if (kind == 0 && m_searchBox)
        m_searchBox->setSearchText(text);
    if (m_tabs)
        m_tabs->setTabTextOf(resultFrame(kind), text);
}

void TreeQuickSearchFrame::setListView(int kind)
{
    TreeQuickSearchListFrame* frame = resultFrame(kind);
    // This check also covers m_tabs and m_searchBox: both are made in earlier steps than any
    // result frame.
    if (!frame)
        return;
    m_tabs->setCurrentWidget(frame);
    m_searchBox->showResults(true);
}

void TreeQuickSearchFrame::setMapView()
{
    if (!m_tabs)
        return;
    m_tabs->setCurrentWidget(m_map);
    // No check of its own is needed: the box and the map are made in the step before the tabs.
    m_searchBox->showMap(true);
}

// "g:rock" shows as "rock"; "country:X" has no one-letter prefix.
void TreeQuickSearchFrame::updateSearchCount(int kind, int count, const QString& text)
{
    QString line = QStringLiteral("%1 %2").arg(count).arg(tr("stations found"));
    if (!text.isEmpty()) {
        // The prefix goes only if something follows it: 12 hits for "g:rock" give "12 stations
        // found (rock)", while a bare "g:" has just two characters and stays whole.
        const QString shown = text.size() > 2 && text.at(1) == QLatin1Char(':') ? text.mid(2) : text;
        line += QStringLiteral(" (%1)").arg(shown);
    }
    // Kept even while the label does not exist, so that slot_tabCurrentChanged can show it later.
    m_statusTexts.insert(kind, line);
    if (m_countLabel)
        m_countLabel->setText(line);
}

void TreeQuickSearchFrame::slot_updateSearchCount(int count, const QString& text)
{
    // The signal names no kind, so the count is credited to the tab that is current when it
    // arrives.
    updateSearchCount(currentKind(), count, text);
}

void TreeQuickSearchFrame::showSearchBox(bool expanded)
{
    if (m_searchBox)
        setSearchBoxHeight(expanded ? kSearchBoxHeight : kSearchBoxCollapsedHeight);
}

void TreeQuickSearchFrame::toggleShowSearchBox()
{
    // The state is read from the height itself, so there is no separate flag that could disagree
    // with it.
    setSearchBoxHeight(topHeight() <= kSearchBoxCollapsedHeight ? kSearchBoxHeight : kSearchBoxCollapsedHeight);
}

void TreeQuickSearchFrame::setSearchBoxHeight(int height)
{
    setTopHeight(height);
    QResizeEvent event(size(), size());
    // The frame's own size has not changed, so Qt would send no resize event. Calling the handler
    // with the same old and new size lays the parts out for the new top height.
    resizeEvent(&event);
    if (centerWidget())
        centerWidget()->setFocus();
}

void TreeQuickSearchFrame::slot_selectChanged(int index, const QStringList&)
{
    if (index != kNoPage && m_map)
        m_map->listView()->showPage(index);
}

void TreeQuickSearchFrame::slot_mainWidget(QWidget* widget)
{
    // The null check matters before set-up, when m_map is null too and a null widget would pass as
    // the map.
    if (widget && widget == m_map)
        setMapView();
    else
        setListView(0);
}

// A result tab no search has filled says how to fill it.
void TreeQuickSearchFrame::slot_tabCurrentChanged(int index)
{
    const int kind = m_tabs->kindOf(m_tabs->widget(index));
    // The "Search by" page has no kind and leaves the label unchanged. For a result tab the hint
    // is only the fallback when no line is stored for its kind.
    if (kind >= 0)
        m_countLabel->setText(m_statusTexts.value(kind, emptyTabHint(kind)));
}

QString TreeQuickSearchFrame::emptyTabHint(int kind)
{
    switch (kind) {
    case 1:
        return tr("Pick a country or state on the Search by page");
    case 2:
        return tr("Pick a genre or tag on the Search by page");
    case 3:
        return tr("Pick a network on the Search by page");
    default:
        return tr("Type a station, genre or place in the search box");
    }
}


void TreeQuickSearchFrame::initPane()
{
    if (isInitialized())
        return;
    // The text search's list gets the focus once, on the first run; later calls return above and
    // leave the focus where the user put it.
    if (TreeStations* list = resultList(0))
        list->setFocus();
    TreeBaseFrame::initPane();
}

void TreeQuickSearchFrame::focusInEvent(QFocusEvent* event)
{
    // The pane hands its focus on to the search box. Before the first set-up step there is no box,
    // and the base class handles the event.
    if (m_searchBox)
        m_searchBox->setFocus();
    else
        TreeBaseFrame::focusInEvent(event);
}
