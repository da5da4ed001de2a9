/*
 * Keeps one song as texts, flags and JPEG bytes in a single struct, and stores collections of
 * songs as an XML document. SetArtistTitle splits one line of text and hashes the result into an
 * id when the track has none; GetBookmarkID gets the same kind of id without changing the track.
 * When saving, WriteTracksFile has the tracks write their own elements into a shared writer. When
 * loading, ReadTracksFile finds an element's start and hands the reader to a new track, which
 * moves it to the element's end. A parse error stays in the reader, and the caller checks it there
 * before keeping the track.
 */
#include "bassqt/trackinfo.h"

#include "bassqt/logcategories.h"
#include "platform/win/savefile.h"
#include "qtextlib/messageboxes.h"
#include "qtextlib/picturereader.h"
#include "qtextlib/stringhash.h"
#include "qtextlib/stringhelpers.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>

namespace BASS {

namespace {

// WriteXml and ReadXml share these element names, so changing one makes the field in existing
// bookmark files unreadable.
const QString kTracks = QStringLiteral("tracks");
const QString kTrack = QStringLiteral("track");
const QString kUniqueId = QStringLiteral("trackUniqueID");
const QString kId = QStringLiteral("trackID");
const QString kName = QStringLiteral("trackName");
const QString kArtist = QStringLiteral("trackArtist");
const QString kTitle = QStringLiteral("trackTitle");
const QString kUrl = QStringLiteral("trackURL");
const QString kStation = QStringLiteral("trackStation");
const QString kFile = QStringLiteral("trackFile");
const QString kGenre = QStringLiteral("trackGenre");
const QString kDateTime = QStringLiteral("trackDateTime");
const QString kPreview = QStringLiteral("trackPreview");
const QString kDuration = QStringLiteral("trackDuration");
const QString kWishList = QStringLiteral("WishList");
const QString kVideo = QStringLiteral("Video");
const QString kVideoId = QStringLiteral("VideoID");
const QString kYes = QStringLiteral("yes");
const QString kNo = QStringLiteral("no");
const QString kTrackSeparator = QStringLiteral(" - ");

// Qt's text date form with English names whatever the user's language, so
// that a file read on another system keeps its dates. Qt reads this form
// back in every language.
QString textDate(const QDateTime& when)
{
    // March 5, 2024 at 09:07 gives "Tue Mar 5 09:07:00 2024". Milliseconds are lost, and an
    // invalid date gives an empty text.
    return QLocale::c().toString(when, QStringLiteral("ddd MMM d hh:mm:ss yyyy"));
}

// The digits are not padded: a hash of 48879 gives "BEEF". Stored ids have this form, so a change
// here would stop new ids from matching saved ones.
QString upperHexHash(const QString& text)
{
    return QString::number(stringHash101(text), 16).toUpper();
}

const QString& yesNo(bool on)
{
    return on ? kYes : kNo;
}

// Stream titles may hold control characters, which XML cannot carry: the
// writer would fail and no bookmark could be saved any more.
QString xmlWritable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character beyond U+FFFF takes two QChars, which must be kept together. Half a pair on
        // its own falls through to the range test below and is dropped, because D800 to DFFF lies
        // between the two accepted ranges.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        const ushort u = c.unicode();
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD))
            out += c;
    }
    return out;
}

} // namespace

TrackInfo::TrackInfo(QObject* parent)
    : QObject(parent)
{
    Clear();
}

// QObject cannot be copied, so the base starts afresh: the copy has no parent and no signal
// connections, and whoever makes it must see to its lifetime. Assignment likewise leaves the
// target's parent as it was.
TrackInfo::TrackInfo(const TrackInfo& other)
    : QObject()
    , m_f(other.m_f)
{
}

TrackInfo& TrackInfo::operator=(const TrackInfo& other)
{
    m_f = other.m_f;
    return *this;
}

TrackInfo::~TrackInfo() = default;

// Because the id stays, a SetArtistTitle after this keeps the old id; empty it with SetID first if
// the object is to stand for another song.
void TrackInfo::Clear()
{
    m_f.coverArt.clear();
    m_f.wishList = m_f.video = m_f.checked = m_f.hasVideoLink = false;
    for (QString* text : {&m_f.artist, &m_f.title, &m_f.station, &m_f.url, &m_f.file, &m_f.genre, &m_f.preview})
        text->clear();
}

void TrackInfo::GetArtistAndTitle(QString& artist, QString& title) const
{
    artist = m_f.artist;
    title = m_f.title;
}

void TrackInfo::SetDateTimeNow()
{
    m_f.dateTime = QDateTime::currentDateTime();
}

int TrackInfo::GetDurationSeconds() const
{
    return m_f.duration.toInt();
}

// Two plays of one song share the id but differ in the unique id once GenerateUniqueID has run, so
// the unique id goes first.
QString TrackInfo::GetKey() const
{
    return m_f.uniqueId.isEmpty() ? m_f.id : m_f.uniqueId;
}

QString TrackInfo::GetTimeText() const
{
    return m_f.dateTime.toString(QStringLiteral("hh:mm"));
}

bool TrackInfo::IsSame(const TrackInfo& other) const
{
    // The comparison is case-sensitive, unlike the ids made by SetArtistTitle: "ABBA" and "Abba"
    // differ here but lead to the same id.
    return m_f.artist == other.m_f.artist && m_f.title == other.m_f.title && m_f.station == other.m_f.station;
}

QString TrackInfo::GetArtistTitle(bool cut) const
{
    QString text = m_f.artist;
    if (!m_f.title.isEmpty())
        text += kTrackSeparator + m_f.title;
    // The search covers the joined text and takes its first bracket: "Artist - Song (Live) 2" is
    // cut to "Artist - Song". With -1 (no bracket) or 0 the text stays whole, so a cut never
    // leaves it empty before trimming.
    const int bracket = text.indexOf(QLatin1Char('('));
    if (cut && bracket > 0)
        return text.left(bracket).trimmed();
    return text;
}

// The rest after the first separator is the title: "Artist - Live - 1999"
// edited in the properties keeps its year.
void TrackInfo::SetArtistTitle(const QString& text, bool isVideo)
{
    if (!QT_EXT::splitArtistTitle(text, m_f.artist, m_f.title))
        m_f.artist = text;

    // The id is hashed from the joined text, not from the argument, so a title kept from before
    // counts too. An existing id is never replaced, which keeps a bookmark's key stable when its
    // name is edited.
    QString source = GetArtistTitle(false);
    if (!m_f.id.isEmpty() || source.isEmpty())
        return;
    // The suffix gives a video another id than the song of the same name. A track that already had
    // an id has returned above, with its video flag unchanged.
    if (isVideo) {
        source += QLatin1String("_video");
        m_f.video = true;
    }
    // Lower case first, so that "ABBA - SOS" and "Abba - Sos" get one id.
    m_f.id = upperHexHash(source.toLower());
}

QString TrackInfo::GetBookmarkID() const
{
    if (!m_f.id.isEmpty())
        return m_f.id;
    // A temporary track makes the id, so this const method leaves its own id empty. Passing false
    // means the id is made without the video suffix, whatever the video flag says.
    TrackInfo named;
    named.SetArtistTitle(GetArtistTitle(false), false);
    return named.GetID();
}

// Milliseconds of the clock, one past the last id's where two ids come
// within one millisecond: a stream may announce two songs in one second, and
// an id to the second kept the second song out of the track history.
void TrackInfo::GenerateUniqueID()
{
    static std::atomic<qint64> last {0};
    qint64 previous = last.load();
    qint64 next = 0;
    do {
        // With the last id at 1000 and the clock at 1000 or set back, next is 1001, stored as
        // "3E9". If another thread gets in between, the failed exchange loads its value into
        // previous and the loop computes again. The counter starts at 0 in each run, so across
        // runs only the clock keeps ids apart.
        next = qMax(QDateTime::currentMSecsSinceEpoch(), previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    m_f.uniqueId = QString::number(next, 16).toUpper();
}

void TrackInfo::SetCoverArt(const QPixmap& picture)
{
    SetCoverArtJpeg(CoverArtJpeg(picture.toImage()));
}

void TrackInfo::SetCoverArtJpeg(const QByteArray& jpeg)
{
    m_f.coverArt = jpeg;
}

// Safe on any thread: QImage, unlike QPixmap, needs no GUI thread.
QByteArray TrackInfo::CoverArtJpeg(const QImage& picture)
{
    // A null image writes nothing, and the empty array then counts as no cover art.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return jpeg;
}

bool TrackInfo::IsCoverArtEmpty() const
{
    return m_f.coverArt.isEmpty();
}

// The stored bytes may come from a bookmarks file of anywhere.
QPixmap TrackInfo::GetCoverArt() const
{
    return m_f.coverArt.isEmpty() ? QPixmap() : QT_EXT::PictureReader::pixmapFromData(m_f.coverArt);
}

void TrackInfo::WriteXml(QXmlStreamWriter& writer) const
{
    const auto write = [&writer](const QString& name, const QString& text) {
        writer.writeTextElement(name, xmlWritable(text));
    };
    writer.writeStartElement(kTrack);
    write(kUniqueId, m_f.uniqueId);
    write(kId, m_f.id);
    // Derived from artist and title for other readers of the file; ReadXml skips it. The cover
    // art, the checked flag and the video link flag are not written.
    write(kName, GetArtistTitle(false));
    write(kArtist, m_f.artist);
    write(kTitle, m_f.title);
    write(kUrl, m_f.url);
    write(kStation, m_f.station);
    write(kFile, m_f.file);
    write(kGenre, m_f.genre);
    write(kDateTime, textDate(m_f.dateTime));
    write(kPreview, m_f.preview);
    write(kDuration, m_f.duration);
    write(kWishList, yesNo(m_f.wishList));
    write(kVideo, yesNo(m_f.video));
    write(kVideoId, m_f.videoId);
    writer.writeEndElement();
}

void TrackInfo::ReadXml(QXmlStreamReader& reader)
{
    // Maps an element name to the member it fills, so a new text field needs one entry here and
    // one line in WriteXml.
    static const QHash<QString, QString Fields::*> texts = {
        {kUniqueId, &Fields::uniqueId}, {kId, &Fields::id},           {kArtist, &Fields::artist},
        {kTitle, &Fields::title},       {kUrl, &Fields::url},         {kStation, &Fields::station},
        {kPreview, &Fields::preview},   {kFile, &Fields::file},       {kDuration, &Fields::duration},
        {kGenre, &Fields::genre},       {kVideoId, &Fields::videoId},
    };
    // The reader must stand on the track's start element. Broken XML makes atEnd true and ends the
    // loop with the fields read so far. Fields without an element keep their values.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == kTrack)
            return;
        if (!reader.isStartElement())
            continue;
        const QString name = reader.name().toString();
        // Reads past the child's own end tag, so the end element tested above is the track's.
        // Nested elements are skipped instead of raising an error.
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        if (texts.contains(name))
            m_f.*texts.value(name) = text;
        else if (name == kDateTime)
            m_f.dateTime = QDateTime::fromString(text, Qt::TextDate);
        else if (name == kWishList)
            m_f.wishList = text == kYes;
        else if (name == kVideo)
            m_f.video = text == kYes;
    }
}

bool TrackInfo::WriteTracksFile(const QString& path, const TrackInfoHash& tracks)
{
    const auto write = [&tracks](QIODevice& file) {
        QXmlStreamWriter writer(&file);
        writer.writeStartDocument();
        writer.writeStartElement(kTracks);
        for (const QSharedPointer<TrackInfo>& track : tracks) {
            // The hash key is not written: after loading, a track is found under its own id, even
            // if it was filed under another key.
            if (track && !track->IsArtistEmpty())
                track->WriteXml(writer);
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        // Tells saveFileWhole whether the document was written in full.
        return !writer.hasError();
    };
    QString error;
    if (Win::saveFileWhole(path, write, &error, QIODevice::WriteOnly | QIODevice::Text))
        return true;
    QT_EXT::showErrorMessage(path + QLatin1String("\n\n") + error);
    return false;
}

bool TrackInfo::ReadTracksFile(const QString& path, TrackInfoHash& tracks)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader reader(&file);
    // Adds to what the hash already holds. Track elements are taken at any depth, and the root's
    // name is not checked.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != kTrack)
            continue;
        auto track = QSharedPointer<TrackInfo>::create();
        track->ReadXml(reader);
        // A track cut off by broken XML is not taken.
        if (!reader.hasError())
            tracks.insert(track->GetID(), track);
    }
    // Broken XML is only logged: the tracks before the break stay in the hash and the result is
    // still true.
    if (reader.hasError())
        qCWarning(lcEngine) << "TrackInfo::ReadTracksFile" << path << reader.errorString();
    return true;
}

} // namespace BASS
