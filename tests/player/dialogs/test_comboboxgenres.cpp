/*
 * Checks how a combo box of genres filters, sorts and selects the names it receives. Some tests
 * hand names straight to its slots, others let it ask a directory played by a local HTTP server. A
 * load only starts the request, so those tests wait until isFilling() turns false. The order of
 * the tests matters: a good answer is cached, so the test that gets one must come after the failed
 * request.
 */
#include "bassqt/genre.h"
#include "player/dialogs/comboboxgenres.h"
#include "player/storage/appsettings.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"
#include "tests/support/testmain.h"

#include <QDir>

using TestSupport::HttpRoute;

namespace {

// Each genre lives for one turn of the loop, so the slot has to take what it needs before it
// returns.
void deliver(ComboBoxGenres& combo, const QStringList& names)
{
    for (const QString& name : names) {
        BASS::Genre genre;
        genre.SetName(name);
        combo.slot_genreFound(&genre);
    }
}

QStringList genreTexts(const QComboBox& combo)
{
    QStringList all;
    for (int i = 0; i < combo.count(); ++i)
        all << combo.itemText(i);
    return all;
}

} // namespace

class TestComboBoxGenres : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        // An answer cached by an earlier run would otherwise be used in place of the server's.
        QDir(AppSettings::instance().cacheFolder()).removeRecursively();
        QVERIFY(m_server.start());
        // The server has to be started first, since its URL is read here.
        AppSettings::setDirectoryUrl(m_server.url().toString());
    }

    void genreNamesAreFilteredAndSorted_data()
    {
        QTest::addColumn<QStringList>("delivered");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("radio and numero in any case")
            << QStringList{"Radio Rock", "NUMERO Uno", "Pop"} << QStringList{"Pop"};
        QTest::newRow("other words stay") << QStringList{"Clasico X", "Brasilian Y"}
                                          << QStringList{"Brasilian Y", "Clasico X"};
        // The comma drops "Rock, Pop" and the exact match drops "All", which leaves only the
        // lower-case "all".
        QTest::newRow("a comma, and All only when exact") << QStringList{"Rock, Pop", "All", "all"}
                                                          << QStringList{"all"};
        QTest::newRow("a genre delivered twice") << QStringList{"Jazz", "", "Jazz"} << QStringList{"Jazz"};
    }
    void genreNamesAreFilteredAndSorted()
    {
        QFETCH(QStringList, delivered);
        QFETCH(QStringList, rows);
        ComboBoxGenres combo;
        deliver(combo, delivered);
        // Ends the delivery; the rows are compared only after this call.
        combo.slot_bnAPIFinished(1, false);
        QCOMPARE(genreTexts(combo), rows);
    }

    // The directory has no answer yet (404), so nothing is kept for later
    // requests either.
    void aFailedRequestEndsWithTheFirstRowCurrent()
    {
        ComboBoxGenres combo(nullptr, true);
        combo.load(false);
        QVERIFY(combo.isFilling());
        // The macro keeps the event loop running while it waits, which the network reply needs in
        // order to arrive.
        QTRY_VERIFY_WITH_TIMEOUT(!combo.isFilling(), 20000);
        QCOMPARE(combo.currentIndex(), 0);
        QCOMPARE(genreTexts(combo), QStringList{"None"});
    }

    // A genre chosen while the list loads is chosen again once it arrives.
    void aGenreChosenWhileLoadingIsChosenOnceItArrives()
    {
        ComboBoxGenres combo;
        combo.load(false);
        // The box has no such row yet, so the name must be remembered until the list is complete.
        combo.selectGenre("Soul");
        deliver(combo, {"Soul", "Funk"});
        combo.slot_bnAPIFinished(1, false);
        // Sorted, Funk comes first, so Soul can't be current just by being the first row.
        QCOMPARE(combo.currentText(), QStringLiteral("Soul"));
    }

    // Last: its answer is kept in the cache.
    void theDirectoryAnswerArrivesAfterTheLoad()
    {
        // Until this route exists the server answers 404, which the failed request above relies
        // on.
        m_server.route("/radiostations3xml.aspx",
            HttpRoute::text("<r><RadioStations><Genre>Jazz</Genre></RadioStations>"
                            "<RadioStations><Genre>Blues</Genre></RadioStations></r>",
                "text/xml"));
        ComboBoxGenres combo(nullptr, true);
        combo.load(false);
        QVERIFY(combo.isFilling());
        // Even the "None" row is missing until the answer is in.
        QCOMPARE(combo.count(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!combo.isFilling(), 20000);
        QCOMPARE(genreTexts(combo), QStringList({"None", "Blues", "Jazz"}));
        QCOMPARE(combo.currentIndex(), 0);
        // The catch-all row stands for no genre, so its name is empty although its text is "None".
        QCOMPARE(combo.currentGenre(), QString());
        combo.setCurrentIndex(1);
        QCOMPARE(combo.currentGenre(), QStringLiteral("Blues"));
        QCOMPARE(combo.currentTag(), QString());
    }

private:
    // A member, so the server keeps running from initTestCase to the last test.
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestComboBoxGenres)
#include "test_comboboxgenres.moc"
