#pragma once

#include "player/panes/treebaseframe.h"

class ListCountries;
class QListWidgetItem;
class WeatherBrowserPage;

// The countries page of the search navigator: the country list and, when
// the weather display was on at construction, the selected country's
// weather page beside it, whose stations link the frame passes on. The
// weather page, a web page, comes when the frame first shows: the first
// web page starts the whole web engine. The navigator connects the list's
// activation itself. GUI thread only.
class TreeCountriesFrame : public TreeBaseFrame
{
    Q_OBJECT
public:
    explicit TreeCountriesFrame(QWidget* parent = nullptr);

    ListCountries* countryList() const;
    // Null when the frame was built without the weather page, or before
    // its first show.
    WeatherBrowserPage* locationPage() const;

signals:
    void signal_searchStations();

public slots:
    void slot_countryChanged(QListWidgetItem* item);
    void slot_searchStations();

protected:
    void showEvent(QShowEvent* event) override;
};
