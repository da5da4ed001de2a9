/*
 * Keeps one video's record and converts it to and from list files, JSON and XML feeds. Assignment,
 * loadList and readFeed all fill a video through setRecord, which gives it an image array of its
 * own. List files hold one line per video, with listField and fieldText as each other's inverse
 * for the separator. The feed methods hand one reader down from feed to entry to media group, and
 * each inner method stops at its own end tag so that its caller can read on.
 */
#include "player/storage/video.h"

#include "platform/win/savefile.h"
#include "qtextlib/json.h"
#include "qtextlib/logcategories.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/picturereader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QPixmap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

Video::Video(QObject* parent)
    : QObject(parent)
{
}

Video::~Video()
{
    // The record has only a plain pointer; setRecord and setImage allocate the array behind it,
    // and it is released here.
    delete m_record.image;
}

Video& Video::operator=(const Video& other)
{
    // Only the record is taken over; the QObject part, such as parent and object name, stays as it
    // was.
    if (this != &other)
        setRecord(other.m_record);
    return *this;
}

void Video::setRecord(const DownloadVideo& record)
{
    // Given its own record, the code below would delete the image and then copy from it.
    if (&record == &m_record)
        return;
    QByteArray* image = m_record.image;
    // A record without an image leaves the present one in place; one with an image replaces it by
    // a deep copy.
    if (record.image) {
        delete image;
        image = new QByteArray(*record.image);
    }
    // This also copies the other record's image pointer, so the next line must put the own one
    // back; otherwise two owners would delete the same array.
    m_record = record;
    m_record.image = image;
}

bool Video::hasNoImage() const
{
    return !m_record.image || m_record.image->isEmpty();
}

void Video::loadImage(QPixmap& pixmap) const
{
    if (hasNoImage())
        return;
    // The caller's pixmap is replaced only by a picture that could be decoded; in the other cases
    // it keeps what it held.
    const QPixmap picture = QT_EXT::PictureReader::pixmapFromData(*m_record.image);
    if (!picture.isNull())
        pixmap = picture;
}

void Video::setImage(const QPixmap& pixmap)
{
    if (!m_record.image)
        m_record.image = new QByteArray;
    // The buffer writes from the start without truncating, so the end of a longer earlier picture
    // would remain. A null pixmap writes nothing, which leaves the array empty and hasNoImage
    // true.
    m_record.image->clear();
    QBuffer buffer(m_record.image);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "JPG");
}

namespace {

const QChar kVideoListSeparator = QLatin1Char('|');
// Stands for a "|" inside a field, which the line format cannot carry: a
// title holding one would otherwise push its rest into the next field.
// Files of older versions hold it so too.
const QChar kSeparatorStandIn = QChar(0x00A6);
// A stand-in of the text's own is written as a code, and so is a "%" that
// would read as one: every field reads back as it was, and any other text
// (addresses with their own escapes) stays as older versions wrote it.
const QString kEncodedStandIn = QStringLiteral("%A6");
// Both codes are three characters long; codeAt compares a piece of that one length with each.
const QString kEncodedPercent = QStringLiteral("%25");

// The code that begins at i; null for none.
QString codeAt(const QString& text, int i)
{
    // Near the end of the text the piece is shorter and matches neither code. The comparison is
    // case-sensitive, so "%a6" is plain text.
    const QStringRef start = text.midRef(i, kEncodedPercent.size());
    if (start == kEncodedPercent || start == kEncodedStandIn)
        return start.toString();
    return QString();
}

// "A|B" becomes "A¦B", "A¦B" becomes "A%A6B", and "%25" becomes "%2525", while "%20" stays as it
// is. The result holds no "|", so joined fields split again at the right places.
QString listField(const QString& text)
{
    QString field;
    field.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kSeparatorStandIn)
            field += kEncodedStandIn;
        else if (c == kVideoListSeparator)
            field += kSeparatorStandIn;
        else if (!codeAt(text, i).isNull())
            field += kEncodedPercent;
        else
            field += c;
    }
    return field;
}

QString fieldText(const QString& field)
{
    QString text;
    text.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const QString code = codeAt(field, i);
        if (!code.isNull()) {
            text += code == kEncodedPercent ? QChar(QLatin1Char('%')) : kSeparatorStandIn;
            // Skips the rest of the code, so that a decoded "%" is not read again with what
            // follows: "%2525" gives "%25", not "%".
            i += code.size() - 1;
        } else {
            text += field.at(i) == kSeparatorStandIn ? kVideoListSeparator : field.at(i);
        }
    }
    return text;
}

void showListFileError(const QString& path, const QString& reason)
{
    QT_EXT::showErrorMessage(path + QLatin1String("\n\n") + reason);
}

} // namespace

bool Video::saveList(const QVector<Video*>& videos, const QString& path)
{
    const auto write = [&videos](QIODevice& file) {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out.setGenerateByteOrderMark(false);
        for (const Video* video : videos) {
            const DownloadVideo& r = video->m_record;
            // The order of the fields is the file format, and loadList reads them by position. The
            // image is not written.
            out << QStringList {listField(r.id), listField(r.url), listField(r.thumbnail), listField(r.title),
                                listField(r.duration)}
                       .join(kVideoListSeparator)
                << '\n';
        }
        // The stream buffers its output, so a failed write may show in the status only after the
        // flush.
        out.flush();
        return out.status() == QTextStream::Ok;
    };
    QString error;
    if (Win::saveFileWhole(path, write, &error, QIODevice::WriteOnly | QIODevice::Text))
        return true;
    showListFileError(path, error);
    return false;
}

// Appends to the list and keeps what is there. If the file cannot be opened, the user is told and
// the list stays untouched.
bool Video::loadList(QVector<Video*>& videos, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showListFileError(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList parts = line.split(kVideoListSeparator);
        DownloadVideo record;
        QString* fields[] = {&record.id, &record.url, &record.thumbnail, &record.title, &record.duration};
        // A line with fewer than five parts leaves the remaining fields at their defaults, and
        // parts beyond the fifth are ignored.
        for (int i = 0; i < 5 && i < parts.size(); ++i) {
            if (!parts.at(i).isEmpty())
                *fields[i] = fieldText(parts.at(i));
        }
        // A video is known by its id: a line without one is no record.
        if (record.id.trimmed().isEmpty())
            continue;
        // Made without a parent, so whoever holds the list must delete it.
        auto* video = new Video;
        video->setRecord(record);
        videos.append(video);
    }
    return true;
}

void Video::toJson(const QList<QSharedPointer<Video>>& videos, QString& json, int max, bool reverse)
{
    // With no videos the caller's text is left as it was, not cleared.
    if (videos.isEmpty())
        return;
    // Zero or a negative max means no limit.
    const int count = max > 0 ? qMin(max, videos.size()) : videos.size();
    QVariantList entries;
    for (int i = 0; i < count; ++i) {
        // In reverse the limit counts from the end: of five videos with max 2, those at 4 and 3
        // are taken, in that order.
        const DownloadVideo& r = videos.at(reverse ? videos.size() - 1 - i : i)->m_record;
        entries.append(QVariantMap {{QStringLiteral("id"), r.id},
                                    {QStringLiteral("url"), r.url},
                                    {QStringLiteral("thumbnail"), r.thumbnail},
                                    {QStringLiteral("title"), r.title},
                                    {QStringLiteral("duration"), r.duration}});
    }
    json = QT_EXT::serializeJson(QVariantMap {{QStringLiteral("entry"), entries}});
}

bool Video::isValidId(const QString& id)
{
    // The anchors \A and \z demand that the whole text fits; "$" would let a trailing line break
    // through. An empty text fails because of the "+".
    static const QRegularExpression kIdForm(QStringLiteral("\\A[A-Za-z0-9_-]+\\z"));
    return kIdForm.match(id).hasMatch();
}

void Video::readFeed(const QByteArray& xml, QList<QSharedPointer<Video>>& videos)
{
    QXmlStreamReader reader(xml);
    bool inFeed = false;
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // Entries count only once a "feed" element has opened; other start elements before it are
        // passed over. An XML error ends the loop, and videos already appended stay.
        if (!inFeed) {
            inFeed = reader.name() == QLatin1String("feed");
            continue;
        }
        if (reader.name() != QLatin1String("entry"))
            continue;
        DownloadVideo record;
        // Returns with the reader on the entry's end tag, so the next readNext goes on behind it.
        readEntry(reader, record);
        auto video = QSharedPointer<Video>::create();
        video->setRecord(record);
        videos.append(video);
    }
}

void Video::readEntry(QXmlStreamReader& reader, DownloadVideo& record)
{
    static const QString kFeedSuffix = QStringLiteral("&feature=youtube_gdata");
    static const QString kMediaNamespace = QStringLiteral("http://search.yahoo.com/mrss/");
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        // Nesting is not tracked: child elements at any depth pass through this loop, and the
        // first end tag named "entry" finishes it.
        if (reader.isEndElement() && reader.name() == QLatin1String("entry"))
            return;
        if (!reader.isStartElement())
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        const QStringRef name = reader.name();
        // name() comes without the prefix, so the namespace tells the media group from another
        // element called "group".
        if (name == QLatin1String("group") && reader.namespaceUri() == kMediaNamespace) {
            readMediaGroup(reader, record);
            continue;
        }
        qCDebug(QT_EXT::lcUi) << "Video::readEntry" << name;
        // An entry can carry several links; the one for the HTML page is kept, without the feature
        // suffix. The embedding flag changes only if the entry has an access rule for "embed",
        // else it keeps its default.
        if (name == QLatin1String("link") && attributes.value(QLatin1String("rel")) == QLatin1String("alternate")
            && attributes.value(QLatin1String("type")) == QLatin1String("text/html"))
            record.url = attributes.value(QLatin1String("href")).toString().remove(kFeedSuffix);
        else if (name == QLatin1String("accessControl")
                 && attributes.value(QLatin1String("action")) == QLatin1String("embed"))
            record.embeddingAllowed = attributes.value(QLatin1String("permission")) == QLatin1String("allowed");
    }
}

void Video::readMediaGroup(QXmlStreamReader& reader, DownloadVideo& record)
{
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("group"))
            return;
        if (!reader.isStartElement())
            continue;
        // Each thumbnail overwrites the one before, so the last in the group remains. Reading the
        // title moves the reader to the title's end tag; child elements are included because the
        // default mode treats them as an error.
        const QStringRef name = reader.name();
        if (name == QLatin1String("thumbnail"))
            record.thumbnail = reader.attributes().value(QLatin1String("url")).toString();
        else if (name == QLatin1String("duration"))
            record.duration = reader.attributes().value(QLatin1String("seconds")).toString();
        else if (name == QLatin1String("title"))
            record.title = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
}

void Video::fromJson(const QString& json)
{
    const QVariantMap members = QT_EXT::parseJson(json).toMap();
    // Cleared first, so that JSON without an id cannot leave the previous video's id in place.
    // Other fields missing from the JSON keep their earlier values.
    m_record.id.clear();
    // Maps each JSON name to the record field it fills, so the loop needs no branch per name;
    // names not listed are skipped.
    const QHash<QString, QString DownloadVideo::*> fields = {
        {QStringLiteral("id"), &DownloadVideo::id},
        {QStringLiteral("title"), &DownloadVideo::title},
        {QStringLiteral("url"), &DownloadVideo::url},
        {QStringLiteral("thumbnail"), &DownloadVideo::thumbnail},
        {QStringLiteral("duration"), &DownloadVideo::duration},
    };
    for (auto member = members.cbegin(); member != members.cend(); ++member) {
        const auto field = fields.constFind(member.key());
        if (field == fields.cend())
            continue;
        QString text = member.value().toString();
        QT_EXT::unescapeHtmlEntities(text);
        m_record.*(field.value()) = text;
    }
    // The whole source text is kept too, even when it did not parse to an object and the loop had
    // nothing to store.
    m_record.data = json;
}
