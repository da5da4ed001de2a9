#pragma once

#include "player/panes/treebaseframe.h"

#include <QPointer>
#include <QString>

class SearchBoxPanel;
class TagsLabel;
class TreeStations;
namespace QT_EXT {
class LineEditFilter;
}

// The search box at the top of the Search pane: the search line with its
// button, the saved search tags under it, which of the pane's main widgets
// (results or "Search by" page) is shown, and the filter counts of the
// result lists passed on to the pane. Built on its first initPane. GUI
// thread only.
class TreeSearchBoxFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxSearchTags = 50;

    explicit TreeSearchBoxFrame(QWidget* parent = nullptr);

    // Runs initPane.
    void setResultsWidgets(QWidget* results, QWidget* map);
    void watchList(TreeStations* list);
    void initPane() override;
    // Shows the text and keeps it as a tag.
    void setSearchText(const QString& text);
    void showResults(bool quiet);
    void showMap(bool quiet);
    QWidget* mainWidget() const { return m_mainWidget; }
    SearchBoxPanel* panel() const { return m_panel; }
    QT_EXT::LineEditFilter* searchLine() const { return m_searchLine; }
    TagsLabel* tagsLabel() const { return m_tagsLabel; }

signals:
    void signal_updateSearchCount(int count, const QString& text);
    void signal_mainWidget(QWidget* widget);

public slots:
    void slot_Filtered(int count, const QString& text);
    void slot_searchButton();
    void slot_searchEditFinished();
    void slot_saveTag();
    // A tag's link: the text after the first "_".
    void slot_tagsLinkClicked(const QString& text);
    // A tag chosen in the label's menu: its text whole.
    void slot_tagSelected(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void showMainWidget(QWidget* widget, bool quiet);
    void createTagsLabel();
    QString tagOfLink(const QString& link) const;

    SearchBoxPanel* m_panel = nullptr;
    QT_EXT::LineEditFilter* m_searchLine = nullptr;
    TagsLabel* m_tagsLabel = nullptr;
    QPointer<QWidget> m_results;
    QPointer<QWidget> m_map;
    QPointer<QWidget> m_mainWidget;
};
