#pragma once

#include "player/panes/treebaseframe.h"
#include "player/storage/searchhistory.h"

class Preset;
class QAction;
class QGridLayout;
class QMenu;
class QPushButton;
class QToolButton;
class TagsLabel;
class TreeStationPanelFrame;
namespace QT_EXT {
class LineEditFilter;
}

// The frame of the favourites pages: a top row (filter box, saved filters
// as tags, Save, Folders, Group by, next view) above the page's center
// widget, and the station panel that can show at the right. The filtering
// itself is the pages' (onFilter, onFilterCleared); with Ctrl held a text
// goes to a directory search instead. The saved filters are kept in the
// settings and shared by the pages through signal_searchHistorySaved.
// GUI thread only.
class TreeBaseFavoritesFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    // An empty name leaves the object name as it is.
    TreeBaseFavoritesFrame(QWidget* parent, const QString& name);
    // Stores the saved filters without signalling: the pane that would
    // hear it is being destroyed too.
    ~TreeBaseFavoritesFrame() override;

    QT_EXT::LineEditFilter* filterBox() const { return m_filterBox; }
    TreeStationPanelFrame* stationPanelFrame() const { return m_stationPanelFrame; }
    TagsLabel* tagsLabel() const { return m_tagsLabel; }
    QPushButton* nextViewButton() const { return m_nextViewButton; }
    QToolButton* foldersButton() const { return m_foldersButton; }
    QToolButton* groupByButton() const { return m_groupByButton; }
    const SearchHistoryList& savedFilters() const { return m_savedFilters; }

    virtual void reloadSavedFilters();
    // Shows the station panel at the right (made on first use) or takes
    // it away; the panel stays for later.
    virtual void showStationPanel(bool show);
    virtual void showStationInPanel(Preset* preset);
    virtual void setNextViewButton(const QIcon& icon, const QString& text, const QString& toolTip);
    // The folders of the cached stations; the window's grouping menu again.
    void refreshFolderMenu();

signals:
    void signal_searchHistorySaved(TreeBaseFrame* frame);
    // next false asks to stay on the current page.
    void signal_nextView(QPushButton* button, bool next);

public slots:
    void slot_Search(const QString& text);
    void slot_searchCleared();
    // A tag's link, or a tag's plain text chosen from a menu.
    void slot_linkClicked(const QString& link);
    void slot_buttSaveClicked();
    void slot_buttViewClicked();
    void slot_buttConfClicked();
    void slot_customContextMenuRequested(const QPoint& point);
    void slot_folderClicked(QAction* action);
    void slot_nextView();

protected:
    virtual void onFilterCleared();
    virtual void onFilter(const QString& text);
    virtual void loadSavedFilters(SearchHistoryList& list);
    virtual void saveSavedFilters(const SearchHistoryList& list);
    virtual void showSavedFilters(const SearchHistoryList& list);
    virtual void requestNextView();

    // The top row's layout: a page may add to it at the next free column.
    QGridLayout* topLayout() const { return m_topLayout; }
    void focusInEvent(QFocusEvent* event) override;

private:
    void buildTopRow(QWidget* top);
    QToolButton* newMenuButton(QWidget* top, const QString& text);

    SearchHistoryList m_savedFilters;
    QGridLayout* m_topLayout = nullptr;
    QT_EXT::LineEditFilter* m_filterBox = nullptr;
    TagsLabel* m_tagsLabel = nullptr;
    QPushButton* m_nextViewButton = nullptr;
    QToolButton* m_foldersButton = nullptr;
    QMenu* m_foldersMenu = nullptr;
    QToolButton* m_groupByButton = nullptr;
    TreeStationPanelFrame* m_stationPanelFrame = nullptr; // a child, made on first use
};
