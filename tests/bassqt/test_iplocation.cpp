/*
 * Checks how a geolocation reply in XML is turned into the string fields of IPLocation. Each test
 * hands parse() a literal reply, so no network is involved, and then compares the fields. Some
 * fields are filled beforehand to tell apart what parse() overwrites, what it empties and what it
 * leaves alone.
 */
#include "bassqt/iplocation.h"
#include "tests/support/testmain.h"

class TestIPLocation : public QObject
{
    Q_OBJECT
private slots:
    void everyElementIsRead()
    {
        const QString reply = "<Response><Ip>203.0.113.5</Ip><Status>OK</Status><CountryCode>AT</CountryCode>"
                              "<CountryName>Austria</CountryName><RegionCode>06</RegionCode>"
                              "<RegionName>Steiermark</RegionName><City>Graz &amp; Umgebung</City>"
                              "<ZipPostalCode>8010</ZipPostalCode><Latitude>47.07</Latitude>"
                              "<Longitude>15.44</Longitude><Timezone>Europe/Vienna</Timezone>"
                              "<GmtOffset>3600</GmtOffset><DstOffset>7200</DstOffset></Response>";
        IPLocation location;
        // The reply has no element for this field, and parse() must leave it as it was, unlike the
        // fields that missing elements empty.
        location.cityCode = "kept";
        location.parse(reply);
        QCOMPARE(location.replyText, reply);
        QCOMPARE(location.Ip, QString("203.0.113.5"));
        QCOMPARE(location.Status, QString("OK"));
        QCOMPARE(location.CountryCode, QString("AT"));
        QCOMPARE(location.CountryName, QString("Austria"));
        // Codes and numbers stay text, so the leading zero of the region survives.
        QCOMPARE(location.RegionCode, QString("06"));
        QCOMPARE(location.RegionName, QString("Steiermark"));
        // Entities are decoded in the field, while replyText above keeps the reply exactly as
        // received.
        QCOMPARE(location.City, QString("Graz & Umgebung"));
        QCOMPARE(location.ZipPostalCode, QString("8010"));
        QCOMPARE(location.Latitude, QString("47.07"));
        QCOMPARE(location.Longitude, QString("15.44"));
        QCOMPARE(location.Timezone, QString("Europe/Vienna"));
        QCOMPARE(location.GmtOffset, QString("3600"));
        QCOMPARE(location.DstOffset, QString("7200"));
        QCOMPARE(location.cityCode, QString("kept"));
    }

    void missingElementsEmptyTheirFields()
    {
        IPLocation location;
        // Old values stand in for an earlier lookup: City has no element this time and must not
        // keep "old", while Latitude is replaced by the new 3.5.
        location.City = "old";
        location.Latitude = "1";
        location.parse("<Response><ip>198.51.100.7</ip><latitude>3.5</latitude></Response>");
        QCOMPARE(location.Ip, QString("198.51.100.7")); // names in any letter case
        QCOMPARE(location.Latitude, QString("3.5"));
        QVERIFY(location.City.isEmpty());
        QVERIFY(location.CountryName.isEmpty());
    }

    void longCountryNamesAreShortened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("USA") << "United States" << "USA";
        QTest::newRow("UK") << "United Kingdom of Great Britain" << "UK";
        // Element names match in any letter case, but the country name itself is compared exactly,
        // so this one passes through unchanged.
        QTest::newRow("letter case counts") << "united states" << "united states";
        QTest::newRow("other") << "Austria" << "Austria";
    }
    void longCountryNamesAreShortened()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        IPLocation location;
        // A lone element without the Response root is enough for the field to be read.
        location.parse("<CountryName>" + name + "</CountryName>");
        QCOMPARE(location.CountryName, shown);
    }
};

VELMORA_TEST_MAIN(TestIPLocation)
#include "test_iplocation.moc"
