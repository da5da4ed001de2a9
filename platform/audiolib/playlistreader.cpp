/*
 * Recognises a playlist by its content type or first bytes, then reduces its text to a list of
 * addresses. Both formats go through one pass: numbered "File" lines collect in a sorted map, bare
 * lines in a plain list, and the plain list counts only when no numbered line was found.
 */
#include "platform/audiolib/playlistreader.h"

#include <QMap>

namespace AudioLib {

namespace {

const char* const kPlaylistTypes[] = {
    "audio/x-scpls", "audio/scpls", "application/pls+xml", "audio/x-mpegurl", "audio/mpegurl",
};

bool startsAsPlaylist(const QByteArray& start)
{
    const QByteArray text = start.trimmed().toLower();
    return text.startsWith("[playlist]") || text.startsWith("#extm3u");
}

} // namespace

bool PlaylistReader::isPlaylist(const QByteArray& contentType, const QByteArray& start)
{
    const QByteArray type = contentType.split(';').value(0).trimmed().toLower();
    for (const char* known : kPlaylistTypes) {
        if (type == known)
            return true;
    }
    // A missing or generic type proves nothing, so the first bytes decide; a specific type outside
    // the table is refused whatever the bytes say.
    return (type.isEmpty() || type.startsWith("text/") || type == "application/octet-stream") && startsAsPlaylist(start);
}

QStringList PlaylistReader::entries(const QByteArray& text)
{
    QMap<int, QString> numbered;
    QStringList plain;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith('['))
            continue;
        const int equals = line.indexOf('=');
        const QByteArray key = equals > 0 ? line.left(equals).trimmed().toLower() : QByteArray();
        // "File2" ahead of "File1" still comes out second, and a repeated number keeps its last
        // address. Other keys, such as "Title1", are dropped unless the line holds "://", as an
        // address with a query can.
        if (key.startsWith("file"))
            numbered.insert(key.mid(4).toInt(), QString::fromUtf8(line.mid(equals + 1).trimmed()));
        else if (equals < 0 || line.contains("://"))
            plain << QString::fromUtf8(line);
    }
    return numbered.isEmpty() ? plain : QStringList(numbered.values());
}

} // namespace AudioLib
