/*
 * Reads the attributes of a Windows Media file into a table and writes queued changes back through
 * TagLib. readAttributes fills the table for one stream; setAttribute only queues a change;
 * writeAttributes opens the file again, looks each name up in the table to choose how to write it,
 * and saves once at the end. A write does not refresh the table, so its types and positions are
 * those of the last read. No file stays open between calls, and failures leave their code in
 * m_result.
 */
#include "platform/wm/cwindowsmedialibrary.h"

#include "platform/wm/attributevalue.h"
#include "platform/wm/logcategories.h"

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>

#include <QFile>
#include <QFileInfo>

namespace {

using TagLib::ASF::Tag;

// The content description: five attributes the file keeps apart from the
// others, always texts of stream 0.
struct DescriptionField
{
    // The name in the table, then TagLib's getter and setter for it, which may be called
    // otherwise: Author is artist, Description is comment.
    const char* name;
    TagLib::String (Tag::*get)() const;
    void (Tag::*set)(const TagLib::String&);
};

const DescriptionField kDescription[] = {
    {"Title", &Tag::title, &Tag::setTitle},
    {"Author", &Tag::artist, &Tag::setArtist},
    {"Copyright", &Tag::copyright, &Tag::setCopyright},
    {"Description", &Tag::comment, &Tag::setComment},
    {"Rating", &Tag::rating, &Tag::setRating},
};

const char kPicture[] = "WM/Picture";

// Null for a stream other than 0, where such a name is an ordinary attribute. The comparison is
// case-sensitive.
const DescriptionField* descriptionField(const QString& name, quint16 stream)
{
    for (const DescriptionField& field : kDescription) {
        if (stream == 0 && name == QLatin1String(field.name))
            return &field;
    }
    return nullptr;
}

TagLib::String toTagString(const QString& text)
{
    return TagLib::String(text.toStdWString());
}

QString resultMessage(qint32 result)
{
    switch (result) {
    case CWindowsMediaLibrary::kInvalidArgument:
        return QStringLiteral("The parameter is incorrect.");
    case CWindowsMediaLibrary::kFileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case CWindowsMediaLibrary::kAccessDenied:
        return QStringLiteral("Access is denied.");
    case CWindowsMediaLibrary::kInvalidData:
        return QStringLiteral("The data is invalid.");
    case CWindowsMediaLibrary::kWriteFault:
        return QStringLiteral("The system cannot write to the specified device.");
    default:
        return QStringLiteral("Unspecified error");
    }
}

// Finds the reason after an open has failed, from the path alone: missing first, then access, and
// what is left counts as bad content.
qint32 openFailure(const QString& path, bool forWriting)
{
    const QFileInfo info(path);
    if (!info.exists())
        return CWindowsMediaLibrary::kFileNotFound;
    if (!info.isReadable() || (forWriting && !info.isWritable()))
        return CWindowsMediaLibrary::kAccessDenied;
    return CWindowsMediaLibrary::kInvalidData;
}

// The text in place of every value of that name in the stream.
void replaceInStream(Tag* tag, const QString& name, quint16 stream, const QString& text)
{
    // setAttribute replaces the whole list of the name, so the values of other streams are carried
    // over. With values in streams 0, 1 and 0, a text for stream 0 leaves the one of stream 1
    // followed by the new one.
    TagLib::ASF::AttributeList kept;
    for (const TagLib::ASF::Attribute& attribute : tag->attribute(toTagString(name))) {
        if (attribute.stream() != stream)
            kept.append(attribute);
    }
    TagLib::ASF::Attribute attribute(toTagString(text));
    attribute.setStream(stream);
    kept.append(attribute);
    tag->setAttribute(toTagString(name), kept);
}

void modifyInPlace(Tag* tag, const CWindowsMediaLibrary::Attribute& record, TagLib::ASF::Attribute value)
{
    // Has to come first: the rows of the content description have position -1 and no entry in the
    // attribute lists.
    if (const DescriptionField* field = descriptionField(record.name, record.stream)) {
        (tag->*field->set)(value.toString());
        return;
    }
    TagLib::ASF::AttributeList values = tag->attribute(toTagString(record.name));
    // The position comes from an earlier read, and the list may be shorter by now; the value is
    // then left out without an error.
    if (record.position < 0 || record.position >= int(values.size()))
        return;
    // A value fresh from fromText knows neither stream nor language, so both are taken from the
    // row it replaces.
    value.setStream(record.stream);
    value.setLanguage(record.language);
    values[record.position] = value;
    tag->setAttribute(toTagString(record.name), values);
}

} // namespace

CWindowsMediaLibrary::CWindowsMediaLibrary() = default;

CWindowsMediaLibrary::~CWindowsMediaLibrary() = default;

std::unique_ptr<TagLib::ASF::File> CWindowsMediaLibrary::openFile(const QString& path, bool forWriting)
{
    // Each open starts with a fresh result. An empty path sets the code but no error text.
    m_result = kOk;
    m_lastError.clear();
    if (path.isEmpty()) {
        m_result = kInvalidArgument;
        return nullptr;
    }
    // The library would wait on a pipe or a device for ever.
    if (QFileInfo(path).isFile()) {
        // false skips the audio properties, as only the tag is needed.
        auto file = std::make_unique<TagLib::ASF::File>(QFile::encodeName(path).constData(), false);
        if (file->isValid() && file->tag() && !(forWriting && file->readOnly()))
            return file;
    }
    fail(openFailure(path, forWriting), QStringLiteral("Failed to open file: %1").arg(path));
    return nullptr;
}

bool CWindowsMediaLibrary::readAttributes(const QString& path, quint16 stream)
{
    // Made even if the open then fails; rows from an earlier read stay in that case, since only
    // fillTable clears them.
    if (!m_table)
        m_table = std::make_unique<QVector<Attribute>>();
    const std::unique_ptr<TagLib::ASF::File> file = openFile(path, false);
    if (!file)
        return false;
    fillTable(*file->tag(), stream);
    return true;
}

void CWindowsMediaLibrary::fillTable(const TagLib::ASF::Tag& tag, quint16 stream)
{
    m_table->clear();
    const auto add = [this](const QString& name, const TagLib::ASF::Attribute& value, int position) {
        // Rows beyond kTableSize are left out without an error.
        if (m_table->size() >= kTableSize)
            return;
        Attribute record;
        // Counts from 1, so a record is found at index - 1 in the table.
        record.index = quint32(m_table->size() + 1);
        record.stream = quint16(value.stream());
        record.language = quint16(value.language());
        record.type = AttributeValue::type(value);
        record.name = name;
        record.raw = AttributeValue::raw(value);
        record.value = AttributeValue::text(record.type, record.raw);
        record.position = position;
        m_table->append(record);
    };
    for (const DescriptionField& field : kDescription) {
        const TagLib::String text = (tag.*field.get)();
        // Empty fields get no row, so findAttribute does not find them and writeAttributes falls
        // back on the setter.
        if (stream == 0 && !text.isEmpty())
            add(QLatin1String(field.name), TagLib::ASF::Attribute(text), -1);
    }
    const TagLib::ASF::AttributeListMap& attributes = tag.attributeListMap();
    for (auto entry = attributes.begin(); entry != attributes.end(); ++entry) {
        const QString name = QString::fromStdWString(entry->first.toWString());
        // position counts the values of all streams under the name, as modifyInPlace indexes the
        // full list: with values in streams 1 and 0, the row for stream 0 gets position 1.
        for (int position = 0; position < int(entry->second.size()); ++position) {
            if (entry->second[position].stream() == stream)
                add(name, entry->second[position], position);
        }
    }
    const auto* images = findAttribute(QStringLiteral("HasAttachedImages"));
    const TagLib::ASF::AttributeList pictures = tag.attribute(kPicture);
    // With m_readPicture set, the HasAttachedImages row gets the first picture's image bytes as
    // raw, while its type and value stay. Nothing is appended after the look-up, so the pointer
    // into the table still holds.
    if (m_readPicture && images && !pictures.isEmpty()) {
        const TagLib::ByteVector data = pictures.front().toPicture().picture();
        (*m_table)[int(images->index - 1)].raw = QByteArray(data.data(), int(data.size()));
    }
}

// Gives the first row of that name, with the content description ahead of the rest. The pointer
// holds only until the table is filled again.
const CWindowsMediaLibrary::Attribute* CWindowsMediaLibrary::findAttribute(const QString& name) const
{
    if (!m_table)
        return nullptr;
    for (const Attribute& record : *m_table) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

void CWindowsMediaLibrary::setAttribute(const QString& name, const QString& text)
{
    // The same name may be queued twice; changes are applied in order, so the last one wins.
    m_pending.append({name, text});
}

bool CWindowsMediaLibrary::writeAttributes(const QString& path, quint16 stream)
{
    // Taken out before the first check, so the queue is empty after a failed write too.
    const QList<QPair<QString, QString>> pending = std::move(m_pending);
    m_pending.clear();
    if (path.isEmpty()) {
        m_result = kInvalidArgument;
        return false;
    }
    // An existing table is used as it stands, so it should come from the same file and stream.
    if (!m_table && !readAttributes(path, stream))
        return false;
    const std::unique_ptr<TagLib::ASF::File> file = openFile(path, true);
    if (!file)
        return false;
    for (const auto& [name, text] : pending) {
        const Attribute* record = findAttribute(name);
        // A name without a row, or with a 32-bit number, is written as a text that replaces all
        // its values in the stream. Other types keep their type and change only the value in the
        // found row.
        if (!record || record->type == AttributeValue::DWord) {
            if (const DescriptionField* field = descriptionField(name, stream))
                (file->tag()->*field->set)(toTagString(text));
            else
                replaceInStream(file->tag(), name, stream, text);
            continue;
        }
        TagLib::ASF::Attribute value;
        // Binary values and GUIDs end here. As nothing has been saved, the file keeps its old
        // content, even if earlier changes were already made to the tag in memory.
        if (!AttributeValue::fromText(record->type, text, &value))
            return fail(kInvalidArgument, QStringLiteral("ModifyAttribute failed for Attribute %1\n").arg(name));
        modifyInPlace(file->tag(), *record, value);
    }
    return save(file.get(), path);
}

bool CWindowsMediaLibrary::addPicture(const QString& path, const QString& mime, const QByteArray& data)
{
    const std::unique_ptr<TagLib::ASF::File> file = openFile(path, true);
    if (!file)
        return false;
    TagLib::ASF::AttributeList pictures = file->tag()->attribute(kPicture);
    // Only the first picture of stream 0 is taken out; later ones and those of other streams stay.
    // The loop must end after erase, which invalidates the iterator.
    for (auto it = pictures.begin(); it != pictures.end(); ++it) {
        if (it->stream() == 0) {
            pictures.erase(it);
            break;
        }
    }
    TagLib::ASF::Picture picture;
    picture.setMimeType(toTagString(mime));
    picture.setType(TagLib::ASF::Picture::FrontCover);
    picture.setDescription("AlbumArt");
    picture.setPicture(TagLib::ByteVector(data.constData(), uint(data.size())));
    // A new attribute belongs to stream 0, so it takes the place of the one removed above, but at
    // the end of the list.
    pictures.append(TagLib::ASF::Attribute(picture));
    file->tag()->setAttribute(kPicture, pictures);
    return save(file.get(), path);
}

bool CWindowsMediaLibrary::save(TagLib::ASF::File* file, const QString& path)
{
    if (!file->save())
        return fail(kWriteFault, QStringLiteral("Could not flush file: %1.\n").arg(path));
    return true;
}

bool CWindowsMediaLibrary::fail(qint32 result, const QString& text)
{
    // Set before reportError, which builds the full message from it. The result is always false,
    // so callers can return it directly.
    m_lastError = text;
    reportError(result);
    return false;
}

void CWindowsMediaLibrary::reportError(qint32 result)
{
    m_result = result;
    const QString text = m_lastError + QLatin1Char('\n') + resultMessage(result) + QLatin1Char('\n');
    // With m_errorBox set the full message goes to the log and m_lastError keeps the short text;
    // otherwise m_lastError takes the full one, such as "Failed to open file: a.wma", a line break
    // and "Access is denied."
    if (m_errorBox)
        qCWarning(lcWindowsMedia).noquote() << "Windows Media Library:" << text;
    else
        m_lastError = text;
}
