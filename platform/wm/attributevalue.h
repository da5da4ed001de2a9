#pragma once

#include <QByteArray>
#include <QString>

namespace TagLib {
namespace ASF {
class Attribute;
}
} // namespace TagLib

// An attribute's value in the forms the metadata layer hands out: its data
// type (the Windows Media numbering: 0 32-bit number, 1 text, 2 binary,
// 3 flag, 4 64-bit number, 5 16-bit number, 6 GUID), its raw bytes as the
// file stores them, and a text for people.
class AttributeValue
{
public:
    enum DataType { DWord = 0, Text = 1, Binary = 2, Bool = 3, QWord = 4, Word = 5, Guid = 6 };

    static int type(const TagLib::ASF::Attribute& attribute);
    static QByteArray raw(const TagLib::ASF::Attribute& attribute);
    static QString text(int type, const QByteArray& raw);
    // The attribute of that type the text gives; false for the types that
    // are not written from a text (32-bit numbers are written as texts).
    static bool fromText(int type, const QString& text, TagLib::ASF::Attribute* attribute);
};
