/*
 * Checks a combo box that lists countries under region headers, with an optional catch-all row and
 * the recently used countries on top. The expected rows come from the countries file held by
 * AppSettings, and the tests compare both the row texts and the country behind a row. Recent
 * countries live in the settings file and would shift the rows, so they are removed before each
 * test.
 */
#include "player/dialogs/comboboxcountries.h"
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/countryapp.h"
#include "tests/support/testmain.h"

#include <QSettings>
#include <QSignalSpy>

using NS_COUNTRIES::CountryApp;

namespace {

const CountryApp* country(const QString& name)
{
    return AppSettings::instance().countriesFile().findCountry(name);
}

QStringList texts(const QComboBox& combo)
{
    QStringList all;
    for (int i = 0; i < combo.count(); ++i)
        all << combo.itemText(i);
    return all;
}

// Every region header and every country of the file.
int fullFill()
{
    const NS_COUNTRIES::CCountriesFile& file = AppSettings::instance().countriesFile();
    int rows = 0;
    for (const QString& region : file.regionOrder()) {
        QList<CountryApp*> countries;
        file.countriesOfRegion(region, countries);
        // One row for the header plus its countries, so a region of three adds four. A country
        // listed in two regions counts twice.
        rows += 1 + countries.size();
    }
    return rows;
}

} // namespace

class TestComboBoxCountries : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        StorageTest::editIni(AppSettings::instance().settingsFilePath(), [](QSettings& settings) {
            // A recent country left by another test would add a row and break the exact counts
            // taken from fullFill().
            for (int n = 1; n <= 10; ++n)
                settings.remove(QStringLiteral("LastCountry_ListCountries%1").arg(n));
        });
    }

    void theCatchAllRowComesFirstThenTheRecentCountriesThenEurope()
    {
        // Atlantis isn't in the countries file, so it gets no row and France follows Japan
        // directly.
        AppSettings::instance().SetLastCountries({"Japan", "Atlantis", "France"});
        ComboBoxCountries combo(nullptr, true);
        combo.load(false);
        QCOMPARE(texts(combo).mid(0, 4), QStringList({"None", "Japan", "France", "Europe"}));
        QVERIFY(!combo.countryAt(0));
        QCOMPARE(combo.countryAt(1), country("Japan"));
        // Region headers have no country, just like the catch-all row and an index of -1; the bold
        // font marks them.
        QVERIFY(!combo.countryAt(3));
        QVERIFY(combo.itemData(3, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!combo.countryAt(-1));
        QVERIFY(!combo.isFilling());
    }

    void theFirstPopupFillsOnceAndAForcedLoadAppendsAgain()
    {
        ComboBoxCountries combo;
        QSignalSpy loaded(&combo, &ComboBoxBase::signal_Loaded);
        combo.showPopup();
        combo.hidePopup();
        QCOMPARE(combo.count(), fullFill());
        // The list is already loaded, so the second popup must add no rows and send no second
        // signal_Loaded.
        combo.showPopup();
        combo.hidePopup();
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(combo.count(), fullFill());
        // A forced load doesn't clear first, so every row is there twice until clearItems()
        // empties the box and resets its loaded state.
        combo.load(true);
        QCOMPARE(combo.count(), 2 * fullFill());
        combo.clearItems();
        QCOMPARE(combo.count(), 0);
        QVERIFY(!combo.isLoaded());
    }

    void countriesAreChosenByTheirEnglishName()
    {
        ComboBoxCountries combo;
        combo.load(false);
        combo.selectCountry("france");
        QCOMPARE(combo.currentText(), QStringLiteral("France"));
        QCOMPARE(combo.currentCountryName(), QStringLiteral("France"));
        // An unknown name leaves the selection alone in a box that can't be edited. Once editable,
        // the box shows the name as text, while currentCountryName() still gives the country
        // chosen before.
        combo.selectCountry("Atlantis");
        QCOMPARE(combo.currentText(), QStringLiteral("France"));
        combo.setEditable(true);
        combo.selectCountry("Atlantis");
        QCOMPARE(combo.currentText(), QStringLiteral("Atlantis"));
        QCOMPARE(combo.currentCountryName(), QStringLiteral("France"));
    }

    void anInsertedCountryStandsAfterTheCatchAllRow()
    {
        ComboBoxCountries combo(nullptr, true);
        combo.load(false);
        combo.insertCountry(country("Chile"));
        combo.insertCountry(nullptr);
        QCOMPARE(texts(combo).mid(0, 3), QStringList({"None", "Chile", "Europe"}));
    }
};

VELMORA_TEST_MAIN(TestComboBoxCountries)
#include "test_comboboxcountries.moc"
