#pragma once

#include "player/panes/treestationview.h"

#include <functional>

// The New Stations pane's list: the stations the directory added in the
// last days, or a country's newest, with the date each was added as an
// extra column and sort. Starts sorted by that date, newest first; keeps
// no sort in the settings. GUI thread only.
class TreeNewStationsView : public TreeStationView
{
    Q_OBJECT
public:
    explicit TreeNewStationsView(QWidget* parent = nullptr);

    void sortStations() override;
    void sortActionTriggered(QAction* action) override;
    QString pageRangeTitle(const PresetPtr& first, const PresetPtr& last) override;
    void extraHeaderCells(QString& html) override;
    void extraColumnsHtml(const Preset& station, QString* columns, int* colSpan) override;
    virtual QString extraColumnText(const Preset& station) const;
    // The stations added in the last days (1 to 7).
    virtual void loadNewStations(int days);
    // The directory answers afresh every time, with or without force.
    virtual void requestNewStations(bool force, int days);
    // Up to 50 of the country's stations added in the last 180 days.
    void loadLocalStations(const QString& englishCountry);

    int lastRequestId() const { return m_requestId; }

public slots:
    void slot_SortByDateAdded();

private:
    // A running request stops and the list empties before the next one.
    void startRequest(const std::function<int(BrontalRadioAPI*)>& request);

    QString m_dateAddedTitle;
    int m_requestId = 0;
};
