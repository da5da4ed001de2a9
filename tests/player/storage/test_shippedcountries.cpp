/*
 * Pins down the content of the shipped countries, states, networks, capitals and flags, so that an
 * edit to the data shows up as a failed count or look-up. Some tests read the resource files
 * directly and check their raw lines and line ends; the others ask the tables that AppSettings has
 * loaded from them. All look-ups go through the one CCountriesFile of the AppSettings singleton
 * and only read it, so the tests depend on no order among themselves. A deliberate change to the
 * data needs the numbers here changed with it.
 */
#include "player/storage/appsettings.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/testmain.h"

#include <QTextCodec>

using NS_COUNTRIES::CCountriesFile;
using NS_COUNTRIES::CountryApp;
using StorageTest::hasPicture;

namespace {

// The lines of a resource up to its first blank line, or all of them.
QStringList resourceLines(const QString& name, bool firstSection)
{
    QFile file(AppSettings::resourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The bytes are Windows-1252, where an accented letter is a single byte; read as UTF-8 such
    // letters would be lost.
    const QString text = QTextCodec::codecForName("Windows-1252")->toUnicode(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A null QString equals an empty line. Without a blank line indexOf() gives -1, and mid(0, -1)
    // keeps the whole list.
    if (firstSection)
        lines = lines.mid(0, lines.indexOf(QString()));
    return lines;
}

} // namespace

// The countries and capitals files the program ships, as the settings
// store loads them.
class TestShippedCountries : public QObject
{
    Q_OBJECT
private slots:
    // When this fails, Qt Test runs none of the other tests, so tables that did not load give one
    // failure and not dozens.
    void initTestCase() { QVERIFY(countries().findCountry(QStringLiteral("Afghanistan"))); }

    void countryLines()
    {
        const QStringList lines = resourceLines(QStringLiteral("countries.txt"), true);
        QCOMPARE(lines.size(), 232);
        QCOMPARE(lines.first(), QStringLiteral("AF|AF|Afghanistan|Asia"));
        QVERIFY(lines.contains(QStringLiteral("|GB|UK|Europe")));
        // These lines have an empty first field, the FIPS code: "|GB|UK|Europe" gives UK no FIPS
        // code and the ISO code GB.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^\\|"))).size(), 18);
    }

    void everyLineEndsInCrLf()
    {
        QFile file(AppSettings::resourcePath(QStringLiteral("countries.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Equal counts mean that no line feed stands without its carriage return. resourceLines()
        // splits at the pair, so a bare line feed would join two countries into one line.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
    }

    void regionsAndTheirCountries_data()
    {
        // The counts add up to 230, which is the 232 lines of countryLines() less the second lines
        // of UK and USA. A country added to the file changes its region's count and that total.
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("count");
        // UK and USA stand twice in the file, once in the table.
        QTest::newRow("Africa") << "Africa" << 51;
        QTest::newRow("Antarctica") << "Antarctica" << 1;
        QTest::newRow("Asia") << "Asia" << 31;
        QTest::newRow("Atlantic") << "Atlantic" << 1;
        QTest::newRow("Australasia") << "Australasia" << 2;
        QTest::newRow("Caribbean") << "Caribbean" << 26;
        QTest::newRow("Central America") << "Central America" << 7;
        QTest::newRow("Europe") << "Europe" << 51;
        QTest::newRow("Indian Ocean") << "Indian Ocean" << 7;
        QTest::newRow("Middle East") << "Middle East" << 14;
        QTest::newRow("North America") << "North America" << 3;
        QTest::newRow("Pacific") << "Pacific" << 22;
        QTest::newRow("South America") << "South America" << 14;
    }
    void regionsAndTheirCountries()
    {
        QFETCH(QString, region);
        QFETCH(int, count);
        QVERIFY(countries().regions().contains(region));
        QList<CountryApp*> list;
        countries().countriesOfRegion(region, list);
        QCOMPARE(list.size(), count);
    }

    void thirteenRegions()
    {
        QCOMPARE(countries().regions().size(), 13);
        // The regions are kept sorted by name, so first and last follow the alphabet and not the
        // order of the file.
        QCOMPARE(countries().regions().firstKey(), QStringLiteral("Africa"));
        QCOMPARE(countries().regions().lastKey(), QStringLiteral("South America"));
    }

    void codes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fips");
        QTest::addColumn<QString>("iso");
        QTest::newRow("Afghanistan") << "Afghanistan" << "AF" << "AF";
        // Countries whose two codes differ, such as GM and DE, would reveal swapped fields;
        // Afghanistan with AF twice could not.
        QTest::newRow("Germany") << "Germany" << "GM" << "DE";
        QTest::newRow("Algeria") << "Algeria" << "AG" << "DZ";
        QTest::newRow("Andorra") << "Andorra" << "AN" << "AD";
        QTest::newRow("later UK line wins") << "UK" << "" << "GB";
        QTest::newRow("later USA line wins") << "USA" << "" << "US";
        QTest::newRow("Bahamas") << "Bahamas" << "" << "BS";
        QTest::newRow("Antarctica") << "Antarctica" << "" << "AQ";
    }
    void codes()
    {
        QFETCH(QString, name);
        QFETCH(QString, fips);
        QFETCH(QString, iso);
        const CountryApp* country = countries().findCountry(name);
        QVERIFY(country);
        QCOMPARE(country->fipsCode(), fips);
        QCOMPARE(country->GetCode(), iso);
    }

    void states_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("USA") << "USA" << 52 << "AL" << "WY";
        QTest::newRow("Canada") << "Canada" << 14 << "AB" << "YT";
    }
    void states()
    {
        QFETCH(QString, country);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        const CountryApp* found = countries().findCountry(country);
        QCOMPARE(found->statesByName()->size(), count);
        QCOMPARE(found->statesByCode()->size(), count);
        // First and last go by the state's name, not its code: Alabama gives AL and Wyoming gives
        // WY.
        QCOMPARE(found->statesByName()->first()->code, first);
        QCOMPARE(found->statesByName()->last()->code, last);
        QCOMPARE(countries().stateName(country, QStringLiteral("National")), QStringLiteral("National Stations"));
    }

    void stateLookUps()
    {
        QCOMPARE(countries().stateName(QStringLiteral("USA"), QStringLiteral("CA")), QStringLiteral("California"));
        // The longer name "United States" must reach the same states as "USA".
        QCOMPARE(countries().stateName(QStringLiteral("United States"), QStringLiteral("DC")),
                 QStringLiteral("District of Columbia"));
        // A state code counts only within its country: CA is California for the USA and nothing
        // for France.
        QCOMPARE(countries().stateName(QStringLiteral("France"), QStringLiteral("CA")), QString());
        // Both USA and Canada have a state of this name, as states() checks; the look-up by name
        // alone answers Canada.
        QCOMPARE(countries().countryOfState(QStringLiteral("National Stations"))->GetName(), QStringLiteral("Canada"));
        QCOMPARE(countries().countryOfState(QStringLiteral("Texas"))->GetName(), QStringLiteral("USA"));
        QCOMPARE(countries().countryOfState(QStringLiteral("Quebec"))->GetName(), QStringLiteral("Canada"));
    }

    void networks()
    {
        QCOMPARE(countries().networks().size(), 25);
        QCOMPARE(countries().networks().value(QStringLiteral("1.FM")), QStringLiteral("USA"));
        QCOMPARE(countries().networks().value(QStringLiteral("Sveriges Radio")), QStringLiteral("Sweden"));
        QVERIFY(!countries().networks().contains(QStringLiteral("NRJ")));
    }

    void capitalLines()
    {
        const QStringList lines = resourceLines(QStringLiteral("capitals.txt"), false);
        QCOMPARE(lines.size(), 243);
        // A line break at the end of the file would add an empty last entry after the split, and
        // the 243 above would then count one line too many.
        QVERIFY(!lines.last().isEmpty());
    }

    void capitals_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("capital");
        QTest::newRow("USA") << "USA" << "Washington, D.C.";
        QTest::newRow("UK, the last of its lines") << "UK" << "London";
        // The note in brackets is part of the key, so the plain name finds no capital and only
        // "Netherlands (official)" gives Amsterdam.
        QTest::newRow("note kept in the country") << "Netherlands" << "";
        QTest::newRow("with its note") << "Netherlands (official)" << "Amsterdam";
        QTest::newRow("footnote") << "Brunei [a]" << "Bandar Seri Begawan";
        QTest::newRow("Windows-1252 letter") << "Paraguay" << QStringLiteral("Asunci\u00f3n");
        QTest::newRow("blanks around the tab") << "United Arab Emirates" << "Abu Dhabi";
        QTest::newRow("Brasil") << "Brasil" << QStringLiteral("Bras\u00edlia");
    }
    void capitals()
    {
        QFETCH(QString, country);
        QFETCH(QString, capital);
        QCOMPARE(countries().capital(country), capital);
    }

    // Antarctica has no flag in the flag set; every other country has both.
    void everyCountryHasItsFlags()
    {
        for (const QString& region : countries().regions().keys()) {
            QList<CountryApp*> list;
            countries().countriesOfRegion(region, list);
            for (const CountryApp* country : list) {
                // The comparison works both ways: a missing flag fails for any other country, and
                // a flag added for Antarctica fails too.
                const bool expected = country->GetName() != QLatin1String("Antarctica");
                QVERIFY2(hasPicture(country->GetFlag()) == expected, qPrintable(country->GetName()));
                QVERIFY2(hasPicture(country->flagIcon()) == expected, qPrintable(country->GetName()));
            }
        }
    }

    void flagFilesByCodeAndName()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/Flags/Resources/Flags/gb.ico")));
        QVERIFY(QFile::exists(QStringLiteral(":/Flags/Resources/Flags/UK.gif")));
        QVERIFY(QFile::exists(QStringLiteral(":/Flags/Resources/Flags/Sri Lanka.gif")));
        // Icons go by the ISO code and GIFs by the country's name, so the UK has gb.ico and UK.gif
        // but no uk.ico. Resource names are case-sensitive.
        QVERIFY(!QFile::exists(QStringLiteral(":/Flags/Resources/Flags/uk.ico")));
    }

    void flagPathIsInTheResources()
    {
        const QString path = AppSettings::instance().flagPath(QStringLiteral("Sri Lanka"), true);
        QCOMPARE(path, QStringLiteral("qrc:/Flags/Resources/Flags/Sri Lanka.gif"));
        // QFile does not open "qrc:" addresses. Cutting the first three characters leaves
        // ":/Flags/...", the form it takes.
        QVERIFY(QFile::exists(path.mid(3)));
    }

private:
    static CCountriesFile& countries() { return AppSettings::instance().countriesFile(); }
};

VELMORA_TEST_MAIN(TestShippedCountries)
#include "test_shippedcountries.moc"
