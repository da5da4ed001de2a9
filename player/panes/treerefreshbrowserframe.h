#pragma once

#include "player/panes/treebaseframe.h"

class QGridLayout;
class QPushButton;
class TreeStationView;

// The frame of the panes whose content is a web page or an HTML list filled
// on demand: a title bar and, when asked for, a bar of buttons above or
// below the content whose clicks call the virtual operations below. GUI
// thread only.
class TreeRefreshBrowserFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    enum Buttons { TopBar = 1, RefreshButton = 2, LocalStationsButton = 4, ExportButton = 8 };
    enum BarPosition { BarAtBottom = 0, BarAtTop = 1 };

    // Without buttons there is no bar and the colour is ignored; an empty
    // colour gives the bar the theme's sheet.
    TreeRefreshBrowserFrame(QWidget* parent, int buttons, int position, const QString& backgroundColor);

    // The pane's web view or HTML list.
    virtual QWidget* browser() const;
    // A pane whose content is a station list that is a web page makes it
    // when the pane first shows or the list is first asked for, not with
    // the pane: the window makes every pane at its start, and the first web
    // page starts the whole web engine. Null for the other panes.
    TreeStationView* stationView();
    bool isStationViewMade() const { return m_stationView != nullptr; }
    virtual void refresh();
    virtual void exportStations();
    virtual void showLocalStations();

signals:
    void signal_stationViewMade(TreeStationView* view);

protected slots:
    void slot_Export();
    void slot_Refresh();
    void slot_localStations();

protected:
    // The station list of stationView(), parented to the frame.
    virtual TreeStationView* createStationView();
    void showEvent(QShowEvent* event) override;

    QGridLayout* topBarLayout = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* localStationsButton = nullptr;

private:
    void createBar(int buttons, int position, const QString& backgroundColor);
    QPushButton* addButton(const QString& text, int maximumWidth, void (TreeRefreshBrowserFrame::*slot)());
    // The globe until the window knows the user's country.
    void showUserFlag();

    TreeStationView* m_stationView = nullptr;
};
