/*
 * Checks the network list, which keeps the order of delivery and gives rows a logo of 96 by 64
 * pixels. The first test loads through a local HTTP server, and the last feeds the slots directly.
 * Logo paths are built from the network name and are checked without a list.
 */
#include "bassqt/network.h"
#include "player/panes/listnetworks.h"
#include "tests/player/panes/browselisttest.h"
#include "tests/support/testmain.h"

using namespace BrowseListTest;
using TestSupport::HttpRoute;

namespace {

QImage defaultLogo()
{
    // An icon may return a pixmap smaller than asked for, so it is stretched to the exact size,
    // ignoring its proportions.
    return QIcon(QStringLiteral(":/Saffrel/Resources/Network.png"))
        .pixmap(QSize(96, 64))
        .scaled(QSize(96, 64), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .toImage();
}

} // namespace

class TestListNetworks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startDirectory(m_server)); }

    void networksKeepTheirOrderAndShowTheDefaultLogo()
    {
        // The empty name must give no row, and the other three must stay unsorted.
        m_server.route("/radiostations3xml.aspx",
            HttpRoute::text(listReply("Network", {"NRK", "", "1.FM", "BBC"}), "text/xml"));
        ListNetworks list;
        list.loadList(false);
        QTRY_VERIFY_WITH_TIMEOUT(!list.isFilling(), 20000);
        QCOMPARE(list.itemTexts(), QStringList({"NRK", "1.FM", "BBC"}));
        QCOMPARE(list.currentNetwork(), QStringLiteral("NRK"));
        QCOMPARE(list.iconSize(), QSize(96, 64));
        // Two null images compare equal, so a missing resource has to be ruled out before the
        // comparison below.
        QVERIFY(!defaultLogo().isNull());
        const QPixmap shown = list.item(0)->icon().pixmap(QSize(96, 64));
        QCOMPARE(shown.size(), QSize(96, 64));
        QCOMPARE(shown.toImage(), defaultLogo());
    }

    void theLogoResourceIsTheNameWithoutDots_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("path");
        // Only the dots are taken out of the name; the one before "gif" belongs to the ending.
        QTest::newRow("dots go") << "1.FM" << ":/Networks/Resources/Networks/1FM.gif";
        QTest::newRow("blanks stay") << "NL radio" << ":/Networks/Resources/Networks/NL radio.gif";
    }
    void theLogoResourceIsTheNameWithoutDots()
    {
        QFETCH(QString, network);
        QFETCH(QString, path);
        QCOMPARE(ListNetworks::logoPath(network), path);
    }

    void aFailedAnswerStillEndsTheFill()
    {
        ListNetworks list;
        BASS::Network network;
        network.SetName(QStringLiteral("NRJ"));
        list.slot_networkFound(&network);
        // The finishing call alone must clear the filling state and make the first row current.
        list.slot_bnAPIFinished(1, true);
        QCOMPARE(list.currentRow(), 0);
        QVERIFY(!list.isFilling());
        QCOMPARE(list.networkOfItem(nullptr), QString());
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestListNetworks)
#include "test_listnetworks.moc"
