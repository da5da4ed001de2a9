/*
 * Supplies the two service-specific halves of a suggestion lookup, the request address for the
 * typed text and the reading of the reply, while the base class Suggestor does the rest.
 */
#include "player/music/artistsugguster.h"

#include "player/music/lastfmtracks.h"
#include "qtextlib/stringhelpers.h"

namespace {

const int kArtistSuggestions = 10;

} // namespace

ArtistSugguster::ArtistSugguster(QObject* parent)
    : QT_EXT::Suggestor(parent)
{
}

// The reply format asked for here must stay XML, because parseSuggestions reads elements.
QString ArtistSugguster::suggestionUrl(const QString& text)
{
    const LastFMTracks::DiscoveryServices& services = LastFMTracks::discoveryServices();
    return services.echoNestUrl + QStringLiteral("/api/v4/artist/suggest?api_key=") + services.echoNestKey
        + QStringLiteral("&name=") + QT_EXT::percentEncode(text) + QStringLiteral("&results=")
        + QString::number(kArtistSuggestions) + QStringLiteral("&format=xml");
}

QStringList ArtistSugguster::parseSuggestions(const QByteArray& reply)
{
    return elementTexts(reply, QStringLiteral("name"));
}
