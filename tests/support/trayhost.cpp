/*
 * Runs trayer as the notification area of the test's display, and finds and clicks the icon
 * embedded in it. start() comes first, as an icon needs a host to sit in. The static methods use
 * no state of the object: they look through this process's own widgets and work in screen
 * coordinates, so an icon area can serve to aim a click.
 */
#include "tests/support/trayhost.h"
#include "tests/support/waitfor.h"

#include "tests/support/xtestmouse.h"

#include <QApplication>
#include <QWidget>
#include <QSystemTrayIcon>
#include <QTest>

namespace TestSupport {

namespace {

constexpr int kHostStartTimeoutMs = 10000;
constexpr int kSettleMs = 200;

} // namespace

TrayHost::~TrayHost()
{
    if (m_trayer.state() == QProcess::NotRunning)
        return;
    m_trayer.kill();
    // Lets the process end before m_trayer is destroyed; QProcess warns when it dies with its
    // program still running.
    m_trayer.waitForFinished();
}

bool TrayHost::start()
{
    if (QApplication::platformName() != QLatin1String("xcb"))
        return false;
    m_trayer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"),
                                              QStringLiteral("--align"), QStringLiteral("right"),
                                              QStringLiteral("--widthtype"), QStringLiteral("request")});
    if (!m_trayer.waitForStarted())
        return false;
    // A started trayer still has to claim the tray on the X server, so Qt is asked until it sees
    // one.
    return TestSupport::waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, kHostStartTimeoutMs);
}

void TrayHost::click(const QPoint& global, int clicks)
{
    clickAt(global, clicks);
}

QRect TrayHost::iconArea()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        // The icon's window is of a private Qt class, so it can only be told by its class name.
        if (!window->inherits("QSystemTrayIconSys") || !window->isVisible())
            continue;
        return QRect(screenPosition(window, QPoint(0, 0)), window->size());
    }
    return QRect();
}

QRect TrayHost::settledIconArea(int timeoutMs)
{
    QRect settled;
    const auto placed = [&settled] {
        const QRect before = iconArea();
        if (!before.isValid() || before.topLeft() == QPoint(0, 0))
            return false;
        QTest::qWait(kSettleMs);
        settled = iconArea();
        // An area that changed during the pause means the host is still arranging, and counts as
        // not placed.
        return settled == before;
    };
    // A failed try may have filled settled too, so it only counts when the wait succeeded.
    return TestSupport::waitFor(placed, timeoutMs) ? settled : QRect();
}

} // namespace TestSupport
