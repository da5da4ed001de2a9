#pragma once

#include <QObject>
#include <QString>

namespace QT_EXT {

// A text with a reading position. Every operation tests what stands at the
// position, moves it, or reads from it and leaves it behind what it read;
// all are defined on every input, an empty text and the end included.
// A "set" argument is a string used as a set of characters.
class QtTextParse : public QObject
{
    Q_OBJECT
public:
    explicit QtTextParse(QObject* parent = nullptr);
    explicit QtTextParse(const QString& text, QObject* parent = nullptr);
    explicit QtTextParse(const ushort* text, QObject* parent = nullptr);

    QtTextParse& operator=(const QString& text);
    QtTextParse& operator=(const QtTextParse& other);

    void reset();
    void setText(const QString& text);
    const QString& text() const { return m_text; }

    int pos() const { return m_pos; }
    void setPos(int pos);
    void toStart();
    void toEnd();
    void savePos();
    void restorePos();
    void next();
    void prev();
    void step(bool forward);
    void moveForward(int n);
    void moveBack(int n);
    // Postfix forms return the position after the step, prefix forms the
    // position before it.
    int operator++(int);
    int operator--(int);
    int operator++();
    int operator--();

    bool isEmpty() const { return m_text.isEmpty(); }
    bool atStart() const { return m_pos == 0; }
    bool atEnd() const;
    int length() const { return m_text.length(); }
    QChar currentChar() const;

    bool isCurrentChar(QChar c) const { return currentChar() == c; }
    bool isCurrentChar(char c) const { return currentChar() == QLatin1Char(c); }
    bool isCurrentAnyOf(const QString& set) const;
    bool isCurrentSpace() const;
    bool isAtString(const QString& s, bool caseSensitive = true) const;
    bool isAtLink() const;
    bool startsWith(const QString& s, bool caseSensitive = true) const;
    bool contains(const QString& s, bool caseSensitive = true) const;
    bool containsAhead(const QString& s) const;
    bool containsChar(QChar c) const;
    bool containsAnyOf(const QString& set) const;
    int indexOfNext(const QString& s) const;
    int indexOfNext(QChar c) const;
    int countChar(QChar c);
    int countString(const QString& s);
    int countWords();

    void moveToChar(QChar c, bool forward = true);
    void moveToAnyOf(const QString& set, bool forward = true);
    void moveToSpace(bool forward = true);
    bool moveToNextTag();
    void skipChar(QChar c, bool forward = true);
    void skipAnyOf(const QString& set, bool forward = true);
    void skipSpaces(bool forward = true);
    void skipPastChar(QChar c, bool forward = true);
    void skipLower(bool forward = true);
    void skipUpper(bool forward = true);
    void moveTo(const QString& s, bool forward = true, bool caseSensitive = true);
    void skipString(const QString& s, bool forward = true, bool caseSensitive = true);
    void moveAfter(const QString& s, bool forward = true, bool caseSensitive = true);

    QString readToChar(QChar c, bool include = false);
    QString readToCharAndSkip(QChar c, bool include = false);
    QString readToAnyOf(const QString& set);
    QString readToAnyOfAndSkip(const QString& set);
    QString readToSpace();
    QString readToEnd();
    QString readTo(const QString& s, bool caseSensitive = true);
    QString readToAndSkip(const QString& s, bool caseSensitive = true);
    QString readWhileChar(QChar c);
    QString readWhileAnyOf(const QString& set);
    QString readSpaces();
    QString getTagText(const QString& tag, const QString& endTag = QString(), bool keepTags = false);
    QString getAttribute(const QString& name);
    QString getTagAttribute(const QString& tag, const QString& name);
    QString getLinks();
    QString readTitle();
    QString decodedText() const;

    static void htmlEncode(QString& text);
    static void htmlEncodeWithBreaks(QString& text);
    static QString htmlEncoded(const QString& text);
    static void htmlDecode(QString& text);
    static QString htmlDecoded(const QString& text);
    // Unlike QT_EXT::makeValidFileName, leaves "@" and "," in place.
    static void makeValidFileName(QString& name);
    static QString fromPercentEncoding(const QString& text);
    static QString toPercentEncoding(const QString& text);
    static void addTrailingSlash(QString& path);
    static int compareNoCase(const QString& a, const QString& b);

private:
    // Steps in the direction until stopHere() holds or the end is reached;
    // going backward it also stops on reaching the start.
    template <typename Predicate>
    void stepUntil(Predicate stopHere, bool forward);
    template <typename Predicate>
    QString readWhile(Predicate keep);
    QString readUpTo(int end);

    int m_pos = 0;
    int m_savedPos = 0;
    QString m_text;
};

} // namespace QT_EXT
