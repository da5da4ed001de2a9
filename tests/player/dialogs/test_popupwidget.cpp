/*
 * Shows a notice with a text, a title, a time in milliseconds and an identifier, then follows the
 * two ways it can end. When the time runs out it hides silently; a click on the text hides it and
 * emits the identifier, so that the receiver can tell which notice was meant.
 */
#include "player/dialogs/popupwidget.h"
#include "tests/support/testmain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

// The notice at the corner of the work area: shown for a time, or until
// its text is clicked, which reports its identifier.
class TestPopupWidget : public QObject
{
    Q_OBJECT
private slots:
    void aNoticeShowsAtTheCornerAndHidesAfterItsTime()
    {
        PopupWidget popup;
        QSignalSpy clicked(&popup, &PopupWidget::signal_Clicked);
        popup.showMessage(QStringLiteral("<p>1.90</p>"), QStringLiteral("New Version Available"), 200, 1);
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.titleText(), QStringLiteral("<html><b>New Version Available</b></html>"));
        // The text is read back as plain text, without its paragraph tags, whereas the title keeps
        // the markup put around it.
        QCOMPARE(popup.text(), QStringLiteral("1.90"));
        QCOMPARE(popup.identifier(), 1);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(popup.size(), QSize(250, 120));
        // right() and bottom() are the last pixels inside the area, so subtracting the full size
        // leaves one pixel free at each edge.
        QCOMPARE(popup.pos(), QPoint(area.right() - 250, area.bottom() - 120));
        // Polls until the notice has gone; the 200 ms given above lie well within the macro's
        // default limit of five seconds.
        QTRY_VERIFY(!popup.isVisible());
        QCOMPARE(clicked.count(), 0);
    }

    void clickingTheTextHidesTheNoticeAndReportsIt()
    {
        PopupWidget popup;
        QSignalSpy clicked(&popup, &PopupWidget::signal_Clicked);
        // A minute is far longer than the test runs, so only the click can be what hides the
        // notice.
        popup.showMessage(QStringLiteral("text"), QStringLiteral("Title"), 60000, 7);
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // The viewport, not the text browser around it, is the widget that receives the mouse.
        QWidget* view = popup.findChild<QTextBrowser*>()->viewport();
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toInt(), 7);
        QVERIFY(!popup.isVisible());
    }
};

VELMORA_TEST_MAIN(TestPopupWidget)
#include "test_popupwidget.moc"
