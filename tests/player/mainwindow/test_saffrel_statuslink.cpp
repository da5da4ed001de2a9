/*
 * Follows the status bar's link label through being created, shown, hidden and clicked.
 * showStatusLink builds the label's rich text from a message, a target and a link text, and
 * statusLink gives access to the label for the checks. A click must only be reported through
 * linkActivated. Sound device and account are set once, before a window is created.
 */
#include "tests/player/mainwindow/windowtesting.h"
#include "tests/support/modalboxhelper.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

using namespace WindowTesting;

// The status bar's link label: a text and a link the window acts on,
// shown while its task runs.
class TestSaffrelStatusLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        useInstalledProgram();
        StorageTest::settings().SetSoundDevice(0);
        StorageTest::settings().setAccount(QStringLiteral("4711"), QStringLiteral("bob"));
    }

    void theStartUpMakesTheLinkOutOfTheStatusBar()
    {
        Saffrel window;
        TestSupport::ModalBoxHelper boxes;
        window.slot_selectFavs();
        // The labels are collected before statusLink is called. Finding the link among them shows
        // that it already existed and was not created by asking for it.
        const QList<QLabel*> links = window.findChildren<QLabel*>();
        QLabel* link = window.statusLink();
        QVERIFY(links.contains(link));
        QVERIFY(link->isHidden());
        // At start the label belongs to another parent; showing it is what moves it into the
        // status bar, as the next test checks.
        QVERIFY(link->parentWidget() != window.statusBar);
        QVERIFY(!link->openExternalLinks());
    }

    void theLinkShowsItsTextsInTheStatusBarUntilHidden()
    {
        Saffrel window;
        window.showStatusLink(QStringLiteral("Cleaning up recordings"), QStringLiteral("local://cancel_cleanup"),
                              QStringLiteral("Click to cancel"));
        QLabel* link = window.statusLink();
        QCOMPARE(link->parentWidget(), static_cast<QWidget*>(window.statusBar));
        QVERIFY(!link->isHidden());
        QCOMPARE(link->text(),
                 QStringLiteral("Cleaning up recordings - <a href=\"local://cancel_cleanup\">Click to cancel</a>"));

        window.hideStatusLink();
        QVERIFY(link->isHidden());
        QVERIFY(link->text().isEmpty());
        // Hiding a second time must do no harm, and the same label object must be kept for later
        // use.
        window.hideStatusLink();
        QCOMPARE(window.statusLink(), link);
    }

    void markupInTheTextsIsShownAsTyped()
    {
        Saffrel window;
        window.showStatusLink(QStringLiteral("<b>A & B</b>"), QStringLiteral("local://x\"y"), QStringLiteral("<i>"));
        // The texts are escaped before they are joined into the label's HTML. The quote in the
        // target becomes &quot;, as it would otherwise end the href attribute early.
        QCOMPARE(window.statusLink()->text(),
                 QStringLiteral("&lt;b&gt;A &amp; B&lt;/b&gt; - <a href=\"local://x&quot;y\">&lt;i&gt;</a>"));
    }

    void clickingTheLinkReportsItsTargetAndOpensNothing()
    {
        Saffrel window;
        window.show();
        // The label gets its real size only once the window is on screen, and the click position
        // is worked out from that size.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showStatusLink(QStringLiteral("Working"), QStringLiteral("local://stop"), QStringLiteral("Stop it"));
        QLabel* link = window.statusLink();
        QSignalSpy activated(link, &QLabel::linkActivated);
        QTRY_VERIFY(link->width() > 0);
        // The link text stands at the right end of the label, so half its width back from the edge
        // is its middle. With a label 200 pixels wide and a link text of 40, x is 180. A click at
        // the label's centre could hit the plain text instead.
        const QPoint onLink(link->width() - link->fontMetrics().horizontalAdvance(QStringLiteral("Stop it")) / 2,
                            link->height() / 2);
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, onLink);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.first().first().toString(), QStringLiteral("local://stop"));
    }
};

VELMORA_TEST_MAIN(TestSaffrelStatusLink)
#include "test_saffrel_statuslink.moc"
