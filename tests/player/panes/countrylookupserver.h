#pragma once

#include "bassqt/baseradioapi.h"
#include "tests/support/localhttpserver.h"

#include <QThread>

// A loopback location service for the user's country: the address page
// answers after a delay, the place service names the country. Point the
// look-ups at it after the window was made (the window sets the maker's).
class CountryLookupServer
{
public:
    bool start() { return m_server.start(); }

    void answer(const QByteArray& country, int delayMs)
    {
        TestSupport::HttpRoute page;
        page.handler = [delayMs](const TestSupport::HttpRequest&) {
            QThread::msleep(delayMs);
            return TestSupport::HttpRoute::text("<script>var ip = '10.1.2.3';</script>", "text/html");
        };
        m_server.route("/ip.shtml", page);
        m_server.route("/v2/ip_query.php",
                       TestSupport::HttpRoute::text("<Response><Ip>10.1.2.3</Ip><Status>OK</Status><CountryName>"
                                                        + country + "</CountryName></Response>",
                                                    "text/xml"));
    }

    int requestCount() const { return m_server.requestCount(); }

    // reachable false: a port where nothing listens.
    void use(bool reachable)
    {
        const QString base = reachable ? m_server.url(QString()).toString() : QStringLiteral("http://127.0.0.1:9");
        BASS::BaseRadioAPI::setLookupServices({base, base + "/", QStringLiteral("key"), base});
    }

private:
    TestSupport::LocalHttpServer m_server;
};
