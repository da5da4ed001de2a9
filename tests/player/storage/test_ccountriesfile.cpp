#include "player/storage/ccountriesfile.h"
#include "tests/support/testmain.h"

using NS_COUNTRIES::CCountriesFile;

namespace {

// Lines in the shipped files' form: CR LF ends, Windows-1252 text.
QString writeText(const QString& name, const QByteArray& text)
{
    const QString path = QDir::homePath() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

const QByteArray kCountries = "AF|AF|Afghanistan|Asia\r\n"
                              "UK|UK|UK|Europe\r\n"
                              "|GB|UK|Europe\r\n"
                              "  CA|CA|Canada|North America  \r\n"
                              "US|US|USA|North America\r\n"
                              "|| |\r\n"
                              "\r\n"
                              "Country_States|USA\r\n"
                              "CA|California\r\n"
                              "DC||District of Columbia\r\n"
                              "\r\n"
                              "country_states|Atlantis\r\n"
                              "\r\n"
                              "Country_Networks\r\n"
                              "BBC|UK\r\n"
                              "NRJ\r\n"
                              "A|B|C\r\n";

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
        QVERIFY(m_countries.load(writeText(QStringLiteral("countries.txt"), kCountries)));
        QVERIFY(m_countries.loadCapitals(writeText(QStringLiteral("capitals.txt"), kCapitals)));
    }

    void laterCountryLineReplacesTheEarlier()
    {
        const NS_COUNTRIES::CountryApp* uk = m_countries.findCountry(QStringLiteral("UK"));
        QVERIFY(uk);
        QCOMPARE(uk->GetCode(), QStringLiteral("GB"));
        QCOMPARE(uk->fipsCode(), QString());
        QCOMPARE(uk->region(), QStringLiteral("Europe"));
    }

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

    void statesOfACountrySection()
    {
        const NS_COUNTRIES::CountryApp* usa = m_countries.findCountry(QStringLiteral("USA"));
        QVERIFY(usa->hasStates());
        QCOMPARE(usa->statesByCode()->value(QStringLiteral("DC"))->name, QStringLiteral("District of Columbia"));
        QCOMPARE(usa->statesByName()->value(QStringLiteral("California"))->code, QStringLiteral("CA"));
        QVERIFY(!m_countries.findCountry(QStringLiteral("Canada"))->statesByName());
    }

    void regionsInNameOrder()
    {
        QCOMPARE(m_countries.regions().keys(), (QStringList{"Asia", "Europe", "North America"}));
    }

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
