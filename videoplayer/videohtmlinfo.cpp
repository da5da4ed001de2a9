/*
 * Fetches a video's watch page and turns its stream map into formats keyed by itag. A request
 * clears the old formats and keeps its id; the reply with that id is parsed, and signal_Ready
 * follows whether or not anything was found. Each format takes its short name and extension from
 * one static table and its action from another built in the constructor. Those actions belong to
 * this object, so a format's action pointer must not be used after it is gone.
 */
#include "videoplayer/videohtmlinfo.h"

#include "qtextlib/json.h"
#include "qtextlib/urlhelpers.h"
#include "videoplayer/logcategories.h"
#include "videoplayer/videowatchpage.h"

#include <QAction>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Full names by itag, parsed once into the actions. 43 and 45 stand here but not in kShortNames,
// so their formats get an action and an empty name, which keeps them out of the user's choice.
const char kFormatTable[] =
    "{\"5\":\"FLV 240p\",\"18\":\"MP4 360p\",\"22\":\"MP4 720p (HD)\",\"34\":\"FLV 360p\",\"35\":\"FLV 480p\","
    "\"37\":\"MP4 1080p (HD)\",\"38\":\"MP4 Original (HD)\",\"43\":\"WebM 480p\",\"45\":\"WebM 720p (HD)\"}";

struct ShortName
{
    int itag;
    const char* name;
    const char* extension;
};

const ShortName kShortNames[] = {
    {5, "FLV 240", ".flv"},  {18, "MP4 360", ".mp4"},  {22, "MP4 720", ".mp4"},
    {34, "FLV 360", ".flv"}, {35, "FLV 480", ".flv"}, {37, "MP4 1080", ".mp4"},
    {38, "MP4 Original", ".mp4"},
};
const QString kDefaultExtension = QStringLiteral(".mp4");

// Every entry of the map begins with "url=".
const int kEntryPrefixLength = 4;

// Null for an itag without a short name; otherwise a pointer into the static table, which stays
// valid.
const ShortName* shortNameOf(int itag)
{
    for (const ShortName& entry : kShortNames) {
        if (entry.itag == itag)
            return &entry;
    }
    return nullptr;
}

} // namespace

VideoHtmlInfo::VideoHtmlInfo(QObject* parent)
    : QObject(parent)
{
    const QVariantMap table = QT_EXT::parseJson(QString::fromLatin1(kFormatTable)).toMap();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        auto format = VideoFormatPtr::create();
        format->itag = it.key().toInt();
        m_actions.push_back(std::make_unique<QAction>(it.value().toString()));
        // The format holds a bare pointer; m_actions is the owner.
        format->action = m_actions.back().get();
        m_table.insert(format->itag, format);
    }
    connect(&m_http, &QT_EXT::QHttpExt::sig_Finished, this, &VideoHtmlInfo::slot_Finished);
}

VideoHtmlInfo::~VideoHtmlInfo() = default;

void VideoHtmlInfo::requestFormats(const QString& videoId)
{
    m_formats.clear();
    const QString url = m_siteUrl + QStringLiteral("/watch?v=") + QString::fromLatin1(QUrl::toPercentEncoding(videoId));
    m_requestId = m_http.get(url, false);
    qCDebug(lcCorvane) << "VideoHtmlInfo::requestFormats" << videoId << m_requestId;
    // An id of 0 means that no reply is awaited, so the signal is sent at once, from inside this
    // call. Receivers must be connected before they request.
    if (m_requestId == 0)
        emit signal_Ready();
}

bool VideoHtmlInfo::hasDownloadableFormats() const
{
    for (const VideoFormatPtr& format : m_formats) {
        if (!format->name.isEmpty())
            return true;
    }
    return false;
}

QString VideoHtmlInfo::formatExtension(int itag) const
{
    const ShortName* entry = shortNameOf(itag);
    return entry ? QString::fromLatin1(entry->extension) : kDefaultExtension;
}

QString VideoHtmlInfo::formatName(int itag) const
{
    const ShortName* entry = shortNameOf(itag);
    return entry ? QString::fromLatin1(entry->name) : QString();
}

void VideoHtmlInfo::slot_Finished(const QT_EXT::QHttpExt::httpInfo* record)
{
    if (!record || record->id != m_requestId)
        return;
    // Reset before the signal: a receiver that starts a new request from signal_Ready keeps its
    // new id.
    m_requestId = 0;
    // A failed request is read as an empty page, which leaves no formats.
    readFormats(record->error ? QString() : record->text);
    emit signal_Ready();
}

void VideoHtmlInfo::readFormats(const QString& page)
{
    m_formats.clear();
    const QString map = VideoWatchPage::member(page, QStringLiteral("url_encoded_fmt_stream_map"));
    if (map.isEmpty())
        return;
    // "%2C" is not among the decoded escapes, so a comma escaped inside an address does not split
    // its entry.
    const QStringList entries = decodePercentEscapes(map).split(QLatin1Char(','));
    for (const QString& entry : entries) {
        const VideoFormatPtr format = formatOfEntry(entry);
        if (format)
            m_formats.insert(format->itag, format);
    }
}

// The map's script escapes are decoded with the member; "%25" before
// "%26", so that an escaped "%26" ends as "&" too.
QString VideoHtmlInfo::decodePercentEscapes(QString map)
{
    // "%3D" comes twice because a doubly escaped "=" appears only after the "%25" step:
    // "itag%253D22" becomes "itag%3D22", then "itag=22".
    const std::pair<const char*, const char*> escapes[] = {
        {"%3A", ":"}, {"%2F", "/"}, {"%3F", "?"}, {"%3D", "="}, {"%25", "%"}, {"%26", "&"}, {"%3D", "="},
    };
    for (const auto& escape : escapes)
        map.replace(QLatin1String(escape.first), QLatin1String(escape.second), Qt::CaseInsensitive);
    return map;
}

// Null for an entry whose address is not an http or https one: the map
// comes from a web page.
VideoFormatPtr VideoHtmlInfo::formatOfEntry(const QString& entry) const
{
    static const QRegularExpression trailingItag(QStringLiteral("&itag=\\d+$"));
    QString address = entry.mid(kEntryPrefixLength);
    if (!QT_EXT::isWebAddress(address))
        return {};
    const QUrl url(address);
    auto format = VideoFormatPtr::create();
    // Gives 0 when the address has no itag; such a format finds no short name and so cannot be
    // picked.
    format->itag = QUrlQuery(url).queryItemValue(QStringLiteral("itag")).toInt();
    // Drops the itag only where it ends the address: "v?id=7&itag=22" is stored as "v?id=7", while
    // the itag was already read from the full address.
    address.remove(trailingItag);
    format->url = address;
    format->name = formatName(format->itag);
    format->extension = formatExtension(format->itag);
    const VideoFormatPtr known = m_table.value(format->itag);
    format->action = known ? known->action : nullptr;
    return format;
}
