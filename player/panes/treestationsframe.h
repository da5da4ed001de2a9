#pragma once

#include "player/panes/treebasefavoritesframe.h"

class Preset;
class QTimer;
class StationPanel;
class TreeStations;

// The pane frame around one model-based station list: the list in the
// center, its rapid selection changes reported once 500 ms after the last
// (signal_timerSelChanged), the selected station on the optional station
// panel at the right, and type-ahead filtering started in the filter box
// when the user types into the list. GUI thread only.
class TreeStationsFrame : public TreeBaseFavoritesFrame
{
    Q_OBJECT
public:
    // The frame takes the list as its child; a list without a name is
    // named "TreeStations".
    TreeStationsFrame(QWidget* parent, TreeStations* stationList, const QString& name = QString());

    TreeStations* stationList() const { return m_stationList; }
    StationPanel* stationPanel() const;
    void initPane() override;
    void showStationPanel(bool show) override;
    void showStationOnPanel(Preset* preset);

signals:
    void signal_timerSelChanged(Preset* preset);

public slots:
    void slot_startFiltering(QChar character);
    void slot_selChanged();
    void slot_selChanged(Preset* preset);
    void slot_streamChanged(Preset* preset);

private:
    TreeStations* m_stationList;
    QTimer* m_selectionTimer;
};
