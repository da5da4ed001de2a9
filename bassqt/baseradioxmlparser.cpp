#include "bassqt/baseradioxmlparser.h"

#include <QCoreApplication>
#include <QPair>
#include <QVector>
#include <QXmlStreamReader>

#include <cstring>

namespace BASS {

namespace {

using Entity = QPair<QString, QString>;

// Directory replies nest a few levels; far deeper is a hostile reply.
const int kMaxDepth = 64;
// Directory replies use a few dozen element names; a reply of ever new
// names is looked through no further than this.
const int kMaxKnownElementNames = 48;

const QVector<Entity>& decodeTable()
{
    static const QVector<Entity> table = {
        {QStringLiteral("&lt;"), QStringLiteral("<")},   {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&quot;"), QStringLiteral("\"")}, {QStringLiteral("&apos;"), QStringLiteral("'")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
    };
    return table;
}

// Inline, and most names differ in length or first letter: those are
// passed over without a comparison of the whole name.
bool isElementName(const QString& known, const QStringRef& name)
{
    return known.size() == name.size() && !name.isEmpty() && known.at(0) == name.at(0)
        && std::memcmp(known.constData(), name.constData(), size_t(name.size()) * sizeof(QChar)) == 0;
}

// The slots of m_otherNames past those of the depths.
const int kParentNameSlot = kMaxDepth;
const int kLastEndNameSlot = kMaxDepth + 1;
const int kNoElementName = -1;

int elementSlotIndex(int slot)
{
    return kNoElementName - 1 - slot;
}

int elementSlotOf(int index)
{
    return kNoElementName - 1 - index;
}

} // namespace

// The reader may not be made yet: its request makes the parser first.
BaseRadioXmlParser::BaseRadioXmlParser(QXmlStreamReader* reader)
    : m_reader(reader)
    , m_token(QXmlStreamReader::NoToken)
    , m_lastEndElement(kNoElementName)
    , m_parentElement(kNoElementName)
    , m_currentElement(kNoElementName)
{
    m_elements.reserve(kMaxDepth);
    // References to names stay valid while more are added.
    m_knownNames.reserve(kMaxKnownElementNames);
}

void BaseRadioXmlParser::onStartElement()
{
    if (!isStartElement())
        return;
    const int depth = m_elements.size();
    if (depth >= kMaxDepth) {
        m_reader->raiseError(QCoreApplication::translate("BASS::BaseRadioXmlParser", "Elements nested too deeply"));
        m_token = m_reader->tokenType();
        return;
    }
    m_currentElement = indexOrSlot(m_reader->name(), depth);
    m_elements.append(m_currentElement);
    if (depth >= 1)
        m_parentElement = lasting(m_elements.at(depth - 1), kParentNameSlot);
}

void BaseRadioXmlParser::onEndElement()
{
    if (!isEndElement())
        return;
    // The reader only ends the element open last.
    const QStringRef name = m_reader->name();
    if (!m_elements.isEmpty() && isElementName(nameAt(m_elements.last()), name))
        m_lastEndElement = lasting(m_elements.last(), kLastEndNameSlot);
    else
        m_lastEndElement = indexOrSlot(name, kLastEndNameSlot);
    if (!m_elements.isEmpty())
        m_elements.removeLast();
}

// A reply repeats a few names thousands of times: each is made once, not
// allocated per element. Its records repeat the order in which the names
// were first met, so the name after the current one is tried first.
int BaseRadioXmlParser::knownIndex(const QStringRef& name)
{
    const int count = m_knownNames.size();
    const QString* known = m_knownNames.constData();
    const int next = m_currentElement + 1;
    if (next > 0 && next < count && isElementName(known[next], name))
        return next;
    for (int i = 0; i < count; ++i) {
        if (isElementName(known[i], name))
            return i;
    }
    if (count >= kMaxKnownElementNames)
        return kNoElementName;
    m_knownNames.append(name.toString());
    return count;
}

int BaseRadioXmlParser::indexOrSlot(const QStringRef& name, int slot)
{
    const int index = knownIndex(name);
    if (index != kNoElementName)
        return index;
    if (m_otherNames.isEmpty())
        m_otherNames.resize(kLastEndNameSlot + 1);
    m_otherNames[slot] = name.toString();
    return elementSlotIndex(slot);
}

int BaseRadioXmlParser::lasting(int index, int slot)
{
    if (index >= kNoElementName)
        return index;
    m_otherNames[slot] = m_otherNames.at(elementSlotOf(index));
    return elementSlotIndex(slot);
}

const QString& BaseRadioXmlParser::nameAt(int index) const
{
    if (index >= 0)
        return m_knownNames.at(index);
    return index == kNoElementName ? m_noName : m_otherNames.at(elementSlotOf(index));
}

QString BaseRadioXmlParser::elementText()
{
    return readElementText();
}

QString BaseRadioXmlParser::text()
{
    return readText();
}

QStringRef BaseRadioXmlParser::rawText() const
{
    return m_reader->text();
}

QString BaseRadioXmlParser::attribute(const QString& name)
{
    return decode(m_reader->attributes().value(name).toString());
}

// The reader passes the end element here, where the parse loop cannot see
// it: the names are brought up to date now.
QString BaseRadioXmlParser::readElementText()
{
    const QString text = decode(m_reader->readElementText());
    m_token = m_reader->tokenType();
    onEndElement();
    return text;
}

// A copy of its own, not QStringRef::toString(): a text that fills the
// reader's whole buffer would share it, so each kept field held the
// buffer's full capacity and the reader allocated a new one per token.
QString BaseRadioXmlParser::readText()
{
    const QStringRef text = m_reader->text();
    return decode(text.isNull() ? QString() : QString(text.unicode(), text.size()));
}

void BaseRadioXmlParser::clear()
{
    m_elements.clear();
    m_knownNames.clear();
    m_otherNames.clear();
    m_lastEndElement = kNoElementName;
    m_parentElement = kNoElementName;
    m_currentElement = kNoElementName;
}

// Most texts hold no entity at all: they are not searched five times.
QString BaseRadioXmlParser::decode(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString decoded = text;
    for (const Entity& entity : decodeTable()) {
        while (decoded.contains(entity.first))
            decoded.replace(entity.first, entity.second);
    }
    return decoded;
}

} // namespace BASS
