/*
 * Checks a pane frame's button bar: which buttons a mask puts on it, whether it sits at the top or
 * bottom, and what each button calls. The tests build a subclass that overrides the three
 * operations, so a click only leaves a word in a list. The flag test also needs the look-up server
 * and the main window, which initTestCase starts once and the later tests share. Stored country
 * and server answer are program-wide state, so each flag row sets both before it builds its frame.
 */
#include "player/panes/treerefreshbrowserframe.h"
#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/panes/countrylookupserver.h"
#include "tests/support/testmain.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// Writes down which of the frame's operations the buttons called.
class CountingFrame : public TreeRefreshBrowserFrame
{
public:
    CountingFrame(int buttons, int position)
        : TreeRefreshBrowserFrame(nullptr, buttons, position, QString())
    {
    }
    QStringList calls;
    void refresh() override { calls << "refresh"; }
    void exportStations() override { calls << "export"; }
    void showLocalStations() override { calls << "local"; }
};

// Both sides of a flag comparison are rendered at this one size, since images of different sizes
// never compare equal.
const QSize kFlagSize(16, 11);

// QIcon has no equality operator, so icons are compared through the pixels they render.
QImage flagPicture(const QIcon& icon)
{
    return icon.pixmap(kFlagSize).toImage();
}

// The globe stands for a country the program has no flag of.
QImage flagOf(const QString& country)
{
    // An empty or unknown name is expected to give null here, which is how a row with an empty
    // flag column comes to expect the globe.
    const NS_COUNTRIES::CountryApp* known = AppSettings::instance().countriesFile().findCountry(country);
    return flagPicture(known ? known->GetFlag() : QIcon(QStringLiteral(":/Saffrel/Resources/Globe.png")));
}

QStringList buttonTexts(const QWidget* bar)
{
    QStringList texts;
    // The casts are unchecked: the bar must have a grid layout holding only push buttons. Items
    // come in the order they were added, and an empty layout gives an empty list.
    auto* layout = static_cast<QGridLayout*>(bar->layout());
    for (int i = 0; i < layout->count(); ++i)
        texts << static_cast<QPushButton*>(layout->itemAt(i)->widget())->text();
    return texts;
}

} // namespace

// The frame of the on-demand web panes: its bar, where it goes, and what its
// buttons call.
class TestTreeRefreshBrowserFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WindowTesting::useInstalledProgram();
        QVERIFY(m_lookup.start());
        AppSettings::instance().SetAppCountry(QStringLiteral("Germany"));
        m_window = WindowTesting::startOfflineWindow(WindowTesting::kClosedDirectory);
    }

    void cleanupTestCase() { delete m_window; }

    void theBarHoldsTheButtonsInTheirOrder_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("all, at the top") << 14 << 1
                                         << QStringList {"&Show Stations...", "Export...", "&Local Stations..."};
        // The mask 2 leaves only the first of the three buttons that 14 gives, while 1 still makes
        // a bar, but with nothing on it. Position 1 means top and 0 bottom.
        QTest::newRow("refresh, at the bottom") << 2 << 0 << QStringList {"&Show Stations..."};
        QTest::newRow("empty bar") << 1 << 1 << QStringList();
    }
    void theBarHoldsTheButtonsInTheirOrder()
    {
        QFETCH(int, buttons);
        QFETCH(int, position);
        QFETCH(QStringList, texts);
        CountingFrame frame(buttons, position);
        QWidget* bar = frame.findChild<QWidget*>("TreeRefreshBrowserTopFrame");
        QVERIFY(bar);
        QCOMPARE(position == 1 ? frame.topWidget() : frame.bottomWidget(), bar);
        QCOMPARE(buttonTexts(bar), texts);
        QVERIFY(frame.header());
    }

    void withoutButtonsThereIsNoBar()
    {
        CountingFrame frame(0, 1);
        QVERIFY(!frame.findChild<QWidget*>("TreeRefreshBrowserTopFrame"));
        QVERIFY(!frame.topWidget());
        QCOMPARE(frame.objectName(), QString("TreeRefreshBrowserFrame"));
    }

    void theButtonsCallTheirOperations()
    {
        CountingFrame frame(14, 1);
        auto* content = new QWidget(&frame);
        frame.setCenterWidget(content);
        QCOMPARE(frame.browser(), content);
        const QList<QPushButton*> buttons = frame.findChildren<QPushButton*>();
        // findChildren follows the order of the child objects, so the expected calls also fix the
        // order in which the buttons joined the bar.
        for (QPushButton* button : buttons)
            button->click();
        QCOMPARE(frame.calls, QStringList({"refresh", "export", "local"}));
    }

    // The Local Stations button shows the user's flag: at once when the
    // country is stored, after the window's look-up otherwise.
    void localStationsShowsTheUsersFlag_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<QString>("flag");
        QTest::newRow("stored") << "Germany" << QByteArray() << "Germany";
        QTest::newRow("looked up") << "" << QByteArray("France") << "France";
        QTest::newRow("nothing found") << "" << QByteArray() << "";
        QTest::newRow("no flag for it") << "Atlantis" << QByteArray() << "";
    }
    void localStationsShowsTheUsersFlag()
    {
        QFETCH(QString, stored);
        QFETCH(QByteArray, found);
        QFETCH(QString, flag);
        AppSettings::instance().SetAppCountry(stored);
        m_lookup.answer(found, 0);
        m_lookup.use(true);
        // Counted before the frame exists, so that a request made while building it would show.
        const int requests = m_lookup.requestCount();
        CountingFrame frame(TreeRefreshBrowserFrame::LocalStationsButton, 1);
        QPushButton* button = frame.findChild<QPushButton*>();
        QVERIFY(button);
        if (stored.isEmpty()) {
            QCOMPARE(flagPicture(button->icon()), flagOf(QString()));
            // The country must become non-empty even in the row where the server finds nothing.
            // Waiting for it matters there, because the globe is expected both before and after
            // the look-up and the icon alone would pass at once.
            QTRY_VERIFY_WITH_TIMEOUT(!AppSettings::instance().GetAppCountry().isEmpty(), 10000);
            QTRY_COMPARE(flagPicture(button->icon()), flagOf(flag));
            return;
        }
        QCOMPARE(flagPicture(button->icon()), flagOf(flag));
        QCOMPARE(m_lookup.requestCount(), requests);
    }

private:
    CountryLookupServer m_lookup;
    // Stays null if initTestCase stops before the window starts; deleting null then does nothing.
    Saffrel* m_window = nullptr;
};

VELMORA_TEST_MAIN(TestTreeRefreshBrowserFrame)
#include "test_treerefreshbrowserframe.moc"
