#include "player/music/artistsugguster.h"

#include "player/music/lastfmtracks.h"
#include "qtextlib/stringhelpers.h"

#include <QXmlStreamReader>

namespace {

const int kArtistSuggestions = 10;

} // namespace

ArtistSugguster::ArtistSugguster(QObject* parent)
    : QT_EXT::Suggestor(parent)
{
}

QString ArtistSugguster::suggestionUrl(const QString& text)
{
    const LastFMTracks::DiscoveryServices& services = LastFMTracks::discoveryServices();
    return services.echoNestUrl + QStringLiteral("/api/v4/artist/suggest?api_key=") + services.echoNestKey
        + QStringLiteral("&name=") + QT_EXT::percentEncode(text) + QStringLiteral("&results=")
        + QString::number(kArtistSuggestions) + QStringLiteral("&format=xml");
}

QStringList ArtistSugguster::parseSuggestions(const QByteArray& reply)
{
    QStringList names;
    QXmlStreamReader reader(reply);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("name"))
            continue;
        const QString name = reader.readElementText();
        // A name cut off by the end of the reply is no name.
        if (!reader.hasError())
            names.append(name);
    }
    return names;
}
