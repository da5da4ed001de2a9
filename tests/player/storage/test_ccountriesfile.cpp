/*
 * Checks the country, state, network and capital lookups of a CCountriesFile fed from two small
 * files written to the home directory. One object is loaded in the first slot and read by the
 * later ones, so a slot that loaded other data would change what those after it find. The order of
 * a region's countries also depends on the language in the CLangManager singleton, which that test
 * therefore sets for each row. The last slot tries a load that fails and must leave the earlier
 * data in place.
 */
#include "player/storage/ccountriesfile.h"
#include "player/storage/clangmanager.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

using NS_COUNTRIES::CCountriesFile;
using StorageTest::hasPicture;
using StorageTest::writeHomeFile;

namespace {

// Lines in the shipped files' form: CR LF ends, Windows-1252 text.
const QByteArray kCountries = "AF|AF|Afghanistan|Asia\r\n"
                              "UK|UK|UK|Europe\r\n"
                              "|GB|UK|Europe\r\n"
                              "GM|DE|Germany|Europe\r\n"
                              "AU|AT|Austria|Europe\r\n"
                              "SP|ES|Spain|Europe\r\n"
                              "  CA|CA|Canada|North America  \r\n"
                              "US|US|USA|North America\r\n"
                              "|FR|France|Flags\r\n"
                              "XX|FR|Frankreich|Flags\r\n"
                              "|QQ|Nowhere|Flags\r\n"
                              "|| |\r\n"
                              "\r\n"
                              "Country_States|USA\r\n"
                              "CA|California\r\n"
                              "DC||District of Columbia\r\n"
                              "National|National Stations\r\n"
                              "\r\n"
                              "Country_States| Canada\r\n"
                              "ON|Ontario\r\n"
                              "National|National Stations\r\n"
                              "\r\n"
                              "country_states|Atlantis\r\n"
                              "\r\n"
                              "Country_Networks\r\n"
                              "BBC|UK\r\n"
                              "NRJ\r\n"
                              "A|B|C\r\n"
                              "Nowhere FM|\r\n";

// Local names whose order differs from the English one.
const QByteArray kLanguage = ";Countries\n"
                             "Germany|Deutschland\n"
                             "Spain|Espana\n"
                             "Austria|Oesterreich\n"
                             "UK|Vereinigtes Koenigreich\n";

// The form is capital, tab, country. Two lines have blanks around the tab, which must not end up
// in the names, and the last has neither a tab nor a line end.
const QByteArray kCapitals = "Kabul\tAfghanistan\r\n"
                             "Washington, D.C. \t United States of America\r\n"
                             "London \t United Kingdom\r\n"
                             "Asunci\xf3n\tParaguay\r\n"
                             "Amsterdam\tNetherlands (official)\r\n"
                             "Nowhere";

} // namespace

class TestCCountriesFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A failed check in initTestCase makes Qt Test skip the test functions, so none of them
        // runs on half-loaded data.
        QVERIFY(m_countries.load(writeHomeFile(QStringLiteral("countries.txt"), kCountries)));
        QVERIFY(m_countries.loadCapitals(writeHomeFile(QStringLiteral("capitals.txt"), kCapitals)));
    }

    // Two lines name "UK". The second, "|GB|UK|Europe", replaces the whole record instead of
    // filling gaps: the code becomes "GB", and the first field "UK" of the earlier line is gone.
    void laterCountryLineReplacesTheEarlier()
    {
        const NS_COUNTRIES::CountryApp* uk = m_countries.findCountry(QStringLiteral("UK"));
        QVERIFY(uk);
        QCOMPARE(uk->GetCode(), QStringLiteral("GB"));
        QCOMPARE(uk->fipsCode(), QString());
        QCOMPARE(uk->region(), QStringLiteral("Europe"));
    }

    // With a comma in the name, the part behind it counts: "Toronto,  canada" loses its blanks,
    // gets a capital first letter and matches "Canada", while "Canada," leaves nothing to find.
    // Only the first letter is forgiven, so "United kingdom" misses. A null result is compared as
    // an empty string, which Qt treats as equal to "".
    void findCountry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("United Kingdom") << "United Kingdom" << "UK";
        QTest::newRow("lower-case first letter") << "united Kingdom" << "UK";
        QTest::newRow("kingdom in lower case") << "United kingdom" << "";
        QTest::newRow("city and country") << "Toronto,  canada" << "Canada";
        QTest::newRow("comma at the end") << "Canada," << "";
        QTest::newRow("trimmed line") << "Canada" << "Canada";
        QTest::newRow("empty") << "" << "";
    }
    void findCountry()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        const NS_COUNTRIES::CountryApp* country = m_countries.findCountry(name);
        QCOMPARE(country ? country->GetName() : QString(), found);
    }

    // The line "DC||District of Columbia" must give the name behind the doubled bar, not an empty
    // one. A country without a section of states has a null map, so callers ask hasStates or test
    // the pointer before they use it.
    void statesOfACountrySection()
    {
        const NS_COUNTRIES::CountryApp* usa = m_countries.findCountry(QStringLiteral("USA"));
        QVERIFY(usa->hasStates());
        QCOMPARE(usa->statesByCode()->value(QStringLiteral("DC"))->name, QStringLiteral("District of Columbia"));
        QCOMPARE(usa->statesByName()->value(QStringLiteral("California"))->code, QStringLiteral("CA"));
        QVERIFY(!m_countries.findCountry(QStringLiteral("Afghanistan"))->statesByName());
        QVERIFY(!m_countries.findCountry(QStringLiteral("Afghanistan"))->hasStates());
    }

    // The country goes through the same loose matching as in findCountry, but the code must match
    // exactly. "ON" belongs to Canada alone and is therefore unknown for the USA. Atlantis has a
    // section in the data but no country line, so it gives an empty name.
    void stateName_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("by country name") << "USA" << "CA" << "California";
        QTest::newRow("United States") << "United States" << "DC" << "District of Columbia";
        QTest::newRow("city and country") << "Toronto, canada" << "ON" << "Ontario";
        QTest::newRow("country without states") << "Afghanistan" << "CA" << "";
        QTest::newRow("unknown code") << "USA" << "ON" << "";
        QTest::newRow("code is exact") << "USA" << "ca" << "";
        QTest::newRow("unknown country") << "Atlantis" << "CA" << "";
    }
    void stateName()
    {
        QFETCH(QString, country);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(m_countries.stateName(country, code), name);
    }

    void countryOfState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("country");
        // Both the USA and Canada have this state. The USA section comes first in the file, yet
        // Canada wins because countries are searched by name.
        QTest::newRow("first in name order") << "National Stations" << "Canada";
        QTest::newRow("one country") << "California" << "USA";
        QTest::newRow("exact") << "california" << "";
        QTest::newRow("unknown") << "Bavaria" << "";
    }
    void countryOfState()
    {
        QFETCH(QString, state);
        QFETCH(QString, country);
        const NS_COUNTRIES::CountryApp* found = m_countries.countryOfState(state);
        QCOMPARE(found ? found->GetName() : QString(), country);
    }

    // The five country lines for Europe share one key, and the line of bars and a blank adds none.
    void regionsInNameOrder()
    {
        QCOMPARE(m_countries.regions().keys(), (QStringList{"Asia", "Europe", "Flags", "North America"}));
    }

    void countriesOfRegion_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("English names") << QByteArray() << "Europe" << QStringList{"Austria", "Germany", "Spain", "UK"};
        // The German names sort as Deutschland, Espana, Oesterreich, Vereinigtes Koenigreich,
        // hence Germany, Spain, Austria, UK. The entries still report their English names.
        QTest::newRow("local names") << kLanguage << "Europe" << QStringList{"Germany", "Spain", "Austria", "UK"};
        QTest::newRow("region is exact") << QByteArray() << "europe" << QStringList();
    }
    void countriesOfRegion()
    {
        QFETCH(QByteArray, language);
        QFETCH(QString, region);
        QFETCH(QStringList, names);
        // An empty path returns to English, so a row does not inherit the language of the row
        // before it.
        CLangManager::instance().load(language.isEmpty() ? QString() : writeHomeFile(QStringLiteral("Test.lng"), language));
        // The list starts with a country from another region to show that the call empties it
        // first, even when the region is unknown.
        QList<NS_COUNTRIES::CountryApp*> countries{m_countries.findCountry(QStringLiteral("USA"))};
        m_countries.countriesOfRegion(region, countries);
        QStringList found;
        for (const NS_COUNTRIES::CountryApp* country : countries)
            found.append(country->GetName());
        QCOMPARE(found, names);
    }

    // A network line counts only with exactly one bar: "NRJ" has none and "A|B|C" has two, so both
    // are dropped. "Nowhere FM|" stays, with an empty country.
    void networksWithACountry()
    {
        QCOMPARE(m_countries.networks(), (QMap<QString, QString>{{"BBC", "UK"}, {"Nowhere FM", ""}}));
    }

    // The flags are the program's own resources.
    void flags()
    {
        const NS_COUNTRIES::CountryApp* uk = m_countries.findCountry(QStringLiteral("UK"));
        QVERIFY(hasPicture(uk->GetFlag()));
        QVERIFY(hasPicture(uk->flagIcon()));
        // Copies of one Qt picture share a cache key, so different keys show that the two calls
        // give separate pictures.
        QVERIFY(uk->flagIcon().cacheKey() != uk->GetFlag().cacheKey());
    }

    void missingGifFallsBackToTheIco()
    {
        const NS_COUNTRIES::CountryApp* country = m_countries.findCountry(QStringLiteral("Frankreich"));
        QVERIFY(hasPicture(country->GetFlag()));
        QCOMPARE(country->flagIcon().cacheKey(), country->GetFlag().cacheKey());
    }

    // The country itself is still found; only its two pictures are empty.
    void missingIcoGivesNoFlag()
    {
        const NS_COUNTRIES::CountryApp* country = m_countries.findCountry(QStringLiteral("Nowhere"));
        QVERIFY(!hasPicture(country->GetFlag()));
        QVERIFY(!hasPicture(country->flagIcon()));
    }

    // Long country names in the file are reached by the short ones: "United States of America"
    // answers for "USA". Paraguay has no line in the countries file, so a capital does not need
    // one. A line without a tab is all capital and is stored under the empty country name.
    void capitals_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("capital");
        QTest::newRow("USA") << "USA" << "Washington, D.C.";
        QTest::newRow("UK") << "UK" << "London";
        QTest::newRow("Windows-1252") << "Paraguay" << QStringLiteral("Asunci\u00f3n");
        QTest::newRow("note stays part of the country") << "Netherlands" << "";
        QTest::newRow("no tab") << "" << "Nowhere";
    }
    void capitals()
    {
        QFETCH(QString, country);
        QFETCH(QString, capital);
        QCOMPARE(m_countries.capital(country), capital);
    }

    void missingFileChangesNothing()
    {
        QVERIFY(!m_countries.load(QDir::homePath() + QStringLiteral("/none.txt")));
        QVERIFY(m_countries.findCountry(QStringLiteral("UK")));
    }

private:
    CCountriesFile m_countries;
};

VELMORA_TEST_MAIN(TestCCountriesFile)
#include "test_ccountriesfile.moc"
