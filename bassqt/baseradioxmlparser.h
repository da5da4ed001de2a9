#pragma once

#include <QString>
#include <QStringList>
#include <QStringRef>

class QXmlStreamReader;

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
    // Of the current start element.
    virtual QString attribute(const QString& name);
    // Moves the reader to the element's end, which counts as closed then.
    virtual QString readElementText();
    virtual QString readText();

    void clear();
    bool atEnd() const;
    void readNext();
    bool isStartElement() const;
    bool isEndElement() const;
    // Characters that are not only white space.
    bool isText() const;
    const QString& currentElement() const { return m_currentElement; }
    const QString& parentElement() const { return m_parentElement; }
    const QString& lastEndElement() const { return m_lastEndElement; }

    // "&lt;", "&gt;", "&quot;", "&apos;" and last "&amp;", each replaced
    // until none is left.
    static QString decode(const QString& text);

private:
    QString knownName(const QStringRef& name);

    QXmlStreamReader* m_reader;
    QStringList m_elements;
    QStringList m_knownNames; // element names met so far, shared by their uses
    QString m_lastEndElement;
    QString m_parentElement;
    QString m_currentElement;
};

} // namespace BASS
