/*
 * Feeds the station directory client with made-up replies and turns what it reports into text that
 * tests can compare. A test starts the loopback server through startDirectory first, since that
 * points the client's static addresses at it, then routes a reply built here and attaches a
 * Recorder to a client before asking for a list. Signals become lines in one shared list, so both
 * content and order are checked by comparing strings. The signed-in user is static too and
 * outlives a client, so a test that sets it has to clear it again.
 */
#pragma once

#include "bassqt/bassqt.h"
#include "player/services/brontalradioapi.h"
#include "player/storage/appsettings.h"
#include "player/storage/clangmanager.h"
#include "player/storage/cstate.h"
#include "tests/support/localhttpserver.h"
#include "tests/support/temphome.h"
#include "tests/support/waitfor.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

// The directory client under test: its signals written down as lines in
// the order they came, a loopback server as the directory, and the reply
// texts the tests feed it.
namespace DirectoryTest {

inline QString streamText(const StationStream& stream, bool current)
{
    // A current stream of type 1 and bitrate 128 reads as "*", the URL, then " 1 128"; another
    // stream has the same text without the star.
    return QStringLiteral("%1%2 %3 %4")
        .arg(current ? QStringLiteral("*") : QString(), stream.GetURL())
        .arg(stream.GetType())
        .arg(stream.GetBitrate());
}

// "name|genre|location|comment|tag|date added|streams", the streams as
// "url type bitrate", the current one marked with "*" (alone when the
// station has no list of streams).
inline QString stationLine(const BASS::Station* station)
{
    QStringList streams;
    // The current stream is recognised by its URL alone, so two entries with the same URL would
    // both get the star.
    for (const StationStream* stream : station->GetStreams())
        streams << streamText(*stream, stream->GetURL() == station->GetStream().GetURL());
    if (streams.isEmpty())
        streams << streamText(station->GetStream(), true);
    // An invalid date becomes an empty field, so the number of bars in a line stays the same for a
    // station without one.
    const QString date = station->GetDateAdded().isValid() ? station->GetDateAdded().toString(Qt::ISODate) : QString();
    // All seven values go into one arg call, which fills the places in a single pass; a "%1"
    // inside a station name is then not taken for a place to fill.
    return QStringLiteral("station %1|%2|%3|%4|%5|%6|%7")
        .arg(station->GetName(), station->GetGenre(), station->GetLocation(), station->GetComment(),
             station->GetCustomTag(), date, streams.join(QStringLiteral(", ")));
}

// It is the context object of its connections, so they end with it, and a client that outlives it
// no longer calls into it.
class Recorder : public QObject
{
public:
    explicit Recorder(BrontalRadioAPI& api)
    {
        using API = BrontalRadioAPI;
        connect(&api, &API::signal_requestStarted, this, [this](int id) { add(QStringLiteral("started %1").arg(id)); });
        connect(&api, &API::signal_requestFinished, this, [this](int id, bool error) {
            add(QStringLiteral("finished %1 %2").arg(id).arg(error ? "error" : "ok"));
        });
        // Presets are kept apart from the lines, so a list of 20 stations adds 20 lines and not
        // 40.
        connect(&api, &API::signal_presetFound, this, [this](Preset::PresetPtr& preset) { presets << preset; });
        connect(&api, &API::signal_stationFound, this, [this](const BASS::Station* s) { add(stationLine(s)); });
        connect(&api, &API::signal_genreFound, this, [this](const BASS::Genre* genre) {
            add(QStringLiteral("genre %1|%2").arg(genre->GetName(), genre->GetValue()));
        });
        connect(&api, &API::signal_networkFound, this,
                [this](const BASS::Network* network) { add(QStringLiteral("network ") + network->GetName()); });
        connect(&api, &API::signal_customFound, this, [this](int kind, const QObject* object) {
            // The signal hands over a plain QObject and the cast is not checked at run time, so
            // this holds only while custom entries are MetaDataListItem objects.
            const auto* entry = static_cast<const BASS::BassQt::MetaDataListItem*>(object);
            add(QStringLiteral("custom %1 %2|%3").arg(kind).arg(entry->GetText(), entry->GetType()));
        });
        connect(&api, &API::signal_regionFound, this,
                [this](const BASS::WorldRegion* region) { add(QStringLiteral("region ") + region->GetName()); });
        connect(&api, &API::signal_countryFound, this,
                [this](const BASS::Country* country) { add(QStringLiteral("country ") + country->GetName()); });
        connect(&api, &API::signal_countryStateFound, this,
                [this](const NS_COUNTRIES::CState* state) { add(QStringLiteral("state ") + state->name); });
        connect(&api, &API::signal_errorMess, this, [this](const QString& message, const BASS::BaseRadioXmlRequest* r) {
            // An error may come without a request, and -1 then stands in for its code.
            add(QStringLiteral("error %1 %2").arg(r ? r->getCode() : -1).arg(message));
        });
    }

    // True means that the request ended, with or without an error. The whole line has to match, so
    // id 10 is not satisfied by "finished 100 ok". A line left from an earlier request with the
    // same id satisfies it at once, so call clear() before reusing an id.
    bool waitForFinish(int id, int timeoutMs = 20000)
    {
        return TestSupport::waitFor(
            [&] {
                return lines.contains(QStringLiteral("finished %1 ok").arg(id))
                    || lines.contains(QStringLiteral("finished %1 error").arg(id));
            },
            timeoutMs);
    }
    // Returns as soon as one line has the prefix, which can be long before a list is complete.
    bool waitFor(const QString& prefix, int timeoutMs = 20000)
    {
        return TestSupport::waitFor([&] { return !linesStartingWith(prefix).isEmpty(); }, timeoutMs);
    }
    QStringList linesStartingWith(const QString& prefix) const
    {
        QStringList found;
        for (const QString& line : lines) {
            if (line.startsWith(prefix))
                found << line;
        }
        return found;
    }
    // Forgets what was recorded, while the connections stay and go on recording.
    void clear()
    {
        lines.clear();
        presets.clear();
    }

    QStringList lines;
    QList<Preset::PresetPtr> presets;

private:
    void add(const QString& line) { lines << line; }
};

// A program folder of the test's own, and the server as the directory and
// the station report site.
inline bool startDirectory(TestSupport::LocalHttpServer& server)
{
    TestSupport::TempHome::setProgramFolder(QDir::homePath() + QStringLiteral("/Velmora"));
    // The server has to run before its URL is read below; on failure the client's addresses are
    // left as they were.
    if (!server.start())
        return false;
    AppSettings::setDirectoryUrl(server.url().toString());
    // Both addresses lead to the same server, so its request count covers reports as well as list
    // requests.
    BrontalRadioAPI::setStationReportUrl(server.url().toString());
    return true;
}

// The SQL text a query request carries in its "&sql=" item.
inline QString sentQuery(const QByteArray& target)
{
    // The item ends at the next "&". The percent signs are decoded before the base64, whose "+",
    // "/" and "=" may arrive escaped: "&sql=YWI%3D&x=1" gives "YWI%3D", then "YWI=", then "ab".
    const QString item = QString::fromLatin1(target).section("&sql=", 1).section('&', 0, 0);
    return QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromPercentEncoding(item.toLatin1())));
}

// The directory's station list path.
inline const QByteArray kListPath = "/radiostations3xml.aspx";

// A station list reply of the popular lists' element form.
inline QString stationXml(const QString& id, const QString& name, const QString& url, const QString& more = QString())
{
    // Nothing is escaped here, so callers pass entities or character data ready made, and "more"
    // as whole elements. Id "Net1" gives the stream id "Net1-1".
    return QStringLiteral("<RadioStations><StationID>%1</StationID><StationName>%2</StationName>%4"
                          "<RadioStreams><StreamID>%1-1</StreamID><URL>%3</URL><Bitrate>128</Bitrate>"
                          "<StreamType>1</StreamType></RadioStreams></RadioStations>")
        .arg(id, name, url, more);
}

inline QString stationsReply(const QStringList& stations)
{
    // No blanks or line breaks are put between stations, so the text can be compared exactly with
    // what a cache file holds.
    return QStringLiteral("<stations>") + stations.join(QString()) + QStringLiteral("</stations>");
}

// A list of count stations named "<prefix> 1" and so on.
inline QString stationsReply(const QString& prefix, int count)
{
    QStringList stations;
    for (int i = 1; i <= count; ++i) {
        // The id has no blank and the name has one: prefix "Net" gives id "Net1" and name "Net 1".
        const QString id = prefix + QString::number(i);
        stations << stationXml(id, QStringLiteral("%1 %2").arg(prefix).arg(i),
                               QStringLiteral("http://stream.test/%1").arg(id));
    }
    return stationsReply(stations);
}

// A list of count stations with ids "<prefix>1" on, about 290 bytes each,
// made as bytes: a 50 MB reply is not held as text besides.
inline QByteArray longStationsReply(const QString& prefix, int count)
{
    QByteArray reply = "<stations>";
    // Room for 300 bytes a station is taken at once, a little above the real size, so the buffer
    // need not grow and be copied on the way.
    reply.reserve(count * 300);
    for (int i = 1; i <= count; ++i) {
        const QString id = prefix + QString::number(i);
        reply += stationXml(id, QStringLiteral("%1 %2").arg(prefix).arg(i), QStringLiteral("http://stream.test/%1").arg(id),
                            QStringLiteral("<Genre>Jazz</Genre><Country>Norway</Country><City>Bergen</City>"))
                     .toUtf8();
    }
    return reply + "</stations>";
}

// What a search reports: the stations' names in order, then how it ended.
struct SearchResult
{
    QStringList names;
    // Stays empty until the search finishes, which is what the wait looks for.
    QString end;
};

// A search, refreshed or answered from its file, waited for to its end.
inline SearchResult searchAndWait(BrontalRadioAPI& api, const QString& text, bool refresh = true)
{
    SearchResult result;
    // These lambdas hold references to the local result and have no context object, so both
    // connections have to be cut before returning.
    const QMetaObject::Connection found = QObject::connect(
        &api, &BrontalRadioAPI::signal_presetFound, [&](Preset::PresetPtr& preset) { result.names << preset->stationName(); });
    const QMetaObject::Connection finished = QObject::connect(
        &api, &BrontalRadioAPI::signal_requestFinished,
        [&](int, bool error) { result.end = QStringLiteral("finished after %1 %2").arg(result.names.size()).arg(error ? "error" : "ok"); });
    api.searchStations(text, refresh);
    if (!TestSupport::waitFor([&] { return !result.end.isEmpty(); }, 120000))
        result.end = QStringLiteral("no end");
    QObject::disconnect(found);
    QObject::disconnect(finished);
    return result;
}

// German interface texts, with countries and genres.
inline QString loadGerman()
{
    const QString path = QDir::homePath() + QStringLiteral("/German.lng");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("Play|Abspielen\r\n"
                   "; Countries\r\n"
                   "Germany|Deutschland\r\n"
                   "Austria|\xc3\x96sterreich\r\n"
                   "\r\n"
                   ";Genres\r\n"
                   "Jazz|JAZZ\r\n"
                   "Classical|Klassik\r\n"
                   "Pop|Schlager\r\n");
    // Closed before loading, so that the buffered text is in the file when it is read.
    file.close();
    CLangManager::instance().load(path);
    return path;
}

inline QString cacheFile(const QString& name)
{
    return AppSettings::instance().cacheFilePath(name);
}

// The user is set for the whole process, not for one client, and stays until signOut.
inline void signIn(const QString& userId, const QString& userName)
{
    BASS::BaseRadioAPI::User user;
    user.userId = userId;
    user.userName = userName;
    user.password = QStringLiteral("secret");
    user.passwordHash = QStringLiteral("5eb65d433a752f20d1da4eb86c784c8a");
    BASS::BaseRadioAPI::setUser(user);
}

inline void signOut()
{
    BASS::BaseRadioAPI::setUser(BASS::BaseRadioAPI::User());
}

} // namespace DirectoryTest
