#pragma once

#include <QString>
#include <QStringRef>
#include <QVector>
#include <QXmlStreamReader>

namespace BASS {

// Follows the element names of a reply while its request's reader moves
// through it, and hands out texts with doubly encoded entities decoded.
// Threads: GUI thread, with its request.
class BaseRadioXmlParser
{
public:
    explicit BaseRadioXmlParser(QXmlStreamReader* reader);
    virtual ~BaseRadioXmlParser() = default;
    BaseRadioXmlParser(const BaseRadioXmlParser&) = delete;
    BaseRadioXmlParser& operator=(const BaseRadioXmlParser&) = delete;

    virtual void onStartElement();
    virtual void onEndElement();
    virtual QString elementText();
    virtual QString text();
    // The text as the reader has it, without the second decoding: enough
    // for numbers and flags, which no entity makes. Valid until the next
    // token.
    QStringRef rawText() const;
    // Of the current start element.
    virtual QString attribute(const QString& name);
    // Moves the reader to the element's end, which counts as closed then.
    virtual QString readElementText();
    virtual QString readText();

    void clear();
    bool atEnd() const { return m_reader->atEnd(); }
    void readNext() { m_token = m_reader->readNext(); }
    // Of the token the parser moved to last: the reader is asked once per
    // token, not at each question.
    bool isStartElement() const { return m_token == QXmlStreamReader::StartElement; }
    bool isEndElement() const { return m_token == QXmlStreamReader::EndElement; }
    // Characters that are not only white space.
    bool isText() const { return m_token == QXmlStreamReader::Characters && !m_reader->isWhitespace(); }
    const QString& currentElement() const { return nameAt(m_currentElement); }
    const QString& parentElement() const { return nameAt(m_parentElement); }
    const QString& lastEndElement() const { return nameAt(m_lastEndElement); }

    // "&lt;", "&gt;", "&quot;", "&apos;" and last "&amp;", each replaced
    // until none is left.
    static QString decode(const QString& text);

private:
    // Names are followed by number: from 0 an entry of m_knownNames, from
    // -2 down a slot of m_otherNames, -1 none. Nothing is copied per element.
    int knownIndex(const QStringRef& name);
    // The name's number, kept in the slot when it is none of the known ones.
    int indexOrSlot(const QStringRef& name, int slot);
    // A name of the element stack, copied to the slot when it lives in one
    // of the stack's slots, which the next element of its depth reuses.
    int lasting(int index, int slot);
    const QString& nameAt(int index) const;

    QXmlStreamReader* m_reader;
    QXmlStreamReader::TokenType m_token;
    QVector<int> m_elements;
    QVector<QString> m_knownNames; // element names met so far
    // Names past the known ones: one per depth, then the parent's and the
    // last ended element's.
    QVector<QString> m_otherNames;
    const QString m_noName;
    int m_lastEndElement;
    int m_parentElement;
    int m_currentElement;
};

} // namespace BASS
