#pragma once

#include "tests/support/videositeserver.h"
#include "videoplayer/mpvplayerwidget.h"
#include "videoplayer/videoplayerbrowser.h"

#include <QtTest>

#include <QFile>
#include <QSignalSpy>
#include <memory>

// The player page built into Corvane, served from a loopback video site
// with its player playing to mpv's null audio output.
class PlayerPageFixture
{
public:
    static const QString kPageName;
    // Time for a busy machine to fetch, open and play a loopback video.
    static constexpr int kPlayTimeoutMs = 15000;

    explicit PlayerPageFixture(const QSize& size = QSize(320, 240))
    {
        if (!site.start())
            return;
        servePages(site);
        view.usePlayer(site.siteUrl(), QStringLiteral("null"));
        view.resize(size);
        view.show();
    }

    // The pages built into the program, served by the site.
    static void servePages(TestSupport::VideoSiteServer& site)
    {
        for (const QString& name : {kPageName, QStringLiteral("ytplayer.js")}) {
            QFile page(QStringLiteral(":/videoplayer/pages/") + name);
            if (page.open(QIODevice::ReadOnly))
                site.addPage(name.toLatin1(), page.readAll(), name.endsWith(".js") ? "text/javascript" : "text/html");
        }
    }

    // Loads the page; true once its player is there.
    bool open()
    {
        QSignalSpy ready(&view, &AppBrowser::signal_browserReady);
        view.setPageUrl(QUrl(site.pagesUrl() + kPageName));
        if (!ready.wait(kPlayTimeoutMs))
            return false;
        return TestSupport::waitFor([this] { return player() != nullptr; }, 10000);
    }

    MpvPlayerWidget* player() const { return view.findChild<MpvPlayerWidget*>(); }

    QColor centre() const
    {
        MpvPlayerWidget* widget = player();
        const QImage image = widget->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    TestSupport::VideoSiteServer site;
    VideoPlayerBrowser view;
};

inline const QString PlayerPageFixture::kPageName = QStringLiteral("ytplayer_simple.html");
