/*
 * Turns an activated row of the country, genre, tag or network list into a call on the
 * StationSearch window. Genres, tags and networks go straight to it, while a country first passes
 * through its states menu if it has states. signal_searchStarted goes out just before a search and
 * is withheld when there is no window, no usable entry or only an article to open. The pages sit
 * in the stack at their Page values, and showPage relies on that order when it picks the list to
 * load.
 */
#include "player/panes/treesearchlistview.h"

#include "player/music/stationsearch.h"
#include "player/panes/listcountries.h"
#include "player/panes/listgenres.h"
#include "player/panes/listnetworks.h"
#include "player/panes/listtags.h"
#include "player/panes/treecountriesframe.h"
#include "player/services/stationfilter.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/countryapp.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>

namespace {

const QString kNationalStateCode = QStringLiteral("National");

bool controlHeld()
{
    return QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

// A search of the text, or with Ctrl held its encyclopaedia article.
template <typename Search>
void searchOrOpenArticle(TreeSearchListView* view, const QString& text, Search search)
{
    StationSearch* window = StationSearch::instance();
    if (!window)
        return;
    // Ctrl is read here and not at the activation, so after a states menu it is the key state at
    // the choice that counts.
    if (controlHeld()) {
        window->openEncyclopediaArticle(text);
        return;
    }
    emit view->signal_searchStarted();
    search(window, text);
}

} // namespace

TreeSearchListView::TreeSearchListView(QWidget* parent)
    : QStackedWidget(parent)
{
}

void TreeSearchListView::initPane()
{
    // showPage calls this again for an index that has no page, so without the flag a bad index
    // would build a second set of pages.
    if (m_pagesCreated)
        return;
    m_pagesCreated = true;
    m_countriesFrame = new TreeCountriesFrame(this);
    m_genres = new ListGenres(this);
    m_tags = new ListTags(this);
    m_networks = new ListNetworks(this);
    // Inserted in Page order into an empty stack, so each page lands at its enum value;
    // insertWidget merely appends when the index lies past the end.
    insertWidget(CountriesPage, m_countriesFrame);
    insertWidget(GenresPage, m_genres);
    insertWidget(TagsPage, m_tags);
    insertWidget(NetworksPage, m_networks);
    ListCountries* countries = countryList();
    connect(countries, &QListWidget::itemActivated, this, &TreeSearchListView::slot_countryItemActivated);
    connect(countries, &ListWidgetBase::signal_iconClicked, this, &TreeSearchListView::slot_countryItemActivated);
    connect(m_genres, &QListWidget::itemActivated, this, &TreeSearchListView::slot_genreItemActivated);
    connect(m_genres, &ListWidgetBase::signal_iconClicked, this, &TreeSearchListView::slot_genreItemActivated);
    connect(m_tags, &QListWidget::itemActivated, this, &TreeSearchListView::slot_tagItemActivated);
    connect(m_tags, &ListWidgetBase::signal_iconClicked, this, &TreeSearchListView::slot_tagItemActivated);
    connect(m_networks, &QListWidget::itemActivated, this, &TreeSearchListView::slot_networkItemActivated);
    connect(m_networks, &ListWidgetBase::signal_iconClicked, this, &TreeSearchListView::slot_networkItemActivated);
}

ListCountries* TreeSearchListView::countryList() const
{
    // Null until initPane has made the frame, so callers that can run earlier must check.
    return m_countriesFrame ? m_countriesFrame->countryList() : nullptr;
}

void TreeSearchListView::showPage(int index)
{
    if (!widget(index))
        initPane();
    // Still no page after initPane means an index outside the stack, such as 7 or -1; stopping
    // here also keeps lists.at(index) within range.
    if (!widget(index))
        return;
    setCurrentIndex(index);
    // Connected once only, since a second connection would run the search twice for one signal.
    if (index == CountriesPage && !m_countriesSearchConnected) {
        m_countriesSearchConnected = true;
        connect(m_countriesFrame, &TreeCountriesFrame::signal_searchStations, this,
                &TreeSearchListView::slot_searchStations);
    }
    // Same order as Page: index 1 is GenresPage and picks m_genres.
    const QList<ListWidgetBase*> lists {countryList(), m_genres, m_tags, m_networks};
    lists.at(index)->loadList(false);
}

void TreeSearchListView::selectCountry(const QString& name)
{
    if (!m_pagesCreated)
        return;
    // The list is given the name from the record found, not the caller's text; an unknown name
    // leaves the selection alone.
    const NS_COUNTRIES::CountryApp* country = AppSettings::instance().countriesFile().findCountry(name);
    if (country)
        countryList()->selectCountry(country->GetName(), false);
}

void TreeSearchListView::searchWholeCountry(const QString& name)
{
    searchOrOpenArticle(this, name, [](StationSearch* window, const QString& text) {
        window->searchCountry(text, false);
    });
}

void TreeSearchListView::slot_countryItemActivated(QListWidgetItem* item)
{
    const NS_COUNTRIES::CountryApp* country = countryList() ? countryList()->countryOfItem(item) : nullptr;
    if (!country)
        return;
    const QString name = country->GetName();
    if (!country->hasStates())
        searchWholeCountry(name);
    else if (!runStatesMenu(*country))
        return;
    // Reached after a search or an opened article, but not after a dismissed menu, which leaves
    // the list's selection as it was.
    selectCountry(name);
}

bool TreeSearchListView::runStatesMenu(const NS_COUNTRIES::CountryApp& country)
{
    QMenu menu(this);
    const NS_COUNTRIES::CState* national = nullptr;
    for (const NS_COUNTRIES::CState* state : *country.statesByName()) {
        // Held back from the plain entries so that it can follow them in bold under its own
        // heading.
        if (state->code == kNationalStateCode) {
            national = state;
            continue;
        }
        menu.addAction(country.flagIcon(), state->name)->setData(state->name);
    }
    // Stays null without a national state. As chosen is not null when compared with it below,
    // national->name is read only if national was found.
    QAction* nationalAction = nullptr;
    if (national) {
        menu.addSeparator();
        nationalAction = menu.addAction(country.flagIcon(), tr("National Stations"));
        QFont bold = nationalAction->font();
        bold.setBold(true);
        nationalAction->setFont(bold);
    }
    menu.addSeparator();
    QAction* allAction = menu.addAction(tr("All Stations"));
    QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return false;
    if (chosen == allAction) {
        searchWholeCountry(country.GetName());
        return true;
    }
    // The national stations are those of the activated country, which
    // need not be the list's current one.
    const QString text = chosen == nationalAction
        ? QStringLiteral("country:") + country.GetName() + QStringLiteral("|state:") + national->name
        : chosen->data().toString();
    // For a country "Canada" whose national state is named "National" the text is
    // "country:Canada|state:National"; any other state passes its bare name, taken from the
    // action's data.
    searchOrOpenArticle(this, text, [](StationSearch* window, const QString& search) {
        window->searchCountryState(search, false);
    });
    return true;
}

void TreeSearchListView::slot_genreItemActivated(QListWidgetItem* item)
{
    const QString genre = m_genres->genreOfItem(item);
    StationSearch* window = StationSearch::instance();
    // Checked before the signal, so listeners hear of a start only when a search follows.
    if (genre.isEmpty() || !window)
        return;
    emit signal_searchStarted();
    window->searchGenre(genre, true);
}

void TreeSearchListView::slot_tagItemActivated(QListWidgetItem* item)
{
    const QString tag = m_tags->tagOfItem(item);
    StationSearch* window = StationSearch::instance();
    if (tag.isEmpty() || !window)
        return;
    emit signal_searchStarted();
    window->searchTags(tag, true);
}

void TreeSearchListView::slot_networkItemActivated(QListWidgetItem* item)
{
    const QString network = m_networks->networkOfItem(item);
    StationSearch* window = StationSearch::instance();
    if (network.isEmpty() || !window)
        return;
    emit signal_searchStarted();
    // Only the network is filled in; the other fields keep what StationFilter starts with.
    StationFilter fields;
    fields.network = network;
    window->searchStations(fields, false);
}

void TreeSearchListView::slot_searchStations()
{
    // Treats the current country as if it had been activated, states menu included. Before the
    // pages exist there is no list to ask.
    if (m_pagesCreated)
        slot_countryItemActivated(countryList()->currentItem());
}
