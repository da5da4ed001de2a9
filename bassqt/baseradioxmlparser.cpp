#include "bassqt/baseradioxmlparser.h"

#include <QCoreApplication>
#include <QPair>
#include <QVector>
#include <QXmlStreamReader>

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

} // namespace

BaseRadioXmlParser::BaseRadioXmlParser(QXmlStreamReader* reader)
    : m_reader(reader)
{
}

void BaseRadioXmlParser::onStartElement()
{
    if (!m_reader->isStartElement())
        return;
    if (m_elements.size() >= kMaxDepth) {
        m_reader->raiseError(QCoreApplication::translate("BASS::BaseRadioXmlParser", "Elements nested too deeply"));
        return;
    }
    m_currentElement = knownName(m_reader->name());
    m_elements.append(m_currentElement);
    if (m_elements.size() >= 2)
        m_parentElement = m_elements.at(m_elements.size() - 2);
}

void BaseRadioXmlParser::onEndElement()
{
    if (!m_reader->isEndElement())
        return;
    // The reader only ends the element open last.
    const QStringRef name = m_reader->name();
    m_lastEndElement = !m_elements.isEmpty() && m_elements.last() == name ? m_elements.last() : knownName(name);
    if (!m_elements.isEmpty())
        m_elements.removeLast();
}

// A reply repeats a few names thousands of times: each is made once, not
// allocated per element. Most names differ in length or first letter:
// those are passed over without a comparison of the whole name.
QString BaseRadioXmlParser::knownName(const QStringRef& name)
{
    for (const QString& known : qAsConst(m_knownNames)) {
        if (known.size() == name.size() && !name.isEmpty() && known.at(0) == name.at(0) && known == name)
            return known;
    }
    const QString made = name.toString();
    if (m_knownNames.size() < kMaxKnownElementNames)
        m_knownNames.append(made);
    return made;
}

QString BaseRadioXmlParser::elementText()
{
    return readElementText();
}

QString BaseRadioXmlParser::text()
{
    return readText();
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
    onEndElement();
    return text;
}

QString BaseRadioXmlParser::readText()
{
    return decode(m_reader->text().toString());
}

void BaseRadioXmlParser::clear()
{
    m_elements.clear();
    m_knownNames.clear();
    m_lastEndElement.clear();
    m_parentElement.clear();
    m_currentElement.clear();
}

bool BaseRadioXmlParser::atEnd() const
{
    return m_reader->atEnd();
}

void BaseRadioXmlParser::readNext()
{
    m_reader->readNext();
}

bool BaseRadioXmlParser::isStartElement() const
{
    return m_reader->isStartElement();
}

bool BaseRadioXmlParser::isEndElement() const
{
    return m_reader->isEndElement();
}

bool BaseRadioXmlParser::isText() const
{
    return m_reader->isCharacters() && !m_reader->isWhitespace();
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
