/*
 * Checks the process-wide list of rules that keep unwanted announcements from being taken as
 * songs. The rules are added once before the tests, and each row asks IsExcludedTitle about one
 * title. Other tests follow an excluded announcement through ProcessMetaData, show that the list
 * holds copies, and add rules while a second thread keeps checking titles. As rules stay in the
 * list, a new one must not match a title that another test expects to pass.
 */
#include "bassqt/bassqt.h"
#include "tests/support/debugtrace.h"
#include "tests/support/testmain.h"

#include <atomic>
#include <thread>

using BASS::BassQt;

namespace {

// The list is process-wide and only grows, so every rule here matches only
// the titles of its own rows.
void addRule(const QString& text, const QString& type)
{
    // The item lives on the stack and is gone when the function returns, which works because the
    // list takes a copy.
    BassQt::MetaDataListItem item(text, type);
    BassQt::AddMetaDataListItem(&item);
}

} // namespace

class TestTitleExclusion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestSupport::DebugTrace trace;
        addRule(QStringLiteral("Abs Band - Tune"), QStringLiteral("Abs"));
        addRule(QStringLiteral("advert"), QString());
        // An empty text is contained in any title, so this rule must have no effect; the rows that
        // expect false would fail otherwise.
        addRule(QString(), QString());
        addRule(QStringLiteral("§¤"), QStringLiteral("Chars"));
        addRule(QStringLiteral("^Ad\\d+$"), QStringLiteral("RegEx"));
        addRule(QStringLiteral("Inert"), QStringLiteral("Other"));
        // The expected message has to be announced before the call that prints it. If it never
        // comes, the test fails.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^BassQt::AddMetaDataListItem bad pattern")));
        addRule(QStringLiteral("(unclosed"), QStringLiteral("RegEx"));
        addRule(QStringLiteral("(b+)+$"), QStringLiteral("RegEx"));
    }

    void rules_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("exact rule, same text") << "Abs Band - Tune" << true;
        QTest::newRow("exact rule counts letter case") << "abs band - tune" << false;
        QTest::newRow("exact rule, longer text") << "Abs Band - Tune 2" << false;
        QTest::newRow("contains rule ignores letter case") << "ADVERT break" << true;
        // One character out of the rule's set is enough: the title has § but not ¤.
        QTest::newRow("characters rule") << "Band §1" << true;
        QTest::newRow("characters rule, none present") << "Band 1" << false;
        QTest::newRow("regular expression") << "Ad42" << true;
        QTest::newRow("regular expression counts letter case") << "ad42" << false;
        QTest::newRow("an unknown type never matches") << "Inert" << false;
        QTest::newRow("a bad pattern is left out") << "(unclosed" << false;
        QTest::newRow("an empty title is never excluded") << "" << false;
        // The "!" at the end keeps (b+)+$ from matching, and the ways to split 5000 letters are
        // far too many to try. The matcher has to give up, which counts as no match.
        QTest::newRow("a pattern that backtracks without end gives up") << QString(5000, QLatin1Char('b')) + "!"
                                                                        << false;
    }
    void rules()
    {
        QFETCH(QString, title);
        QTEST(BassQt::IsExcludedTitle(title), "excluded");
    }

    void anExcludedAnnouncementLeavesTheSong()
    {
        BassQt stream;
        BASS::CMetaData fields;
        // The raw text matches the rule ^Ad\d+$ while the title looks like an ordinary song, so
        // the raw text alone must be enough to reject it.
        fields.SetRawText(QStringLiteral("Ad42"));
        fields.SetTitle(QStringLiteral("Band - Tune"));
        QVERIFY(!stream.ProcessMetaData(fields));
        QVERIFY(stream.GetSong().IsEmpty());
    }

    void theListKeepsItsOwnCopy()
    {
        auto* item = new BassQt::MetaDataListItem(QStringLiteral("copied rule"), QStringLiteral("Abs"));
        BassQt::AddMetaDataListItem(item);
        // Changing and then deleting the caller's item must not touch the stored rule: the old
        // text still matches and the new one does not.
        item->SetText(QStringLiteral("changed"));
        delete item;
        QVERIFY(BassQt::IsExcludedTitle(QStringLiteral("copied rule")));
        QVERIFY(!BassQt::IsExcludedTitle(QStringLiteral("changed")));
    }

    void rulesArriveWhileTitlesAreChecked()
    {
        std::atomic<bool> done {false};
        std::atomic<int> checks {0};
        std::thread titles([&] {
            while (!done) {
                BassQt::IsExcludedTitle(QStringLiteral("Some Band - Some Tune"));
                ++checks;
            }
        });
        // Waiting for the first check makes sure that the other thread is running before rules are
        // added, so that the two really overlap.
        while (checks == 0)
            std::this_thread::yield();
        for (int i = 0; i < 500; ++i)
            addRule(QStringLiteral("late rule %1").arg(i), QStringLiteral("Abs"));
        done = true;
        titles.join();
        QVERIFY(BassQt::IsExcludedTitle(QStringLiteral("late rule 499")));
    }
};

VELMORA_TEST_MAIN(TestTitleExclusion)
#include "test_titleexclusion.moc"
