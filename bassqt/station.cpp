/*
 * Keeps a station's plain fields in one struct, its streams as heap objects that the station owns,
 * and the current stream as a separate value. Assignment copies each stream of the list, while
 * TakeFrom() swaps the three parts. Type names and codes, date texts, display names and the
 * comparison of two stations are all derived from that state. As the current stream is a copy,
 * changes made through EditStream() do not reach the list.
 */
#include "bassqt/station.h"

#include <QLocale>

#include <algorithm>
#include <utility>

namespace BASS {

namespace {

// Names made at compile time: a list's every stream hands its name out
// without allocating it.
struct StreamTypeName
{
    int code;
    QString name;
};

// In search order: "MP3 Pro" must be tried before "MP3", which it contains.
const StreamTypeName kStreamTypes[] = {
    {7, QStringLiteral("MP3 Pro")}, {1, QStringLiteral("MP3")},        {6, QStringLiteral("FLAC")},
    {4, QStringLiteral("OGG")},     {3, QStringLiteral("AAC")},        {2, QStringLiteral("WMA")},
    {5, QStringLiteral("RealPlayer")}, {8, QStringLiteral("MP4")},     {10, QStringLiteral("Website")},
};

const QString kUsDateForm = QStringLiteral("M/d/yyyy h:mm:ss AP");
const QString kDateForm = QStringLiteral("ddd d MMM yyyy");
const QString kLastPlayedForm = QStringLiteral("ddd d MMM yyyy hh:mm");

QString dateText(const QDateTime& when, bool usForm, const QString& displayForm)
{
    if (when.isNull())
        return QString();
    if (usForm)
        return QLocale::c().toString(when, kUsDateForm);
    return when.toString(displayForm);
}

QString doubledAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

Station::Station()
{
    Clear();
}

Station::Station(const Station& other)
    : QObject()
{
    *this = other;
}

Station::~Station()
{
    // The list holds plain pointers, which nothing else here deletes.
    ClearStreams();
}

Station& Station::operator=(const Station& other)
{
    // On self-assignment ClearStreams() would empty the very list that the loop copies from, and
    // the streams would be lost.
    if (this == &other)
        return *this;
    m_f = other.m_f;
    ClearStreams();
    for (const StationStream* stream : other.m_streams)
        m_streams.append(new StationStream(*stream));
    m_stream = other.m_stream;
    return *this;
}

void Station::TakeFrom(Station& other)
{
    if (this == &other)
        return;
    // Cleared first, so that the swaps hand the other an empty record and not this station's old
    // one.
    Clear();
    std::swap(m_f, other.m_f);
    m_streams.swap(other.m_streams);
    std::swap(m_stream, other.m_stream);
}

void Station::Clear()
{
    m_f = Fields();
    ClearStreams();
    m_stream.Clear();
}

QString Station::StreamTypeToString(int code, const QString& fallback)
{
    for (const StreamTypeName& type : kStreamTypes) {
        if (type.code == code)
            return type.name;
    }
    return fallback.isEmpty() ? QStringLiteral("Unknown") : fallback;
}

int Station::StreamTypeFromString(const QString& text)
{
    // The name may stand anywhere in the text, in any case: "mp3 128k" fails on "MP3 Pro", matches
    // "MP3" and gives 1. Without a known name the result is 0.
    for (const StreamTypeName& type : kStreamTypes) {
        if (text.contains(type.name, Qt::CaseInsensitive))
            return type.code;
    }
    return 0;
}

void Station::AddStream(const StationStream& stream, bool makeCurrent)
{
    m_streams.append(new StationStream(stream));
    if (makeCurrent)
        m_stream = stream;
}

// Pointers taken from GetStreams() dangle after this. The current stream stays, being a value of
// its own.
void Station::ClearStreams()
{
    qDeleteAll(m_streams);
    m_streams.clear();
}

bool Station::HasStreamURL(const QString& url) const
{
    // Searches the list alone: a stream set by SetStream() is not found unless it was also added.
    return std::any_of(m_streams.cbegin(), m_streams.cend(),
                       [&url](const StationStream* stream) { return stream->GetURL() == url; });
}

bool Station::IsStationIDEmpty() const
{
    // An id of "0" counts as none here, but IsEmpty() and IsValid() treat it as an id.
    return m_f.stationId.isEmpty() || m_f.stationId == QLatin1String("0");
}

bool Station::IsEmpty() const
{
    return m_f.stationId.isEmpty() && m_stream.IsURLEmpty();
}

bool Station::IsValid() const
{
    return !m_f.stationId.isEmpty() && !m_f.name.isEmpty() && !m_stream.IsURLEmpty();
}

QString Station::GetName(bool forLabel) const
{
    return forLabel ? doubledAmpersands(m_f.name) : m_f.name;
}

QString Station::GetCustomTag() const
{
    const QString streamTag = m_stream.GetCustomTag();
    return streamTag.isEmpty() ? m_f.customTag : streamTag;
}

QString Station::ParseURLCredentials() const
{
    if (!m_f.comment.contains(QLatin1Char('|')))
        return m_f.comment;
    // "Good jazz Username=a|Password=b|" gives "Good jazz ". When there is a "|" but no
    // "Username=", indexOf() gives -1 and left(-1) returns the whole comment.
    return m_f.comment.left(m_f.comment.indexOf(QLatin1String("Username="), 0, Qt::CaseInsensitive));
}

void Station::SetDateAddedFromText(const QString& text, bool usForm)
{
    m_f.dateAdded = usForm ? FromUsDateText(text) : QDateTime::fromString(text, Qt::TextDate);
}

QDateTime Station::FromUsDateText(const QString& text)
{
    // Month comes before day: "3/7/2015 2:05:09 PM" is 7 March 2015, 14:05:09. FormatDate() writes
    // with the same form, so its US text can be read back here.
    return QLocale::c().toDateTime(text, kUsDateForm);
}

QString Station::FormatDate(bool usForm) const
{
    return dateText(m_f.dateAdded, usForm, kDateForm);
}

QString Station::GetLastPlayedText(bool usForm) const
{
    return dateText(m_f.lastPlayed, usForm, kLastPlayedForm);
}

const std::type_info& Station::RuntimeType() const
{
    return RuntimeTypeId();
}

const std::type_info& Station::RuntimeTypeId() const
{
    // Station has virtual methods, so typeid gives the class of the actual object, also for a
    // derived one that does not override this.
    return typeid(*this);
}

void Station::SetMarked(bool marked)
{
    m_f.marked = marked;
}

bool Station::IsMarked() const
{
    return m_f.marked;
}

QString Station::GetComment() const
{
    return ParseURLCredentials();
}

QString Station::GetCounterText() const
{
    return m_f.counter == 0 ? QString() : QString::number(m_f.counter);
}

QString Station::GetPlayCountText() const
{
    return QString::number(m_f.playCount);
}

bool Station::IsMP3() const
{
    // The codes in these checks are those of kStreamTypes. MP3 Pro has its own code, 7, and so is
    // not MP3 here.
    return m_stream.GetType() == 1;
}

bool Station::IsMP3Pro() const
{
    return m_stream.GetType() == 7;
}

bool Station::IsWMA() const
{
    return m_stream.GetType() == 2;
}

bool Station::IsAAC() const
{
    return m_stream.GetType() == 3;
}

bool Station::IsOGG() const
{
    return m_stream.GetType() == 4;
}

bool Station::IsFLAC() const
{
    return m_stream.GetType() == 6;
}

bool Station::IsRealMediaURL(const QString& url) const
{
    if (url.isEmpty())
        return false;
    if (url.contains(QLatin1String("rtsp://"), Qt::CaseInsensitive))
        return true;
    // The extension runs from the last dot to the end of the text: "show.ram" matches,
    // "show.ram?id=1" does not.
    const int dot = url.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QStringRef extension = url.midRef(dot + 1);
    return extension == QLatin1String("ram") || extension == QLatin1String("smil") || extension == QLatin1String("rm");
}

bool Station::IsPlaying() const
{
    // Tests one bit: flags of 6, playing and recording, give true, and 4, recording alone, gives
    // false.
    return (m_f.changeFlags & FlagPlaying) != 0;
}

int Station::Compare(const Station* other) const
{
    if (!other)
        return -1;
    // The order of the rows decides, not the numbers: when country and region both differ, the
    // result is 6, as country comes first. Comments are compared without their credentials, so a
    // changed password alone counts as no difference.
    const struct
    {
        QString mine;
        QString theirs;
        int result;
    } fields[] = {
        {m_f.website, other->m_f.website, 2},
        {m_f.genre, other->m_f.genre, 3},
        {m_f.name, other->m_f.name, 4},
        {m_f.country, other->m_f.country, 6},
        {m_f.region, other->m_f.region, 5},
        {m_f.network, other->m_f.network, 7},
        {ParseURLCredentials(), other->ParseURLCredentials(), 8},
    };
    for (const auto& field : fields) {
        if (field.mine != field.theirs)
            return field.result;
    }
    return -1;
}

} // namespace BASS
