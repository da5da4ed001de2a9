#pragma once

#include "player/panes/treerefreshbrowserframe.h"

class ComboBoxCountries;
class TreeNewStationsView;
namespace QT_EXT {
class SpinBoxEx;
}

// The New Stations pane: a bar that asks the directory for the stations
// added in the last 1 to 7 days, or for a country's newest ones, above the
// list that shows them. The user's country is chosen in the bar 2 s after
// the pane was made, or when its look-up answers, without a request. GUI
// thread only.
class TreeNewStationsFrame : public TreeRefreshBrowserFrame
{
    Q_OBJECT
public:
    explicit TreeNewStationsFrame(QWidget* parent = nullptr);

    TreeNewStationsView* newStationsView();
    QT_EXT::SpinBoxEx* daysBox() const { return m_days; }
    ComboBoxCountries* countriesBox() const { return m_countries; }

    void refresh() override;
    void showLocalStations() override;

public slots:
    void slot_Init();
    void slot_sbDaysEditingFinished();
    void slot_cbCountriesIndexchanged(int index);

protected:
    TreeStationView* createStationView() override;

private:
    QPushButton* addBarButton(const QString& text, int maximumWidth, void (TreeNewStationsFrame::*slot)());
    void addToBar(QWidget* widget);
    void chooseUsersCountry(const QString& country);

    QT_EXT::SpinBoxEx* m_days;
    ComboBoxCountries* m_countries;
};
