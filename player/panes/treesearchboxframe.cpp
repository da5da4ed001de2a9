/*
 * Turns a typed text or a clicked tag into a search by the window and tells the pane which main
 * widget to show. initPane builds the panel once, and until then the search line and the tag label
 * are null, which the methods that use them check. Typed text goes to searchOrConnect and brings
 * up the results; a tag goes to searchDirectory. The results and the map are held by QPointer, so
 * they read as null once deleted.
 */
#include "player/panes/treesearchboxframe.h"

#include "player/music/stationsearch.h"
#include "player/panes/searchboxpanel.h"
#include "player/panes/searchhistorymenu.h"
#include "player/panes/tagslabel.h"
#include "player/panes/tagslabelscroll.h"
#include "player/panes/treestations.h"
#include "player/storage/appsettings.h"
#include "qtextlib/lineeditex.h"
#include "qtextlib/lineeditfilter.h"

#include <QCursor>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kSearchTagsKey = QStringLiteral("SearchTags");
const QString kTagMenuText = QStringLiteral("menu");

void searchSavedTag(const QString& text)
{
    if (text.isEmpty())
        return;
    if (StationSearch* window = StationSearch::instance())
        window->searchDirectory(text);
}

} // namespace

TreeSearchBoxFrame::TreeSearchBoxFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
{
    setObjectName(QStringLiteral("TreeSearchBoxFrame"));
}

void TreeSearchBoxFrame::setResultsWidgets(QWidget* results, QWidget* map)
{
    m_results = results;
    m_map = map;
    // Builds the panel the first time; a later call only replaces the two widgets.
    initPane();
}

void TreeSearchBoxFrame::watchList(TreeStations* list)
{
    // To be called once per list: a second connection would pass every count on twice.
    connect(list, &TreeStations::signal_Filtered, this, &TreeSearchBoxFrame::slot_Filtered);
}

void TreeSearchBoxFrame::initPane()
{
    if (isInitialized())
        return;
    // Set before the building, so that a call coming back here meanwhile does not make a second
    // panel.
    setInitialized();
    QFont font;
    AppSettings::instance().GetFont(font, 3);
    setFont(font);
    m_panel = new SearchBoxPanel(this);
    m_searchLine = m_panel->teSearch;
    connect(m_panel->btSearch, &QToolButton::clicked, this, &TreeSearchBoxFrame::slot_searchButton);
    connect(m_panel->btSaveTag, &QPushButton::clicked, this, &TreeSearchBoxFrame::slot_saveTag);
    createTagsLabel();
    setCenterWidget(m_panel);
    TreeBaseFrame::initPane();
}

void TreeSearchBoxFrame::createTagsLabel()
{
    // The panel's form put its own contents in the strip.
    m_panel->lblSearchTags->createLabel();
    m_tagsLabel = m_panel->lblSearchTags->label();
    if (!m_tagsLabel)
        return;
    m_tagsLabel->setObjectName(kSearchTagsKey);
    m_tagsLabel->setToolTip(tr("Right click to configure"));
    m_tagsLabel->setMaxItems(kMaxSearchTags);
    m_tagsLabel->load();
    // Connected after load, so nothing the label emits while loading starts a search.
    connect(m_tagsLabel, &QLabel::linkActivated, this, &TreeSearchBoxFrame::slot_tagsLinkClicked);
    connect(m_tagsLabel, &TagsLabel::signal_itemSelected, this, &TreeSearchBoxFrame::slot_tagSelected);
}

void TreeSearchBoxFrame::setSearchText(const QString& text)
{
    if (m_searchLine)
        m_searchLine->lineEdit()->setText(text);
    // Checked apart from the line, since the panel can be without a label even after the set-up.
    if (m_tagsLabel) {
        m_tagsLabel->addItem(text);
        m_tagsLabel->save();
    }
}

void TreeSearchBoxFrame::showResults(bool quiet)
{
    showMainWidget(m_results, quiet);
}

void TreeSearchBoxFrame::showMap(bool quiet)
{
    showMainWidget(m_map, quiet);
}

void TreeSearchBoxFrame::showMainWidget(QWidget* widget, bool quiet)
{
    // Recorded in quiet mode too, so mainWidget is right although no signal goes out.
    m_mainWidget = widget;
    if (!quiet)
        emit signal_mainWidget(widget);
}

void TreeSearchBoxFrame::slot_Filtered(int count, const QString& text)
{
    emit signal_updateSearchCount(count, text);
}

void TreeSearchBoxFrame::slot_searchButton()
{
    slot_searchEditFinished();
}

void TreeSearchBoxFrame::slot_searchEditFinished()
{
    if (m_searchLine) {
        if (StationSearch* window = StationSearch::instance())
            window->searchOrConnect(m_searchLine->lineEdit()->text(), QString(), true);
    }
    // The results come up even when there was no window to search.
    showResults(false);
}

void TreeSearchBoxFrame::slot_saveTag()
{
    if (m_tagsLabel)
        m_tagsLabel->slot_customContextMenuRequested(m_tagsLabel->mapFromGlobal(QCursor::pos()));
}

void TreeSearchBoxFrame::slot_tagsLinkClicked(const QString& text)
{
    const QString tag = tagOfLink(text);
    if (tag == kTagMenuText) {
        searchSavedTag(m_tagsLabel ? SearchHistoryMenu::popupMenu(m_tagsLabel->items()) : QString());
        return;
    }
    searchSavedTag(tag);
}

// Before the set-up there is no label to read its own links: the text
// after the first "_" is the tag.
QString TreeSearchBoxFrame::tagOfLink(const QString& link) const
{
    if (m_tagsLabel)
        return m_tagsLabel->textOfLink(link);
    // With "tag_acid_jazz" the first "_" is at 3 and the tag is "acid_jazz"; a link without one is
    // the tag itself.
    const int underscore = link.indexOf(QLatin1Char('_'));
    return underscore >= 0 ? link.mid(underscore + 1) : link;
}

void TreeSearchBoxFrame::slot_tagSelected(const QString& text)
{
    searchSavedTag(text);
}

void TreeSearchBoxFrame::focusInEvent(QFocusEvent* event)
{
    TreeBaseFrame::focusInEvent(event);
    // After the base class, so that the search line ends up with the focus.
    if (m_searchLine)
        m_searchLine->setFocus();
}
