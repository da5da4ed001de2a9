#pragma once

#include "player/panes/treebaseframe.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class Preset;
class QLabel;
class TabWidgetSearch;
class TreeMapFrame;
class TreeQuickSearchListFrame;
class TreeSearchBoxFrame;
class TreeStations;

// The Search pane: the search box on top, the "Search by" page and one
// result tab per search kind (0 text, 1 country or state, 2 genre, 3
// network) in the middle, and the count line of the shown kind at the
// bottom. Empty until setUp. GUI thread only.
class TreeQuickSearchFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    static constexpr int kSearchKinds = 4;
    static constexpr int kSearchBoxHeight = 74;
    static constexpr int kSearchBoxCollapsedHeight = 16;

    explicit TreeQuickSearchFrame(QWidget* parent = nullptr);

    // Builds the pane; run once, right after construction.
    void setUp(const QString& headerText);
    // One step of setUp, for a caller that spreads them over turns of the
    // event loop; false once the pane is built.
    bool setUpStep(const QString& headerText);
    // Null before setUp.
    TreeStations* currentList() const;
    TreeStations* resultList(int kind) const;
    TreeQuickSearchListFrame* resultFrame(int kind) const;
    // A search of the kind started with this value.
    void setSearchText(int kind, const QString& text);
    void setListView(int kind);
    void updateSearchCount(int kind, int count, const QString& text);
    void showSearchBox(bool expanded);
    void initPane() override;

    TabWidgetSearch* tabWidget() const { return m_tabs; }
    TreeMapFrame* mapFrame() const { return m_map; }
    TreeSearchBoxFrame* searchBox() const { return m_searchBox; }
    QLabel* countLabel() const { return m_countLabel; }

public slots:
    void setMapView();
    void toggleShowSearchBox();
    void slot_updateSearchCount(int count, const QString& text);
    void slot_selectChanged(int index, const QStringList& texts);
    void slot_mainWidget(QWidget* widget);
    void slot_tabCurrentChanged(int index);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void createParts();
    void createResultFrame();
    void createTabs(const QString& headerText);
    void addResultTabs();
    void connectParts();
    void initParts();
    void setSearchBoxHeight(int height);
    int currentKind() const;
    // What fills a result tab that no search has filled yet.
    static QString emptyTabHint(int kind);

    TabWidgetSearch* m_tabs = nullptr;
    TreeMapFrame* m_map = nullptr;
    TreeSearchBoxFrame* m_searchBox = nullptr;
    QLabel* m_countLabel = nullptr;
    QList<TreeQuickSearchListFrame*> m_resultFrames;
    QMap<int, QString> m_statusTexts;
    int m_stepsDone = 0;
};
