/*
 * Checks how a starting window hands a number to a copy of the program that runs already. The
 * tests build a real Saffrel window, set Win::CopyDataSink windows beside it in the part of the
 * other copy, call notifyOtherCopy() or the start-up slot, and read what the sinks received. Order
 * of creation matters, because the search stops at the first window that fits. The sinks are
 * locals, so their titles are gone before the next test searches.
 */
#include "platform/win/copydatasink.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <memory>

using namespace WindowTesting;

namespace {

// The class counts as much as the title: the row with "OtherClass" carries the right title and is
// still not reached.
const QString kOtherWindowClass = QStringLiteral("QWidget");

} // namespace

// A starting copy tells the copy that runs already: the first other
// top-level window whose title holds the program's title gets the number.
class TestSaffrelOtherCopy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        StorageTest::settings().SetSoundDevice(0);
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
    }

    void theNumberGoesToTheFirstOtherWindowTitledAsTheProgram_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("reached");
        const QString title = AppSettings::appTitle();
        QTest::newRow("the program's title") << kOtherWindowClass << title << true;
        // Holding the title is enough, so "[title] bob" is found, but the comparison keeps to
        // letter case and the upper-case row is not.
        QTest::newRow("a title holding it") << kOtherWindowClass << QStringLiteral("[") + title + QStringLiteral("] bob")
                                            << true;
        QTest::newRow("another letter case") << kOtherWindowClass << title.toUpper() << false;
        QTest::newRow("another title") << kOtherWindowClass << QStringLiteral("Other player") << false;
        QTest::newRow("another class") << QStringLiteral("OtherClass") << title << false;
    }

    // The window is older than the other copy, so the walk meets it first.
    void theNumberGoesToTheFirstOtherWindowTitledAsTheProgram()
    {
        QFETCH(QString, className);
        QFETCH(QString, title);
        QFETCH(bool, reached);
        Saffrel window;
        // The sender fits the search itself, so a number that arrives at the sink also shows that
        // the sender passed over its own window.
        QVERIFY(window.windowTitle().contains(AppSettings::appTitle()));
        Win::CopyDataSink otherCopy(className, title);
        window.notifyOtherCopy(2);
        const QList<Win::CopyData> received = otherCopy.received();
        QCOMPARE(received.size(), reached ? 1 : 0);
        if (!reached)
            return;
        QCOMPARE(received.first().dwData, quintptr(2));
        QVERIFY(received.first().data.isEmpty());
        // The sink keeps the handle that came with the message; reading that window's title back
        // ties the message to this window.
        QVERIFY(otherCopy.lastSender() != 0);
        QCOMPARE(Win::windowText(otherCopy.lastSender(), 260), window.windowTitle());
    }

    void onlyTheFirstOfTwoCopiesIsTold()
    {
        Saffrel window;
        Win::CopyDataSink first(kOtherWindowClass, AppSettings::appTitle());
        Win::CopyDataSink second(kOtherWindowClass, AppSettings::appTitle());
        window.notifyOtherCopy(1);
        QCOMPARE(first.received().size(), 1);
        QVERIFY(second.received().isEmpty());
    }

    void aWindowAloneTellsNobodyNotItself()
    {
        Saffrel window;
        Win::CopyDataSink untitled(kOtherWindowClass);
        window.notifyOtherCopy(1);
        QVERIFY(untitled.received().isEmpty());
    }

    // A window's title as others read it follows its title.
    void aRetitledWindowIsNoLongerFoundAsACopy()
    {
        // The sink's count traces who is met first: 1 while the older window has another title,
        // still 1 once the older window fits again and takes the number, and 2 after it is
        // destroyed.
        auto older = std::make_unique<Saffrel>();
        older->setWindowTitle(QStringLiteral("Something else"));
        Saffrel window;
        Win::CopyDataSink otherCopy(kOtherWindowClass, AppSettings::appTitle());
        window.notifyOtherCopy(1);
        QCOMPARE(otherCopy.received().size(), 1);
        older->setWindowTitle(AppSettings::appTitle());
        window.notifyOtherCopy(1);
        QCOMPARE(otherCopy.received().size(), 1);
        older.reset();
        window.notifyOtherCopy(1);
        QCOMPARE(otherCopy.received().size(), 2);
    }

    void theStartUpAnnouncesTheNewCopyWithOne()
    {
        Saffrel window;
        Win::CopyDataSink otherCopy(kOtherWindowClass, AppSettings::appTitle());
        TestSupport::ModalBoxHelper boxes;
        // The sink has to stand before this slot runs, since the announcement is sent once, during
        // the start-up.
        window.slot_selectFavs();
        QCOMPARE(otherCopy.received().size(), 1);
        QCOMPARE(otherCopy.received().first().dwData, quintptr(1));
    }
};

VELMORA_TEST_MAIN(TestSaffrelOtherCopy)
#include "test_saffrel_othercopy.moc"
