#pragma once

#include "player/panes/treebaseframe.h"

#include <QTimer>

class LineEditLabel;
class Preset;
class QPushButton;
class StationPanel;
class TreeStationPanelFrame;
class TreeStations;

// One result tab of the Search pane: the stations of one kind of search,
// the selected station's page at the right (shown 500 ms after the last
// selection change), and a filter line with a "Clear filter" button that
// appear when the user types into the list. GUI thread only.
class TreeQuickSearchListFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeQuickSearchListFrame(QWidget* parent = nullptr);

    TreeStations* list() const { return m_list; }
    StationPanel* stationPanel() const;
    void showStationPanel(bool show);
    void initPane() override;
    // Null until the first typed character.
    LineEditLabel* filterLine() const { return m_filterLine; }
    QPushButton* clearButton() const { return m_clearButton; }

signals:
    void signal_timerSelChanged(Preset* preset);
    void signal_startFiltering(const QString& text);
    void signal_clearFilter();

public slots:
    void slot_selChanged(Preset* preset);
    void slot_selChanged();
    void slot_streamChanged(Preset* preset);
    void slot_startFiltering(QChar character);
    void slot_filterSearch(const QString& text);
    void slot_filterClear();
    void slot_filterCleared(int count);
    void slot_filterHidden();

private:
    void createFilterLine();
    void createClearButton();
    void placeClearButton(int width, int height);

    TreeStations* m_list;
    TreeStationPanelFrame* m_panelFrame = nullptr;
    QTimer m_selectionTimer;
    LineEditLabel* m_filterLine = nullptr;
    QPushButton* m_clearButton = nullptr;
};
