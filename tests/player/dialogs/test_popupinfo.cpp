/*
 * Shows the pop-up with different settings, pictures and input, and reads the outcome from its
 * geometry, child widgets and signal. The layout comes from an application-wide setting, which is
 * written before the pop-up is created and put back after each test. The stream pointer is a
 * made-up address that may be stored, passed on and compared, but never dereferenced. Clicks and
 * hover are sent as events, and the hide timer is fired by hand, so no test waits for the real ten
 * seconds.
 */
#include "player/dialogs/popupinfo.h"
#include "player/playback/appstream.h"
#include "player/storage/appsettings.h"
#include "tests/player/dialogs/inputevents.h"
#include "tests/support/testmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

// Lets QVariant hold the activation reason; value<QSystemTrayIcon::ActivationReason>() on the
// recorded signal would not compile without it. It has to stand outside any namespace.
Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

namespace {

// A pointer the pop-up only passes on.
AppStream* const kStream = reinterpret_cast<AppStream*>(quintptr(0x1000));

// The picture expected when the pop-up is given a null pixmap. It is returned as an image because
// pixmaps have no comparison by content.
QImage stationPicture()
{
    return QPixmap(QStringLiteral(":/Saffrel/Resources/RadioStation.png")).toImage();
}

} // namespace

// The new-track pop-up: its two layouts, its picture and its clicks.
class TestPopupInfo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // QSignalSpy can record only argument types known to the meta-type system, so both types
        // are registered before a spy is made.
        qRegisterMetaType<AppStream*>();
        qRegisterMetaType<QSystemTrayIcon::ActivationReason>();
    }

    void cleanup()
    {
        // Runs after failed tests too, so the next one starts with the vertical layout.
        // thePictureFollowsWhatIsGiven relies on that for its 128 pixel limit.
        AppSettings::instance().SetPopupInfoOrientation(2);
    }

    void theOrientationSettingChoosesTheLayout_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("row");
        QTest::newRow("horizontal") << 1 << QSize(350, 120) << QSize(96, 96) << true;
        QTest::newRow("vertical") << 2 << QSize(150, 260) << QSize(128, 128) << false;
        // Only the value 1 is expected to give the row layout here; 7 must behave just like 2.
        QTest::newRow("an unknown value is vertical") << 7 << QSize(150, 260) << QSize(128, 128) << false;
    }

    void theOrientationSettingChoosesTheLayout()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, size);
        QFETCH(QSize, picture);
        QFETCH(bool, row);
        // Written before the pop-up is constructed, so the layout follows it whether it is read
        // there or in showInfo.
        AppSettings::instance().SetPopupInfoOrientation(orientation);
        PopupInfo popup;
        popup.showInfo(nullptr, QStringLiteral("text"), kStream);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(popup.size(), size);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(popup.minimumSize(), size);
        QCOMPARE(popup.maximumSize(), size);
        // QRect::right() is left plus width minus 1. On an area of 800 by 600 at the origin, the
        // horizontal pop-up sits at x 799 - 350 = 449 and y 599 - 120 = 479.
        QCOMPARE(popup.pos(), QPoint(area.right() - size.width(), area.bottom() - size.height()));
        QCOMPARE(popup.pictureSize(), picture);
        QCOMPARE(popup.objectName(), QStringLiteral("PopupInfo"));
        QCOMPARE(popup.styleSheet().contains(QLatin1String("lightsteelblue")), row);
        QVERIFY(popup.windowFlags() & Qt::ToolTip);
        const QLabel* label = popup.findChild<QLabel*>();
        const QTextBrowser* text = popup.findChild<QTextBrowser*>();
        // In a row the picture is left of the text and does not start above it; in a column it is
        // the other way round. Each line therefore checks one axis for both layouts.
        QCOMPARE(label->x() < text->x(), row);
        QCOMPARE(label->y() < text->y(), !row);
    }

    void thePictureFollowsWhatIsGiven()
    {
        PopupInfo popup;
        // A null pointer and a null pixmap are different cases: the pointer leaves the picture
        // empty, while the null pixmap below brings in the station picture.
        popup.showInfo(nullptr, QStringLiteral("<b>Radio</b>"), kStream);
        QVERIFY(popup.picture().isNull());
        QVERIFY(popup.isVisible());
        QCOMPARE(popup.stream(), kStream);

        const QPixmap none;
        popup.showInfo(&none, QStringLiteral("text"), kStream);
        QCOMPARE(popup.picture().toImage(), stationPicture());

        QPixmap wide(400, 200);
        wide.fill(Qt::red);
        popup.showInfo(&wide, QStringLiteral("text"), kStream);
        // The picture is fitted into 128 by 128 with its proportions kept: 400 by 200 is scaled by
        // 0.32 to 128 by 64.
        QCOMPARE(popup.picture().size(), QSize(128, 64));
    }

    void aClickAnywhereActivatesTheStationAndHides_data()
    {
        QTest::addColumn<bool>("onText");
        QTest::addColumn<int>("button");
        QTest::newRow("left on the pop-up") << false << int(Qt::LeftButton);
        QTest::newRow("left on the text") << true << int(Qt::LeftButton);
        QTest::newRow("right on the text") << true << int(Qt::RightButton);
    }

    void aClickAnywhereActivatesTheStationAndHides()
    {
        QFETCH(bool, onText);
        QFETCH(int, button);
        PopupInfo popup;
        QSignalSpy activated(&popup, &PopupInfo::signal_Activated);
        popup.showInfo(nullptr, QStringLiteral("text"), kStream);
        // A text browser receives its mouse events on its viewport, so a click aimed at the text
        // has to go there.
        QWidget* target = onText ? popup.findChild<QTextBrowser*>()->viewport() : &popup;

        InputEvents::click(*target, Qt::MouseButton(button), QPoint(2, 2));

        QCOMPARE(activated.count(), 1);
        // The stream is not a real one: its address is compared, never read.
        QCOMPARE(*static_cast<AppStream* const*>(activated.first().at(0).constData()), kStream);
        // The reason is Trigger for the right button as well, so a receiver cannot tell from it
        // which button was used.
        QCOMPARE(activated.first().at(1).value<QSystemTrayIcon::ActivationReason>(), QSystemTrayIcon::Trigger);
        QVERIFY(!popup.isVisible());
    }

    // Differs from the text area, where a right click does activate the station.
    void aRightClickOnThePopUpItselfDoesNothing()
    {
        PopupInfo popup;
        QSignalSpy activated(&popup, &PopupInfo::signal_Activated);
        popup.showInfo(nullptr, QStringLiteral("text"), kStream);
        InputEvents::click(popup, Qt::RightButton, QPoint(2, 2));
        QCOMPARE(activated.count(), 0);
        QVERIFY(popup.isVisible());
    }

    // Each showing hides the pop-up ten seconds later; a later showing
    // cancels no earlier timer, so the first one's end hides it.
    void eachShowingHidesThePopUpTenSecondsLater()
    {
        PopupInfo popup;
        popup.showInfo(nullptr, QStringLiteral("first"), kStream);
        popup.showInfo(nullptr, QStringLiteral("second"), kStream);
        // Each showInfo call adds a timer as a direct child, so two showings give two timers, the
        // earlier one first.
        const QList<QTimer*> timers = popup.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(timers.size(), 2);
        for (const QTimer* timer : timers) {
            QVERIFY(timer->isActive() && timer->isSingleShot());
            QCOMPARE(timer->interval(), 10000);
        }
        QVERIFY(popup.isVisible());
        // The first showing's time is up.
        QVERIFY(QMetaObject::invokeMethod(timers.first(), "timeout"));
        // Invoking timeout by name runs the connected hide at once, although the second showing's
        // timer has not fired.
        QVERIFY(!popup.isVisible());
    }

    // 0.7 of 255 is 178.5, which no step can hold; the neighbours 178 and 179 give about 0.698 and
    // 0.702. The tolerance of 0.01 accepts either, while full opacity is exactly 255 steps and can
    // be compared directly.
    void theMouseOverThePopUpMakesItOpaque()
    {
        // The window keeps its opacity in steps of 1/255.
        const auto resting = [](const QWidget& widget) { return qAbs(widget.windowOpacity() - 0.7) < 0.01; };
        PopupInfo popup;
        QVERIFY(resting(popup));
        // sendEvent delivers the event before it returns, so the opacity can be read straight away
        // and the real pointer's position plays no part.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&popup, &enter);
        QCOMPARE(popup.windowOpacity(), 1.0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&popup, &leave);
        QVERIFY(resting(popup));
    }
};

VELMORA_TEST_MAIN(TestPopupInfo)
#include "test_popupinfo.moc"
