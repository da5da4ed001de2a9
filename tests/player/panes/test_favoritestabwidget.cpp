/*
 * Checks three promises of the pane's page stack: a key press goes on to the main window one time,
 * a font set on the stack overrides the pages' own, and the page last shown is written to the
 * settings. A counting event filter on the window's event receiver stands in for the window's key
 * handling. The settings are a process-wide singleton, so the page test first puts them into a
 * known state.
 */
#include "player/panes/favoritestabwidget.h"
#include "player/storage/appsettings.h"
#include "tests/player/panes/recordingwindow.h"
#include "tests/support/testmain.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

// Counts the key presses that reach the window.
class FavsKeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // The base filter returns false, so the counted event still travels on to its receiver.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The favourites pane's page stack: keys to the window, fonts to every
// page, the shown page kept for the next start.
class TestFavoritesTabWidget : public QObject
{
    Q_OBJECT
private slots:
    void aKeyReachesTheWindowOnce()
    {
        RecordingWindow window;
        FavsKeyCounter counter;
        window.eventReceiver()->installEventFilter(&counter);
        QWidget frame;
        auto* stack = new FavoritesTabWidget(&frame);
        stack->addWidget(new QLabel(QStringLiteral("list")));
        stack->setFocusPolicy(Qt::StrongFocus);
        frame.show();
        stack->setFocus();
        // A click is a press and a release; the counter takes the press alone, hence one.
        QTest::keyClick(stack, Qt::Key_F5);
        QCOMPARE(counter.presses, 1);
    }

    void aFontChangeReachesEveryPage()
    {
        FavoritesTabWidget stack;
        auto* first = new QLabel(QStringLiteral("list"));
        auto* second = new QLabel(QStringLiteral("logos"));
        stack.addWidget(first);
        stack.addWidget(second);
        // Pages with fonts of their own, which Qt alone would keep.
        QFont own = stack.font();
        // Three sizes keep the outcomes apart: from a base of 9 the pages start at 12 and the
        // stack goes to 16.
        own.setPointSize(own.pointSize() + 3);
        first->setFont(own);
        second->setFont(own);
        QFont font = stack.font();
        font.setPointSize(font.pointSize() + 7);
        stack.setFont(font);
        QCOMPARE(first->font().pointSize(), font.pointSize());
        QCOMPARE(second->font().pointSize(), font.pointSize());
    }

    void theShownPageIsKept_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("list") << 0;
        QTest::newRow("logos") << 1;
    }
    void theShownPageIsKept()
    {
        QFETCH(int, page);
        // Storing the other page first (1 for page 0, 0 for page 1) makes the check fail if the
        // stack saves nothing.
        AppSettings::instance().SetFavsView(1 - page);
        {
            FavoritesTabWidget stack;
            stack.addWidget(new QLabel(QStringLiteral("list")));
            stack.addWidget(new QLabel(QStringLiteral("logos")));
            stack.setCurrentIndex(page);
        }
        QCOMPARE(AppSettings::instance().GetFavsView(), page);
    }
};

VELMORA_TEST_MAIN(TestFavoritesTabWidget)
#include "test_favoritestabwidget.moc"
