#pragma once

#include "tests/support/localhttpserver.h"

#include <QtTest>

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QWebFrame>
#include <QWebView>

// The player page as the tests serve it: every function the window may
// call records the call as its text in `calls`; the test makes the page
// report through the bridge by running script in it. `bridgeAtStart` says
// whether the bridge was there while the page's own script first ran.
namespace TestPage {

inline const QByteArray kFolder = "/pages/";
inline const QByteArray kPlayerPage = "/pages/ytplayer_simple.html";
inline const QByteArray kOtherPage = "/elsewhere/other.html";

inline QByteArray playerPageHtml()
{
    return R"html(<html><head><script>
var calls = [];
var bridgeAtStart = typeof AppBrowserEvents;
function record(text) { calls.push(text); }
function loadPlayer(id) { record("loadPlayer('" + id + "')"); }
function startPlayer() { record("startPlayer()"); }
function pausePlayer() { record("pausePlayer()"); }
function stopPlayer() { record("stopPlayer()"); }
function clearPlayer() { record("clearPlayer()"); }
function resizePlayer(w, h) { record("resizePlayer(" + w + "," + h + ")"); }
function setVideoVolume(v) { record("setVideoVolume(" + v + ")"); }
function toggleMuteVideo() { record("toggleMuteVideo()"); }
function getVideoTitle(id) { record("getVideoTitle('" + id + "')"); }
</script></head><body><a id="out" href="http://127.0.0.1:9/away">away</a>
<a id="own" href="ytplayer_simple.html#again">again</a></body></html>)html";
}

inline void serve(TestSupport::LocalHttpServer& server)
{
    QVERIFY(server.start());
    server.route(kPlayerPage, TestSupport::HttpRoute::text(playerPageHtml(), "text/html"));
    server.route(kOtherPage, TestSupport::HttpRoute::text("<html><body>other</body></html>", "text/html"));
}

// Points the program's settings file, beside the program, at the server.
inline void usePages(const QString& programFolder, const TestSupport::LocalHttpServer& server)
{
    QSettings settings(QDir(programFolder).filePath(QStringLiteral("Ondrel/Corvane.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Services/Pages"), server.url(QString::fromLatin1(kFolder)).toString());
    settings.sync();
}

inline QVariant evaluate(QWebView* view, const QString& script)
{
    return view->page()->mainFrame()->evaluateJavaScript(script);
}

inline QStringList calls(QWebView* view)
{
    return evaluate(view, QStringLiteral("typeof calls == 'undefined' ? [] : calls")).toStringList();
}

} // namespace TestPage
