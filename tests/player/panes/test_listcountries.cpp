/*
 * Checks the country list: region headers with their countries, an optional block of previously
 * chosen countries on top, lookup by name, and tooltips. Saved countries go into the settings
 * before a list loads, and the list writes new choices back to them. Tests compare the visible
 * rows and also read the ini file through a separate settings object, so screen and storage are
 * checked apart. Because the settings outlive a test, the saved keys are removed before each one.
 */
#include "player/panes/listcountries.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/countryapp.h"
#include "tests/player/storage/storagetest.h"
#include "tests/player/panes/browselisttest.h"
#include "tests/support/testmain.h"

#include <QHelpEvent>
#include <QSettings>
#include <QToolTip>

using namespace BrowseListTest;
using NS_COUNTRIES::CountryApp;

namespace {

// The order counts: it is not alphabetical, and the header rows are compared with it as a whole
// list.
const QStringList kRegions = {"Europe", "North America", "Australasia", "Asia", "Africa", "Antarctica", "Atlantic",
    "Caribbean", "Central America", "Indian Ocean", "Middle East", "Pacific", "South America"};

// Gives the entry held by the shared countries file, so the tests can compare pointers with those
// the list returns.
const CountryApp* country(const QString& name)
{
    return AppSettings::instance().countriesFile().findCountry(name);
}

// The region rows are those without a country.
QStringList headerRows(const ListCountries& list)
{
    QStringList headers;
    for (int row = 0; row < list.count(); ++row) {
        if (!list.countryAt(row))
            headers << list.textAt(row);
    }
    return headers;
}

QStringList storedCountries()
{
    // The file is read by a second settings object, which sees only what has been written out, so
    // the flush has to come first.
    AppSettings::instance().flush();
    QSettings settings(AppSettings::instance().settingsFilePath(), QSettings::IniFormat);
    QStringList names;
    // Asks for one key more than the ten that are kept, so an eleventh stored country would show
    // up in the result.
    for (int n = 1; n <= 11; ++n) {
        const QString key = QStringLiteral("LastCountry_ListCountries%1").arg(n);
        if (settings.contains(key))
            names << settings.value(key).toString();
    }
    return names;
}

// To be called before loadList, which builds the block of previous countries from these names.
void storeCountries(const QStringList& names)
{
    AppSettings::instance().SetLastCountries(names);
}

// A tip the list leaves alone reads as none.
QString tipAt(ListCountries& list, const QPoint& pos)
{
    const QString untouched = QStringLiteral("untouched");
    // A known tip is put up first. If the list sets its own, the text changes; if it ignores the
    // event, this one stays and is reported as an empty string.
    QToolTip::showText(list.viewport()->mapToGlobal(pos), untouched, list.viewport());
    QHelpEvent help(QEvent::ToolTip, pos, list.viewport()->mapToGlobal(pos));
    if (!QApplication::sendEvent(list.viewport(), &help))
        return QStringLiteral("not handled");
    const QString tip = QToolTip::text();
    return tip == untouched ? QString() : tip;
}

// Gives the first row with exactly this text, or -1. A previously chosen country can stand in the
// list twice, and then the upper row is found.
int rowOf(const ListCountries& list, const QString& text)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.textAt(row) == text)
            return row;
    }
    return -1;
}

} // namespace

class TestListCountries : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Several tests store countries while others expect none, so all eleven keys go before
        // each test.
        StorageTest::editIni(AppSettings::instance().settingsFilePath(), [](QSettings& settings) {
            for (int n = 1; n <= 11; ++n)
                settings.remove(QStringLiteral("LastCountry_ListCountries%1").arg(n));
        });
    }

    void withoutSavedCountriesTheRegionsComeInTheirOrder()
    {
        ListCountries list;
        list.loadList(false);
        QCOMPARE(list.textAt(0), QStringLiteral("Europe"));
        // A "Previous" header has no country either and would appear here, so equality also shows
        // that there is none.
        QCOMPARE(headerRows(list), kRegions);
        QVERIFY(!list.isFilling());
        // Colour and font must be set on the item itself; without them the item gives an invalid
        // colour and a default font.
        QCOMPARE(list.item(0)->data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::lightGray));
        QVERIFY(list.item(0)->data(Qt::FontRole).value<QFont>().bold());
        const int france = rowOf(list, "France");
        QCOMPARE(list.countryAt(france), country("France"));
        // North America is the second region, so a row above it belongs to Europe.
        QVERIFY(france < rowOf(list, "North America"));
    }

    void savedCountriesStandUnderThePreviousHeader_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("firstRows");
        QTest::newRow("known names") << QStringList{"France", "Japan"}
                                     << QStringList{"Previous", "France", "Japan", "Europe"};
        // The unknown name is dropped, but its header stays even with nothing under it.
        QTest::newRow("names the file no longer knows") << QStringList{"Atlantis"}
                                                        << QStringList{"Previous", "Europe"};
    }
    void savedCountriesStandUnderThePreviousHeader()
    {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, firstRows);
        storeCountries(saved);
        ListCountries list;
        list.loadList(false);
        QCOMPARE(list.itemTexts().mid(0, firstRows.size()), firstRows);
    }

    void aChosenCountryAlreadyAmongThePreviousChangesNothing()
    {
        storeCountries({"France"});
        ListCountries list;
        list.loadList(false);
        const QStringList rows = list.itemTexts();
        list.addLastCountry(country("France"));
        // A null country is accepted and leaves rows and storage as they were.
        list.addLastCountry(nullptr);
        QCOMPARE(list.itemTexts(), rows);
        QCOMPARE(storedCountries(), QStringList{"France"});
    }

    // All choices show until the list is rebuilt; ten are kept.
    void elevenChoicesShowAllAndStoreTheLatestTen()
    {
        storeCountries({"France"});
        ListCountries list;
        list.loadList(false);
        const QStringList chosen = {"Japan", "Chile", "Norway", "Kenya", "Peru", "Spain", "Italy", "Iceland", "Mexico",
            "Canada", "Egypt"};
        for (const QString& name : chosen)
            list.addLastCountry(country(name));
        QStringList latestFirst = chosen;
        std::reverse(latestFirst.begin(), latestFirst.end());
        // Row 0 is the header. Below it come the eleven choices, latest first, and then France
        // from before: twelve rows from index 1.
        QCOMPARE(list.itemTexts().mid(1, 12), latestFirst + QStringList{"France"});
        // Storage holds Egypt back to Chile, ten names. Japan, the oldest choice, and France fall
        // out although both still show.
        QCOMPARE(storedCountries(), latestFirst.mid(0, 10));
    }

    void withoutAHeaderAChoiceGoesOnTop()
    {
        ListCountries list;
        list.loadList(false);
        list.addLastCountry(country("Chile"));
        // No header is added for the first choice; the country takes row 0 and pushes Europe down.
        QCOMPARE(list.itemTexts().mid(0, 2), QStringList({"Chile", "Europe"}));
        QCOMPARE(storedCountries(), QStringList{"Chile"});
    }

    void selectCountryFindsTheEnglishNameInAnyCase()
    {
        ListCountries list;
        list.loadList(false);
        QSignalSpy activated(&list, &QListWidget::itemActivated);
        list.selectCountry("uk", false);
        QCOMPARE(list.currentText(), QStringLiteral("UK"));
        QCOMPARE(list.currentCountry(), country("UK"));
        // An empty name keeps the current row and activates nothing, even though activation is
        // asked for.
        list.selectCountry(QString(), true);
        QCOMPARE(list.currentText(), QStringLiteral("UK"));
        QCOMPARE(activated.count(), 0);
        list.selectCountry("FRANCE", true);
        QCOMPARE(list.currentText(), QStringLiteral("France"));
        // The one activation comes from the last call; the first passed false and the second had
        // no name.
        QCOMPARE(activated.count(), 1);
    }

    void theFlagInvitesAClickAndTheRestOfTheRowShowsItsName()
    {
        storeCountries({"France"});
        ListCountries list;
        list.loadList(false);
        list.resize(300, 400);
        list.show();
        // The tip positions are taken from the rows on screen, so the list has to be visible
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.textAt(1), QStringLiteral("France"));
        QCOMPARE(tipAt(list, iconPoint(list, 1)), QStringLiteral("Click for Stations from France"));
        QCOMPARE(tipAt(list, textPoint(list, 1)), QStringLiteral("France"));
        // Rows 0 and 2 are the headers "Previous" and "Europe"; they have no country and leave the
        // tip alone.
        QCOMPARE(tipAt(list, iconPoint(list, 0)), QString());
        QCOMPARE(tipAt(list, iconPoint(list, 2)), QString());
    }
};

VELMORA_TEST_MAIN(TestListCountries)
#include "test_listcountries.moc"
