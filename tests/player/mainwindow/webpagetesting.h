#pragma once

#include "player/mainwindow/saffrel.h"
#include "tests/support/localhttpserver.h"

#include <QTest>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>

// The web pages of the Websites pane driven as a user would: the page on
// screen, a link clicked where it is drawn, Ctrl held on the window.
namespace WebPageTesting {

// A page the web views never take from their cache, so that each load
// reaches the server.
inline TestSupport::HttpRoute freshPage(const QByteArray& html)
{
    TestSupport::HttpRoute route = TestSupport::HttpRoute::text(html, "text/html");
    TestSupport::addHeader(route.headers, "Cache-Control", "no-store");
    return route;
}

// On screen, so that a link can be clicked where it is drawn.
inline void showOnScreen(QWidget& widget)
{
    widget.resize(900, 600);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
}

// The page is laid out first: an element just written has no place yet.
inline void clickElement(QWebView* view, const QString& selector)
{
    QWebFrame* frame = view->page()->mainFrame();
    frame->evaluateJavaScript(QStringLiteral("document.body.offsetHeight;"));
    const QWebElement element = frame->findFirstElement(selector);
    QVERIFY2(!element.isNull(), qPrintable(selector));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, element.geometry().center());
}

inline void holdControl(Saffrel& window, bool held)
{
    if (held)
        QTest::keyPress(&window, Qt::Key_Control, Qt::ControlModifier);
    else
        QTest::keyRelease(&window, Qt::Key_Control, Qt::NoModifier);
}

// The targets the server received, in order, the site's icon left out.
inline QStringList receivedTargets(const TestSupport::LocalHttpServer& server)
{
    QStringList targets;
    for (const TestSupport::HttpRequest& request : server.requests()) {
        if (request.path() != "/favicon.ico")
            targets << QString::fromLatin1(request.target);
    }
    return targets;
}

} // namespace WebPageTesting
