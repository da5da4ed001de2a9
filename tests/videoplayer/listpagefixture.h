#pragma once

#include "tests/support/videositeserver.h"
#include "tests/support/waitfor.h"
#include "tests/videoplayer/testpage.h"
#include "videoplayer/videolistbrowser.h"

#include <QFile>
#include <QWebElement>
#include <QWebFrame>

// The list page built into Corvane, served by a loopback video site with a
// hook: every call of the page's functions is recorded in `calls` as
// "name('argument')", and `record(text)` records anything else.
class ListPageFixture
{
public:
    static const QString kPageName;
    static constexpr int kLoadTimeoutMs = 60000;

    explicit ListPageFixture(const QSize& size = QSize(480, 360))
    {
        if (!site.start())
            return;
        servePage(site);
        view.usePage(QUrl(site.pagesUrl() + kPageName), site.siteUrl());
        view.resize(size);
        view.show();
    }

    static void servePage(TestSupport::VideoSiteServer& site)
    {
        QFile page(QStringLiteral(":/videoplayer/pages/") + kPageName);
        QFile script(QStringLiteral(":/videoplayer/pages/yt_videos.js"));
        if (!page.open(QIODevice::ReadOnly) || !script.open(QIODevice::ReadOnly))
            return;
        site.addPage(kPageName.toLatin1(), page.readAll().replace("</head>", hook() + "</head>"), "text/html");
        site.addPage("yt_videos.js", script.readAll(), "text/javascript");
    }

    static QByteArray hook()
    {
        return R"html(<script>
var calls = [];
function record(text) { calls.push(text); }
function x() { record("x ran"); }
["loadVideos", "mostPopularVideos", "mostViewedVideos", "mostRecentVideos", "topRatedVideos", "topFavVideos",
 "relatedVideos", "searchVideos"].forEach(function (name) {
    var original = window[name];
    window[name] = function () {
        var args = [].slice.call(arguments).map(function (a) { return "'" + a + "'"; });
        record(name + "(" + args.join(",") + ")");
        return original.apply(this, arguments);
    };
});
</script>
)html";
    }

    QStringList callsUpToNow() { return callsUpToNow(&view); }

    // Every call given so far has reached the page once the marker has.
    static QStringList callsUpToNow(AppBrowser* page)
    {
        page->runJavaScript(QStringLiteral("record('end')"));
        QStringList calls;
        TestSupport::waitFor(
            [&] {
                calls = TestPage::calls(page);
                return calls.contains(QStringLiteral("end"));
            },
            kLoadTimeoutMs);
        calls.removeAll(QStringLiteral("end"));
        return calls;
    }

    QWebElementCollection rows() const { return rows(&view); }
    QStringList titles() const { return titles(&view); }
    bool waitForTitles(const QStringList& expected) { return waitForTitles(&view, expected); }

    static QWebElementCollection rows(const QWebView* page)
    {
        return page->page()->mainFrame()->findAllElements(QStringLiteral("li.video"));
    }

    // Each row's title as the page holds it.
    static QStringList titles(const QWebView* page)
    {
        QStringList titles;
        for (const QWebElement& row : rows(page))
            titles << row.findFirst(QStringLiteral(".title")).evaluateJavaScript(QStringLiteral("this.textContent")).toString();
        return titles;
    }

    static bool waitForTitles(const QWebView* page, const QStringList& expected)
    {
        return TestSupport::waitFor([&] { return titles(page) == expected; }, kLoadTimeoutMs);
    }

    // Where a row of the page stands, once the page has laid it out (its
    // title may be there before it has a place).
    static QRect placeOf(const QWebView* page, int row, const QString& part = QString())
    {
        QRect place;
        TestSupport::waitFor(
            [&] {
                const QWebElement element = rows(page).at(row);
                place = (part.isEmpty() ? element : element.findFirst(part)).geometry();
                return !place.isEmpty();
            },
            kLoadTimeoutMs);
        return place;
    }

    TestSupport::VideoSiteServer site;
    VideoListBrowser view;
};

inline const QString ListPageFixture::kPageName = QStringLiteral("yt_videos.html");
