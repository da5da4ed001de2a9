/*
 * Provides a radio directory client whose results a test can read from plain lists. A test fills
 * in the URL table, starts a request through the base class and waits for an event text. The base
 * class calls back into the overridden functions for URLs and parsing, and its signals end up in
 * the lists.
 */
#pragma once

#include "bassqt/baseradioapi.h"
#include "tests/support/waitfor.h"

#include <QMap>
#include <QStringList>
#include <QtTest>

namespace TestRadio {

// A directory client for the tests: URL builders answer from a table by
// request type, station lists are read from <station><name>..</name>
// <genre>..</genre></station>, and every signal is written down in order.
class TestRadioAPI : public BASS::BaseRadioAPI
{
public:
    // Connecting in the constructor means that no signal of a later request is missed.
    TestRadioAPI()
    {
        connect(this, &BaseRadioAPI::signal_requestStarted, [this](int id) { events << QStringLiteral("started %1").arg(id); });
        connect(this, &BaseRadioAPI::signal_requestFinished, [this](int id, bool error) {
            // waitForFinish looks for exactly this text, such as "finished 3 ok", so both must
            // change together.
            events << QStringLiteral("finished %1 %2").arg(id).arg(error ? "error" : "ok");
        });
        connect(this, &BaseRadioAPI::signal_stationFound, [this](const BASS::Station* station) {
            events << QStringLiteral("station ") + station->GetName();
            // Joins both fields for one comparison, as in "Name|Genre".
            stations << station->GetName() + QLatin1Char('|') + station->GetGenre();
        });
        connect(this, &BaseRadioAPI::signal_errorMess, [this](const QString& message, const BASS::BaseRadioXmlRequest* request) {
            events << QStringLiteral("error");
            errors << message;
            // Only the pointer is kept, and this class doesn't own the request.
            errorRequests << request;
        });
        // Both progress signals share a list apart from events, as in "50/200 25%", so the number
        // of steps doesn't disturb the order of events.
        connect(this, &BaseRadioAPI::signal_networkProgress, [this](qint64 received, qint64 total, int percent) {
            progress << QStringLiteral("%1/%2 %3%").arg(received).arg(total).arg(percent);
        });
        connect(this, &BaseRadioAPI::signal_httpProgress, [this](int done, int total, int percent) {
            progress << QStringLiteral("%1/%2 %3%").arg(done).arg(total).arg(percent);
        });
    }

    // Searches the whole list, so an event from earlier ends the wait at once. Clear the list
    // before waiting for the same text again.
    bool waitFor(const QString& event, int timeoutMs = 20000)
    {
        return TestSupport::waitFor([&] { return events.contains(event); }, timeoutMs);
    }
    // True means that the request ended, with or without an error.
    bool waitForFinish(int id, int timeoutMs = 20000)
    {
        return TestSupport::waitFor(
            [&] {
                return events.contains(QStringLiteral("finished %1 ok").arg(id))
                    || events.contains(QStringLiteral("finished %1 error").arg(id));
            },
            timeoutMs);
    }

    // A type without an entry gives an empty URL. Entries for search, favourite and failed station
    // need a %1, which takes the text or id: "/s?q=%1" with "jazz" becomes "/s?q=jazz".
    QMap<int, QString> urls; // by request type
    QString cacheFolder;
    QStringList events;
    QStringList stations;
    QStringList errors;
    QList<const BASS::BaseRadioXmlRequest*> errorRequests;
    QStringList progress;
    QStringList tokens; // the custom parse operation's view of each token
    QString loginUser;  // the signed-in user name while the sign-in URL was built

    // Called for one token at a time. Name and genre collect in m_station until the end tag of the
    // station reports it, so both must come before that tag.
    void parseStations(BASS::BaseRadioXmlRequest* request) override
    {
        BASS::BaseRadioXmlParser* parser = request->getParser();
        if (parser->isStartElement() && parser->currentElement() == QLatin1String("name"))
            m_station.SetName(parser->elementText());
        else if (parser->isStartElement() && parser->currentElement() == QLatin1String("genre"))
            m_station.SetGenre(parser->elementText());
        else if (parser->isEndElement() && parser->lastEndElement() == QLatin1String("station"))
            stationFound();
    }

    void parseCustom(BASS::BaseRadioXmlRequest* request) override
    {
        BASS::BaseRadioXmlParser* parser = request->getParser();
        // Notes each element with its parent, as in "<name in station>", so a test can check the
        // nesting.
        if (parser->isStartElement())
            tokens << QStringLiteral("<%1 in %2>").arg(parser->currentElement(), parser->parentElement());
        else if (parser->isText())
            tokens << parser->text();
    }

    // Reads the folder at each call, so a test has to set it before a request that uses the cache.
    QString cacheFilePath(const QString& fileName) override { return cacheFolder + QLatin1Char('/') + fileName; }
    QString loginUrl(const User& user) override
    {
        loginUser = user.userName;
        return urls.value(RequestLogin);
    }
    QString searchUrl(const QString& text, bool) override { return urls.value(RequestSearch).arg(text); }
    QString genresUrl() override { return urls.value(RequestGenres); }
    QString historyUrl(bool topTen) override { return urls.value(topTen ? RequestTopTen : RequestHistory); }
    QString addFavoriteUrl(const QString& id) override { return urls.value(RequestAddFavorite).arg(id); }
    QString languagesUrl() override { return urls.value(RequestLanguages); }
    // The number is ignored, so all custom requests share one URL.
    QString customUrl(int) override { return urls.value(RequestCustom); }
    QString changePasswordUrl() override { return urls.value(RequestPassword); }
    QString newAccountUrl() override { return urls.value(RequestNewAccount); }
    QString reportFailedStationUrl(const QString& id) override { return urls.value(RequestFailedStation).arg(id); }
    // Does nothing, so a language request ends without leaving any parsed data in the lists.
    void parseLanguages(BASS::BaseRadioXmlRequest*) override {}
};

} // namespace TestRadio
