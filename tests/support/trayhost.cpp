#include "tests/support/trayhost.h"

#include <QApplication>
#include <QWidget>
#include <QSystemTrayIcon>
#include <QTest>
#include <QX11Info>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace TestSupport {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr unsigned int kLeftButton = 1;
constexpr int kSettleMs = 200;

} // namespace

TrayHost::~TrayHost()
{
    if (m_trayer.state() == QProcess::NotRunning)
        return;
    m_trayer.kill();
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
    return QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, kStartTimeoutMs);
}

void TrayHost::click(const QPoint& global, int clicks)
{
    Display* display = QX11Info::display();
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), 0);
    // The pointer first enters the icon, as a user's hand would.
    XSync(display, False);
    QTest::qWait(kSettleMs);
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(display, kLeftButton, True, 0);
        XTestFakeButtonEvent(display, kLeftButton, False, 0);
    }
    XFlush(display);
}

QRect TrayHost::iconArea()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (!window->inherits("QSystemTrayIconSys") || !window->isVisible())
            continue;
        Display* display = QX11Info::display();
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, Window(window->winId()), DefaultRootWindow(display), 0, 0, &x, &y, &child);
        return QRect(QPoint(x, y), window->size());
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
        return settled == before;
    };
    return QTest::qWaitFor(placed, timeoutMs) ? settled : QRect();
}

} // namespace TestSupport
