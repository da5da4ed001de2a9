/*
 * Converts ASF attributes between TagLib's objects, raw little-endian bytes and readable text. For
 * reading, type and raw take an attribute apart, and text works from their two results alone, so
 * raw must lay out each type just as text expects it. fromText goes the other way, for four of the
 * seven types. No state is kept between calls.
 */
#include "platform/wm/attributevalue.h"

#include <taglib/asfattribute.h>
#include <taglib/asfpicture.h>

#include <QtEndian>

namespace {

// Texts are cut so that they fit the record's 4096 characters.
const int kMaxTextLength = 4086;
const int kMaxTextLengthAfterMark = 4076;

QByteArray bytesOf(const TagLib::ByteVector& bytes)
{
    return QByteArray(bytes.data(), int(bytes.size()));
}

template <typename Number>
QByteArray littleEndian(Number value)
{
    QByteArray bytes(int(sizeof(Number)), Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

template <typename Number>
Number fromLittleEndian(const QByteArray& raw)
{
    // Too few bytes give 0 instead of a read past the end; surplus bytes are ignored.
    return raw.size() >= int(sizeof(Number)) ? qFromLittleEndian<Number>(raw.constData()) : Number(0);
}

QString hex(quint64 value, int digits)
{
    // digits is a minimum width: 10 with 8 digits gives 0000000a.
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

QString textOf(const QByteArray& raw)
{
    // The length is passed in, so the bytes need no closing null; an odd last byte is ignored.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
    const int end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    // Reached by empty raw bytes as well as by a text that starts with a null.
    if (text.isEmpty())
        return QStringLiteral("***** NULL *****");
    const bool marked = text.at(0) == QChar(0xfeff) || text.at(0) == QChar(0xfffe);
    if (marked)
        text.remove(0, 1);
    return text.left(marked ? kMaxTextLengthAfterMark : kMaxTextLength);
}

// The registry form of a GUID, whose first three fields are stored little-endian.
QString guidText(const QByteArray& raw)
{
    if (raw.size() != 16)
        return QStringLiteral("ERROR");
    const auto* bytes = reinterpret_cast<const uchar*>(raw.constData());
    QString tail;
    for (int i = 10; i < 16; ++i)
        tail += hex(bytes[i], 2);
    // The bytes 00 to 0f give {03020100-0504-0706-0809-0A0B0C0D0E0F}: the last two groups keep the
    // stored order.
    return QStringLiteral("{%1-%2-%3-%4-%5}")
        .arg(hex(qFromLittleEndian<quint32>(bytes), 8), hex(qFromLittleEndian<quint16>(bytes + 4), 4),
             hex(qFromLittleEndian<quint16>(bytes + 6), 4), hex(qFromBigEndian<quint16>(bytes + 8), 4), tail)
        .toUpper();
}

} // namespace

int AttributeValue::type(const TagLib::ASF::Attribute& attribute)
{
    // TagLib numbers its types differently, so they are matched one by one; an unknown one counts
    // as Binary, in step with the default in raw.
    switch (attribute.type()) {
    case TagLib::ASF::Attribute::UnicodeType:
        return Text;
    case TagLib::ASF::Attribute::BytesType:
        return Binary;
    case TagLib::ASF::Attribute::BoolType:
        return Bool;
    case TagLib::ASF::Attribute::DWordType:
        return DWord;
    case TagLib::ASF::Attribute::QWordType:
        return QWord;
    case TagLib::ASF::Attribute::WordType:
        return Word;
    case TagLib::ASF::Attribute::GuidType:
        return Guid;
    }
    return Binary;
}

QByteArray AttributeValue::raw(const TagLib::ASF::Attribute& attribute)
{
    switch (attribute.type()) {
    case TagLib::ASF::Attribute::UnicodeType: {
        const QString text = QString::fromStdWString(attribute.toString().toWString());
        // The size includes the closing null that utf16 guarantees: "Ab" gives 6 bytes.
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
    }
    case TagLib::ASF::Attribute::BoolType:
        // Widened to four bytes, the size that text reads for a Bool.
        return littleEndian<quint32>(attribute.toBool());
    case TagLib::ASF::Attribute::DWordType:
        return littleEndian<quint32>(attribute.toUInt());
    case TagLib::ASF::Attribute::QWordType:
        return littleEndian<quint64>(attribute.toULongLong());
    case TagLib::ASF::Attribute::WordType:
        return littleEndian<quint16>(attribute.toUShort());
    default:
        // Binary values and GUIDs; a picture gives its packed record.
        return bytesOf(attribute.toByteVector());
    }
}

QString AttributeValue::text(int type, const QByteArray& raw)
{
    switch (type) {
    case DWord: {
        const auto value = fromLittleEndian<quint32>(raw);
        // The decimal number is signed, the hex one shows the bits: four bytes ff give "-1,
        // 0xffffffff".
        return QStringLiteral("%1, 0x%2").arg(qint32(value)).arg(hex(value, 8));
    }
    case Text:
        return textOf(raw);
    case Binary:
        return QStringLiteral("[%1 bytes]").arg(raw.size());
    case Bool:
        return fromLittleEndian<quint32>(raw) ? QStringLiteral("True") : QStringLiteral("False");
    case QWord: {
        const auto value = fromLittleEndian<quint64>(raw);
        // The hex digits come in two halves of eight: 4294967296 gives 0x0000000100000000.
        return QStringLiteral("%1, 0x%2%3").arg(value).arg(hex(value >> 32, 8), hex(value & 0xffffffffu, 8));
    }
    case Word: {
        const auto value = fromLittleEndian<quint16>(raw);
        return QStringLiteral("%1, 0x%2").arg(value).arg(hex(value, 4));
    }
    case Guid:
        return guidText(raw);
    default:
        return QStringLiteral("Bad data type (%1)").arg(type);
    }
}

bool AttributeValue::fromText(int type, const QString& text, TagLib::ASF::Attribute* attribute)
{
    // The constructor picked by the argument's type sets the attribute's type, hence the casts
    // below. On false *attribute is left as it was.
    switch (type) {
    case Text:
        *attribute = TagLib::ASF::Attribute(TagLib::String(text.toStdWString()));
        return true;
    // Flags are written as numbers: any but 0 sets the flag, and a text that is no number, such as
    // "True", counts as 0.
    case Bool:
        *attribute = TagLib::ASF::Attribute(text.toLongLong() != 0);
        return true;
    case QWord:
        *attribute = TagLib::ASF::Attribute(static_cast<unsigned long long>(text.toULongLong()));
        return true;
    // A number above 65535 does not fit and becomes 0.
    case Word:
        *attribute = TagLib::ASF::Attribute(static_cast<unsigned short>(text.toUShort()));
        return true;
    default:
        return false;
    }
}
