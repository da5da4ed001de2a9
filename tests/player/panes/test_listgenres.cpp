/*
 * Checks how genre names become rows: unwanted names are filtered out, duplicates merged, the rest
 * sorted, and Dubstep added if it was not delivered. One test takes the whole way through a local
 * HTTP server; the others call the list's slots directly, first one call per genre and then the
 * finishing call that completes the list. The last test loads a language file and checks that a
 * translated row still gives its English name.
 */
#include "bassqt/genre.h"
#include "player/panes/listgenres.h"
#include "player/storage/clangmanager.h"
#include "tests/player/panes/browselisttest.h"
#include "tests/support/testmain.h"

#include <QFile>
#include <QSignalSpy>

using namespace BrowseListTest;
using TestSupport::HttpRoute;

namespace {

// Each genre object lives for one turn of the loop, so the list has to take what it needs during
// the call.
void deliver(ListGenres& list, const QStringList& names)
{
    for (const QString& name : names) {
        BASS::Genre genre;
        genre.SetName(name);
        list.slot_genreFound(&genre);
    }
}

} // namespace

class TestListGenres : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(startDirectory(m_server)); }

    void theDirectoryAnswerFillsTheListAfterTheLoad()
    {
        // The answer must be in place before loadList sends the request.
        m_server.route("/radiostations3xml.aspx",
            HttpRoute::text(listReply("Genre", {"Jazz", "Blues", "Radio Pop"}), "text/xml"));
        ListGenres list;
        QSignalSpy loaded(&list, &ListWidgetBase::signal_Loaded);
        list.loadList(false);
        QCOMPARE(loaded.count(), 1);
        // The load is reported as done while the rows are still on their way; the end of the fill
        // is a separate, later event.
        QVERIFY(list.isFilling());
        QTRY_VERIFY_WITH_TIMEOUT(!list.isFilling(), 20000);
        // "Radio Pop" is filtered out, the other two are sorted, and Dubstep follows at the end,
        // outside the alphabetical order.
        QCOMPARE(list.itemTexts(), QStringList({"Blues", "Jazz", "Dubstep"}));
        QCOMPARE(list.currentRow(), 0);
    }

    void genreNamesAreFilteredAndSorted_data()
    {
        QTest::addColumn<QStringList>("delivered");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("filter words in any case")
            << QStringList{"Radio Rock", "Numero Uno", "Clasico X", "Brasilian Y", "Pop"}
            << QStringList{"Pop", "Dubstep"};
        // The name with a comma and the exact "All" go; "all" in small letters stays.
        QTest::newRow("a comma, and All only when exact")
            << QStringList{"Rock, Pop", "All", "all"} << QStringList{"all", "Dubstep"};
        QTest::newRow("a genre delivered twice")
            << QStringList{"Jazz", "Blues", "Jazz", ""} << QStringList{"Blues", "Jazz", "Dubstep"};
        // A delivered Dubstep is sorted like other names and not added a second time.
        QTest::newRow("Dubstep delivered keeps its place")
            << QStringList{"Techno", "Dubstep", "Ambient"} << QStringList{"Ambient", "Dubstep", "Techno"};
    }
    void genreNamesAreFilteredAndSorted()
    {
        QFETCH(QStringList, delivered);
        QFETCH(QStringList, rows);
        ListGenres list;
        deliver(list, delivered);
        list.slot_bnAPIFinished(1, true);
        QCOMPARE(list.itemTexts(), rows);
        QCOMPARE(list.currentRow(), 0);
        QCOMPARE(list.currentGenre(), rows.first());
    }

    void theCatchAllRowGivesNoGenre()
    {
        ListGenres list(nullptr, true);
        deliver(list, {"Jazz"});
        list.slot_bnAPIFinished(1, false);
        // The catch-all row stays above the sorted genres; as the current row it gives an empty
        // genre.
        QCOMPARE(list.itemTexts(), QStringList({"None", "Jazz", "Dubstep"}));
        QCOMPARE(list.currentGenre(), QString());
        QCOMPARE(list.genreOfItem(list.item(1)), QStringLiteral("Jazz"));
        QCOMPARE(list.genreOfItem(nullptr), QString());
    }

    // Rows show the interface language's names; the panes search by the
    // English ones. Last: the language stays loaded.
    void theCurrentGenreIsGivenInEnglish()
    {
        const QString path = QDir::homePath() + QStringLiteral("/German.lng");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A line holds the English text, a bar and the translation; the genre pairs follow the
        // ";Genres" line.
        file.write("Play|Abspielen\r\n;Genres\r\nClassical|Klassik\r\n");
        file.close();
        CLangManager::instance().load(path);
        ListGenres list;
        deliver(list, {"Klassik"});
        list.slot_bnAPIFinished(1, false);
        QCOMPARE(list.currentText(), QStringLiteral("Klassik"));
        QCOMPARE(list.currentGenre(), QStringLiteral("Classical"));
    }

private:
    TestSupport::LocalHttpServer m_server;
};

VELMORA_TEST_MAIN(TestListGenres)
#include "test_listgenres.moc"
