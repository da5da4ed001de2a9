#pragma once

#include <QStackedWidget>

class ListCountries;
class ListGenres;
class ListNetworks;
class ListTags;
class QListWidgetItem;
class TreeCountriesFrame;

namespace NS_COUNTRIES {
class CountryApp;
}

// The lists of the "Search by" page, one page each: countries (with the
// weather beside them), genres, tags and networks. Activating an entry
// starts its station search through the main window; with Ctrl held a
// country opens its encyclopaedia article instead. A country with states
// offers them, its national stations and all stations in a menu. The
// pages are made on first need and load their lists once. GUI thread only.
class TreeSearchListView : public QStackedWidget
{
    Q_OBJECT
public:
    enum Page { CountriesPage, GenresPage, TagsPage, NetworksPage };

    explicit TreeSearchListView(QWidget* parent = nullptr);

    // Makes the four pages; later calls do nothing.
    virtual void initPane();
    void showPage(int index);
    // By the name the countries file knows; nothing before the pages exist.
    void selectCountry(const QString& name);

    TreeCountriesFrame* countriesFrame() const { return m_countriesFrame; }
    ListGenres* genreList() const { return m_genres; }
    ListTags* tagList() const { return m_tags; }
    ListNetworks* networkList() const { return m_networks; }

signals:
    void signal_searchStarted();

public slots:
    void slot_countryItemActivated(QListWidgetItem* item);
    void slot_genreItemActivated(QListWidgetItem* item);
    void slot_tagItemActivated(QListWidgetItem* item);
    void slot_networkItemActivated(QListWidgetItem* item);
    void slot_searchStations();

private:
    ListCountries* countryList() const;
    void searchWholeCountry(const QString& name);
    // False when the menu was dismissed.
    bool runStatesMenu(const NS_COUNTRIES::CountryApp& country);

    TreeCountriesFrame* m_countriesFrame = nullptr;
    ListGenres* m_genres = nullptr;
    ListTags* m_tags = nullptr;
    ListNetworks* m_networks = nullptr;
    bool m_pagesCreated = false;
    bool m_countriesSearchConnected = false;
};
