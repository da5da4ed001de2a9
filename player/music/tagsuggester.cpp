/*
 * Turns typed text into the address of a Last.fm tag search, and the reply into a list of names.
 */
#include "player/music/tagsuggester.h"

#include "bassqt/lastfm.h"
#include "player/music/lastfmtracks.h"
#include "qtextlib/stringhelpers.h"

namespace {

const int kTagSuggestions = 10;

} // namespace

tagSuggester::tagSuggester(QObject* parent)
    : QT_EXT::Suggestor(parent)
{
}

QString tagSuggester::suggestionUrl(const QString& text)
{
    // The text is percent-encoded so that an "&" or "#" in it cannot end the tag parameter.
    return BASS::LastFM::serviceUrl() + QStringLiteral("/2.0/?method=tag.search&tag=") + QT_EXT::percentEncode(text)
        + QStringLiteral("&limit=") + QString::number(kTagSuggestions) + QStringLiteral("&api_key=")
        + LastFMTracks::discoveryServices().lastFMKey;
}

QStringList tagSuggester::parseSuggestions(const QByteArray& reply)
{
    return elementTexts(reply, QStringLiteral("name"));
}
