/*
 * Tests the pane of site pages, mostly on its own and at the end inside the whole main window. A
 * local HTTP server takes the place of several sites: its address is written to the settings once,
 * and the paths it is asked for show which page was loaded. The account, the YouTube switch and
 * the stored addresses are global settings, so a test sets them before it makes its pane, and
 * init() and cleanup() put them back. Loads are asynchronous, so results that depend on them are
 * polled with the QTRY macros or waited for.
 */
#include "player/mainwindow/saffrel.h"
#include "player/panes/treebrowserview.h"
#include "player/panes/treegoogle.h"
#include "player/panes/treegoogleframe.h"
#include "player/panes/treelastfmbrowserframe.h"
#include "player/panes/treeyoutubeframe.h"
#include "player/panes/treesearchbrowserframe.h"
#include "player/panes/treetabsframe.h"
#include "player/storage/appsettings.h"
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/player/storage/storagetest.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QWebSettings>

using TestSupport::HttpRoute;
using TestSupport::ModalBoxHelper;

namespace {

// A page title with markup, shown as it is.
const QString kGuideTitle = QStringLiteral("Station <b>guide</b>");
// The path asked for under the VTuner service address. It is also loaded as an end mark after
// other addresses.
const QString kVTunerPage = QStringLiteral("/setupapp/guide/asp/BrowseStations/startpage.asp");

// Gives one text per layout item, in order. An item that is no button yields "?" instead of being
// skipped, so a stray spacer or widget shows up in the comparison.
QStringList searchBrowserBarTexts(const TreeSearchBrowserFrame& pane)
{
    QStringList texts;
    const QLayout* layout = pane.topBar()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        const auto* button = qobject_cast<const QAbstractButton*>(layout->itemAt(i)->widget());
        texts << (button ? button->text() : QStringLiteral("?"));
    }
    return texts;
}

// Finds the first button with this very text, or null. The bar has two buttons without text, which
// have to be reached through the pane's own accessors instead.
QAbstractButton* searchBrowserButton(const TreeSearchBrowserFrame& pane, const QString& text)
{
    const QLayout* layout = pane.topBar()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        auto* button = qobject_cast<QAbstractButton*>(layout->itemAt(i)->widget());
        if (button && button->text() == text)
            return button;
    }
    return nullptr;
}

// Separators are written as "-", so that one comparison covers the entries, their order and their
// grouping.
QStringList searchBrowserMenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The text must match in full, dots included, as in "Go...". The result is null when no entry has
// it, and callers use it directly.
QAction* searchBrowserAction(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Types the address into the Go prompt, or cancels it for an empty one.
void answerGoPrompt(ModalBoxHelper& boxes, const QString& address)
{
    // Only registers the answer, so it has to be called before the action that opens the prompt.
    // The address is captured by value because the handler runs after this function has returned.
    boxes.onDialog(QString(), [address](QDialog* prompt) {
        auto* input = qobject_cast<QInputDialog*>(prompt);
        // A failed check returns from the handler only, not from the test function that registered
        // it.
        QVERIFY(input);
        QCOMPARE(input->labelText(), QString("URL"));
        if (address.isEmpty()) {
            input->reject();
            return;
        }
        input->setTextValue(address);
        input->accept();
    });
}

} // namespace

// The Websites pane: its site buttons, its page keys and, for the
// administrator, the online directories page with its typed addresses.
class TestTreeSearchBrowserFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Takes the address of the D-Bus session bus out of this process's environment before a
        // pane or window is made.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
        QVERIFY(m_site.start());
        // The entities in the title decode to "Station <b>guide</b>", the text of kGuideTitle. Raw
        // tags are thus part of the title itself.
        m_site.route("/dir", HttpRoute::text("<html><head><title>Station &lt;b&gt;guide&lt;/b&gt;</title></head><body>x</body></html>",
                                             "text/html"));
        m_site.route("/other", HttpRoute::text("<html><head><title>Other page</title></head><body>y</body></html>",
                                               "text/html"));
        // The three services share one server, so a test can tell their pages apart only by the
        // path requested.
        for (const char* service : {"Services/YouTube", "Services/MikesRadioWorld", "Services/VTuner"})
            StorageTest::writeIni(StorageTest::sharedFile(), QLatin1String(service), m_site.url(QString()).toString());
    }

    // Starts each test, and each data row, without an account or stored addresses and with an
    // empty request log. The routes stay.
    void init()
    {
        AppSettings::instance().SetLastOnlineDirectories(QString());
        AppSettings::instance().setAccount(QString(), QString());
        m_site.clearRequests();
    }

    void cleanup()
    {
        AppSettings::instance().setAccount(QString(), QString());
        // One data row turns YouTube support off, and panes made later would lack the page.
        AppSettings::instance().SetYouTubeSupport(true);
    }

    // The YouTube page is there with YouTube support at the pane's making;
    // its button stays either way, and fills the page at the first click.
    void withoutAdministratorTheBarHasTheSiteButtonsOnly_data()
    {
        QTest::addColumn<bool>("youTube");
        QTest::newRow("YouTube support") << true;
        QTest::newRow("no YouTube support") << false;
    }
    void withoutAdministratorTheBarHasTheSiteButtonsOnly()
    {
        QFETCH(bool, youTube);
        AppSettings::instance().SetYouTubeSupport(youTube);
        TreeSearchBrowserFrame pane;
        QCOMPARE(pane.objectName(), QString("TreeSearchBrowserFrame"));
        QCOMPARE(pane.headerText(), QString("Websites"));
        QCOMPARE(pane.centerWidget(), static_cast<QWidget*>(pane.pages()));
        QCOMPARE(pane.pages()->currentWidget(), static_cast<QWidget*>(pane.googlePage()));
        QCOMPARE(pane.topWidget(), static_cast<QWidget*>(pane.topBar()));
        QCOMPARE(pane.topBar()->objectName(), QString("TreeSearchBrowserTopFrame"));
        QCOMPARE(pane.topHeight(), 48);
        // The bar is the same for both rows, because the YouTube button does not depend on its
        // page. A sixth button would appear only with the administrator's account.
        QCOMPARE(searchBrowserBarTexts(pane), (QStringList{"", "", "Google", "YouTube", "LastFM"}));
        QCOMPARE(pane.backButton()->toolTip(), QString("Back"));
        QCOMPARE(pane.forwardButton()->maximumWidth(), 24);
        QVERIFY(!pane.onlineDirectoriesButton());
        QVERIFY(pane.googlePage());
        QCOMPARE(pane.page(TreeSearchBrowserFrame::GooglePage), static_cast<QWidget*>(pane.googlePage()));
        QCOMPARE(bool(qobject_cast<TreeYouTubeFrame*>(pane.page(TreeSearchBrowserFrame::YouTubePage))), youTube);
        QVERIFY(qobject_cast<TreeLastFMBrowserFrame*>(pane.page(TreeSearchBrowserFrame::LastFMPage)));
        // The keys from the online directories up to kPageKeys, which is itself excluded, have no
        // page without the administrator; page() answers null for them.
        for (int key = TreeSearchBrowserFrame::OnlineDirectoriesPage; key < TreeSearchBrowserFrame::kPageKeys; ++key)
            QVERIFY(!pane.page(key));
        // Neither showing a key without a page nor going back on a page without a view may change
        // what is shown.
        pane.showPage(TreeSearchBrowserFrame::OnlineDirectoriesPage);
        pane.backButton()->click();
        QCOMPARE(pane.pages()->currentWidget(), static_cast<QWidget*>(pane.googlePage()));
        // The Google page makes its view at its first use.
        QVERIFY(!pane.currentBrowser());
        // Google and LastFM make two pages; YouTube is the third when supported.
        QCOMPARE(pane.pages()->count(), youTube ? 3 : 2);
        searchBrowserButton(pane, "YouTube")->click();
        // With no YouTube page the click has nowhere to go: Google stays shown and the server is
        // not asked.
        if (!youTube) {
            QCOMPARE(pane.pages()->currentWidget(), static_cast<QWidget*>(pane.googlePage()));
            QVERIFY(m_site.requests().isEmpty());
            return;
        }
        QCOMPARE(pane.pages()->currentWidget(), pane.page(TreeSearchBrowserFrame::YouTubePage));
        QVERIFY(pane.youTubePage()->isShown());
        QVERIFY(m_site.waitForRequests(1));
        // The service address is the server's root, so the first request is for "/".
        QCOMPARE(m_site.requests().first().target, QByteArray("/"));
        QCOMPARE(pane.currentBrowser(), static_cast<QT_EXT::WebBrowser*>(pane.youTubePage()->view()));
    }

    void theAdministratorGetsTheOnlineDirectories()
    {
        // A filled second argument is what brings the online directories page, its button and its
        // menu; with both arguments empty they are missing. It has to be set before the pane is
        // made.
        AppSettings::instance().setAccount(QString(), QStringLiteral("quelmar"));
        // The setting is one string with "|" between addresses. These two become the two entries
        // of the Previous submenu, in the same order.
        AppSettings::instance().SetLastOnlineDirectories(QStringLiteral("http://a.test|http://b.test"));
        TreeSearchBrowserFrame pane;
        auto* page = qobject_cast<TreeBaseFrame*>(pane.page(TreeSearchBrowserFrame::OnlineDirectoriesPage));
        QVERIFY(page);
        QCOMPARE(page->headerText(), QString("Online Directories"));
        pane.slot_OnlineDirectories();
        QVERIFY(qobject_cast<TreeBrowserView*>(pane.currentBrowser()));
        QCOMPARE(searchBrowserBarTexts(pane).last(), QString("Online Directories"));
        QCOMPARE(pane.onlineDirectoriesButton()->popupMode(), QToolButton::MenuButtonPopup);
        const QMenu* menu = pane.onlineDirectoriesMenu();
        QCOMPARE(searchBrowserMenuTexts(menu), (QStringList{"MikesRadioWorld", "VTuner", "-", "Go...", "-", "Previous"}));
        QCOMPARE(searchBrowserAction(menu, "VTuner")->data().toString(), m_site.url(kVTunerPage).toString());
        const QMenu* previous = searchBrowserAction(menu, "Previous")->menu();
        QCOMPARE(searchBrowserMenuTexts(previous), (QStringList{"http://a.test", "http://b.test"}));
        QCOMPARE(previous->actions().last()->data().toString(), QString("http://b.test"));
        // These keys stay without a page even for the administrator.
        for (int key : {4, 5, 6})
            QVERIFY(!pane.page(key));
    }

    // The settings name the directories; their pages open in the online
    // directories page, whose view is made ready for browsing.
    void theDirectoriesOfTheSettingsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        QTest::newRow("MikesRadioWorld: the home page") << "MikesRadioWorld" << "/";
        QTest::newRow("VTuner: the station guide") << "VTuner" << kVTunerPage;
    }
    void theDirectoriesOfTheSettingsOpenTheirPages()
    {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        AppSettings::instance().setAccount(QString(), QStringLiteral("quelmar"));
        TreeSearchBrowserFrame pane;
        // With no address stored, the menu ends at the second separator and has no Previous entry.
        QCOMPARE(searchBrowserMenuTexts(pane.onlineDirectoriesMenu()),
                 (QStringList{"MikesRadioWorld", "VTuner", "-", "Go...", "-"}));
        searchBrowserAction(pane.onlineDirectoriesMenu(), entry)->trigger();
        QCOMPARE(pane.pages()->currentWidget(), pane.page(TreeSearchBrowserFrame::OnlineDirectoriesPage));
        auto* view = qobject_cast<TreeBrowserView*>(pane.currentBrowser());
        QVERIFY(view && view->isBrowsingEnabled());
        QVERIFY(view->settings()->testAttribute(QWebSettings::JavascriptEnabled));
        // The whole list is compared, so a second request or another path would fail as well.
        QTRY_COMPARE(requestedTargets(), QStringList{target});
    }

    // "{site}" stands for the test's server without its scheme. Whole
    // entries are compared: an address that is part of a stored one is
    // stored too. A last page (the VTuner guide) marks that all is in.
    void goLoadsTheTypedAddressAndStoresItOnce_data()
    {
        // stored is the setting before the prompt and typed is the answer to it. target is the
        // path the server should be asked for, empty when no request may reach it, and storedAfter
        // is the setting at the end.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("without scheme, first") << "" << "{site}/dir" << "/dir" << "http://{site}/dir";
        QTest::newRow("appended") << "http://{site}/a" << "{site}/other" << "/other"
                                  << "http://{site}/a|http://{site}/other";
        QTest::newRow("part of a stored address") << "http://{site}/dir" << "http://{site}" << "/"
                                                  << "http://{site}/dir|http://{site}";
        // The page is loaded again, but the list does not grow.
        QTest::newRow("stored already") << "http://{site}/dir" << "http://{site}/dir" << "/dir"
                                        << "http://{site}/dir";
        QTest::newRow("cancelled") << "http://{site}/dir" << "" << "" << "http://{site}/dir";
        QTest::newRow("another scheme, as typed") << "" << "a://b" << "" << "a://b";
    }
    void goLoadsTheTypedAddressAndStoresItOnce()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, target);
        QFETCH(QString, storedAfter);
        const QString site = m_site.url(QString()).toString().mid(QStringLiteral("http://").size());
        AppSettings::instance().setAccount(QString(), QStringLiteral("quelmar"));
        AppSettings::instance().SetLastOnlineDirectories(stored.replace("{site}", site));
        TreeSearchBrowserFrame pane;
        ModalBoxHelper boxes;
        answerGoPrompt(boxes, typed.replace("{site}", site));
        searchBrowserAction(pane.onlineDirectoriesMenu(), "Go...")->trigger();
        // This holds for the cancelled prompt too: the page comes to the front, and only the
        // setting and the requests stay as they were.
        QCOMPARE(pane.pages()->currentWidget(), pane.page(TreeSearchBrowserFrame::OnlineDirectoriesPage));
        QCOMPARE(AppSettings::instance().GetLastOnlineDirectories(), storedAfter.replace("{site}", site));
        // An empty target has to give an empty list, not a list holding one empty text, or the
        // sizes below would differ by one.
        QStringList targets = target.isEmpty() ? QStringList() : QStringList{target};
        // A load that follows ends the one before, which may not have asked yet.
        QTRY_COMPARE(requestedTargets().size(), targets.size());
        // For rows without a target the wait above ends at once, as 0 equals 0. This further load
        // gives an unwanted request time to show: for "cancelled" the log must then hold the guide
        // page alone.
        searchBrowserAction(pane.onlineDirectoriesMenu(), "VTuner")->trigger();
        targets << kVTunerPage;
        QTRY_COMPARE(requestedTargets().size(), targets.size());
        QCOMPARE(requestedTargets(), targets);
    }

    // The page's title heads the page; Back and Forward step its view's
    // history.
    void backAndForwardStepTheShownPagesHistory()
    {
        AppSettings::instance().setAccount(QString(), QStringLiteral("quelmar"));
        AppSettings::instance().SetLastOnlineDirectories(m_site.url("/dir").toString() + "|"
                                                         + m_site.url("/other").toString());
        TreeSearchBrowserFrame pane;
        auto* page = qobject_cast<TreeBaseFrame*>(pane.page(TreeSearchBrowserFrame::OnlineDirectoriesPage));
        const QList<QAction*> previous = searchBrowserAction(pane.onlineDirectoriesMenu(), "Previous")->menu()->actions();
        previous.first()->trigger();
        // Waiting for the title makes sure the first page has arrived before the next load begins;
        // otherwise it might be missing from the history that Back steps through.
        QTRY_COMPARE(page->headerText(), kGuideTitle);
        const QLabel* title = nullptr;
        // Looks for the label by its text and keeps the last match; title stays null if there is
        // none.
        for (const QLabel* label : page->findChildren<QLabel*>())
            title = label->text() == kGuideTitle ? label : title;
        QVERIFY(title);
        // A QLabel guesses the format by default and would show "guide" in bold. Plain text keeps
        // the tags visible.
        QCOMPARE(title->textFormat(), Qt::PlainText);
        previous.last()->trigger();
        QTRY_COMPARE(page->headerText(), QString("Other page"));
        pane.backButton()->click();
        QTRY_COMPARE(pane.currentBrowser()->url(), m_site.url("/dir"));
        QTRY_COMPARE(page->headerText(), kGuideTitle);
        pane.forwardButton()->click();
        QTRY_COMPARE(pane.currentBrowser()->url(), m_site.url("/other"));
        QTRY_COMPARE(page->headerText(), QString("Other page"));
    }

    void aStoredAddressLoadsWithoutAskingAndTheSecondIsAppended()
    {
        const QString stored = m_site.url("/dir").toString();
        AppSettings::instance().SetLastOnlineDirectories(stored);
        AppSettings::instance().setAccount(QString(), QStringLiteral("quelmar"));
        TreeSearchBrowserFrame pane;
        ModalBoxHelper boxes;
        searchBrowserAction(pane.onlineDirectoriesMenu(), "Previous")->menu()->actions().first()->trigger();
        // The first request must be in before the next load starts, since that load could end it
        // unasked. No prompt has been given an answer up to here, and none may have appeared.
        QTRY_COMPARE(m_site.requests().size(), 1);
        QVERIFY(boxes.boxes().isEmpty());
        QCOMPARE(AppSettings::instance().GetLastOnlineDirectories(), stored);
        const QString other = m_site.url("/other").toString();
        answerGoPrompt(boxes, other);
        // Index 3 is "Go...", after MikesRadioWorld, VTuner and the separator at 0 to 2.
        pane.onlineDirectoriesMenu()->actions().at(3)->trigger();
        // Compared without waiting: the prompt is answered and the address stored by the time
        // trigger() returns.
        QCOMPARE(AppSettings::instance().GetLastOnlineDirectories(), stored + "|" + other);
        QTRY_COMPARE(m_site.requests().size(), 2);
    }

    // The window shows the pane, then its page of the key; a key without
    // a page leaves the page shown.
    void theWindowShowsThePaneAtItsType()
    {
        Saffrel window;
        WindowTesting::openPanes(window);
        auto* pane = qobject_cast<TreeSearchBrowserFrame*>(window.tabsFrame->paneByType(TreeTabsFrame::WebsitesPane));
        QVERIFY(pane);
        QCOMPARE(window.websitesPane(), pane);
        // The order matters. LastFM is shown by the first pass, and key 5, which has no page, must
        // leave it there, so both passes expect the same page.
        for (int key : {int(TreeSearchBrowserFrame::LastFMPage), 5}) {
            // Moves to another pane first, so that each pass proves that showWebsitesPage() brings
            // the Websites pane back.
            window.showPane(TreeTabsFrame::KeyboardPane, false);
            window.showWebsitesPage(key);
            QCOMPARE(window.currentPaneType(), int(TreeTabsFrame::WebsitesPane));
            QCOMPARE(pane->pages()->currentWidget(), pane->page(TreeSearchBrowserFrame::LastFMPage));
        }
    }

private:
    // Reduces the server's log to the request targets, which can be compared with a plain list of
    // paths.
    QStringList requestedTargets() const
    {
        QStringList targets;
        for (const TestSupport::HttpRequest& request : m_site.requests())
            targets << QString::fromLatin1(request.target);
        return targets;
    }

    // One server serves the whole class. Its address is in the settings from initTestCase() on, so
    // it has to keep running until the last test.
    TestSupport::LocalHttpServer m_site;
};

VELMORA_TEST_MAIN(TestTreeSearchBrowserFrame)
#include "test_treesearchbrowserframe.moc"
