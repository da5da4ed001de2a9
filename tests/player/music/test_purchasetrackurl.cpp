/*
 * Checks that purchaseTrackUrl trims a song text, encodes it as search keywords and appends them
 * to the shop address from the settings, and that a blank text gives no address.
 */
#include "player/music/purchasetrackurl.h"
#include "player/storage/appsettings.h"
#include "tests/support/testmain.h"

// The shop search for a song to buy: the shop's keywords follow the
// address of the settings.
class TestPurchaseTrackUrl : public QObject
{
    Q_OBJECT
private slots:
    void theKeywordsFollowTheShopAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keywords");
        // The text first turns into "A and B - CD", then its blanks become plus signs.
        QTest::newRow("& becomes and, / and ? go") << "A & B - C/D?" << "A+and+B+-+CD";
        QTest::newRow("slash in the artist") << "AC/DC - T.N.T." << "ACDC+-+T.N.T.";
        // A literal plus must be %2B, because a bare one stands for a blank in these keywords.
        QTest::newRow("# and + stay text") << "C# + C++" << "C%23+%2B+C%2B%2B";
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Beyoncé - Halo") << "Beyonc%C3%A9+-+Halo";
        QTest::newRow("outer blanks") << "  Air - Moon  " << "Air+-+Moon";
    }

    void theKeywordsFollowTheShopAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, keywords);
        // The address is read from the settings, so the test holds for whichever shop they name.
        QCOMPARE(purchaseTrackUrl(text), AppSettings::instance().musicShopSearchUrl() + keywords);
    }

    void anEmptyTextHasNoAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        // Trimming leaves nothing here, so this counts as empty too.
        QTest::newRow("blanks") << "   ";
    }

    void anEmptyTextHasNoAddress()
    {
        QFETCH(QString, text);
        QVERIFY(purchaseTrackUrl(text).isEmpty());
    }
};

VELMORA_TEST_MAIN(TestPurchaseTrackUrl)
#include "test_purchasetrackurl.moc"
