/*
 * Sends drag and drop events straight to a ToolBarApp, with no real mouse drag. One test checks
 * that the data format decides whether a drag may enter. The other puts the tool bar inside a
 * DropCatcher, whose counter shows whether the drop travelled on to the parent.
 */
#include "player/dialogs/toolbarapp.h"
#include "tests/support/testmain.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// The main window's part: it takes what its tool bars pass on.
class DropCatcher : public QWidget
{
public:
    DropCatcher() { setAcceptDrops(true); }
    int drops = 0;

protected:
    void dropEvent(QDropEvent* event) override
    {
        ++drops;
        event->accept();
    }
};

} // namespace

class TestToolBarApp : public QObject
{
    Q_OBJECT
private slots:
    void onlyDraggedStationsAreAccepted_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("station button or list") << "text/station_id" << true;
        QTest::newRow("plain text") << "text/plain" << false;
        QTest::newRow("files") << "text/uri-list" << false;
    }

    void onlyDraggedStationsAreAccepted()
    {
        QFETCH(QString, format);
        QFETCH(bool, accepted);
        ToolBarApp toolBar;
        QMimeData data;
        // The bytes are the same in each row, so only the format can change the outcome.
        data.setData(format, QByteArray("StationButton|A1B2"));
        QDragEnterEvent event(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared first, so an accepted event at the end got that way during delivery.
        event.setAccepted(false);
        QApplication::sendEvent(&toolBar, &event);
        QCOMPARE(event.isAccepted(), accepted);
    }

    void aDropIsLeftToTheParent()
    {
        DropCatcher window;
        // The window owns the tool bar and deletes it when the test ends.
        auto* toolBar = new ToolBarApp(&window);
        QVERIFY(toolBar->acceptDrops());
        QMimeData data;
        data.setData(QStringLiteral("text/station_id"), QByteArray("StationButton|A1B2"));
        QDropEvent event(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(toolBar, &event);
        QCOMPARE(window.drops, 1);
    }
};

VELMORA_TEST_MAIN(TestToolBarApp)
#include "test_toolbarapp.moc"
