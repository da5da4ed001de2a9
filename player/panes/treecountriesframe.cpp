/*
 * Puts the country list in a horizontal splitter and, if weather is on, an empty widget beside it
 * that showEvent exchanges for the weather page. Until then locationPage is null and
 * slot_countryChanged ignores selections, so showEvent passes the current item on once the page
 * exists.
 */
#include "player/panes/treecountriesframe.h"

#include "player/panes/listcountries.h"
#include "player/panes/weatherbrowserpage.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/countryapp.h"

#include <QSplitter>

namespace {

const int kCountriesPaneWidth = 200;

} // namespace

TreeCountriesFrame::TreeCountriesFrame(QWidget* parent)
    : TreeBaseFrame(parent, false)
{
    auto* list = new ListCountries(this, false);
    connect(list, &ListCountries::signal_timerSelChanged, this, &TreeCountriesFrame::slot_countryChanged);
    createSplitter(QStringLiteral("TreeCountriesFrameSplitter"), Qt::Horizontal);
    splitter()->addWidget(list);
    // Its place is kept, so that the splitter's saved sizes still fit.
    if (AppSettings::instance().GetShowWeather())
        splitter()->addWidget(new QWidget(this));
    setSplitterSizes({kCountriesPaneWidth, kCountriesPaneWidth});
}

// The page shows the country chosen before it came.
void TreeCountriesFrame::showEvent(QShowEvent* event)
{
    if (splitter()->count() > 1 && !locationPage()) {
        auto* page = new WeatherBrowserPage(this);
        // replaceWidget hands the old widget back to the caller, so the placeholder is deleted
        // here.
        delete splitter()->replaceWidget(1, page);
        connect(page, &WeatherBrowserPage::signal_searchStations, this, &TreeCountriesFrame::slot_searchStations);
        slot_countryChanged(countryList()->currentItem());
    }
    TreeBaseFrame::showEvent(event);
}

ListCountries* TreeCountriesFrame::countryList() const
{
    return qobject_cast<ListCountries*>(splitter() ? splitter()->widget(0) : centerWidget());
}

WeatherBrowserPage* TreeCountriesFrame::locationPage() const
{
    // The cast gives null for the plain placeholder, which is how showEvent knows that the page is
    // still to be made.
    return qobject_cast<WeatherBrowserPage*>(rightWidget());
}

void TreeCountriesFrame::slot_countryChanged(QListWidgetItem* item)
{
    WeatherBrowserPage* page = locationPage();
    if (!page)
        return;
    const NS_COUNTRIES::CountryApp* country = countryList()->countryOfItem(item);
    // The setting is read again because it may have been turned off since construction; the page
    // then keeps what it shows.
    if (!country || !AppSettings::instance().GetShowWeather())
        return;
    page->showWeather(CLangManager::instance().countryToEnglish(country->GetName()), true);
}

void TreeCountriesFrame::slot_searchStations()
{
    emit signal_searchStations();
}
