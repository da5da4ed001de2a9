#pragma once

#include "qtextlib/qttextparse.h"

#include <QMap>
#include <QString>

// The interface language: loads one ".lng" language file and answers the
// translations of interface texts, and of country and genre names both
// ways (English to the interface language for display, back to English for
// the directory service). Until a file is loaded every text is English.
// One instance, GUI thread only.
class CLangManager
{
public:
    // How a source text without translation is answered.
    enum Encoding { Latin1, UnicodeUTF8 };

    static CLangManager& instance();
    // The interface's own language, which needs no file.
    static inline const QString kEnglishFile = QStringLiteral("English.lng");

    CLangManager(const CLangManager&) = delete;
    CLangManager& operator=(const CLangManager&) = delete;
    virtual ~CLangManager() = default;

    // Replaces everything loaded before. An empty path or "English.lng"
    // keeps the interface English, and so does a file that does not open,
    // which also sets errorText.
    void load(const QString& path);
    const QString& errorText() const { return m_errorText; }

    // The count fills "%n" and "%Ln" unless it is negative.
    QString tr(const char* source, const char* disambiguation = nullptr, int count = -1,
               Encoding encoding = UnicodeUTF8) const;
    QString translate(const QString& text) const;
    bool hasText(const char* source) const;

    // The genre conversions are exact, the country ones ignore case; all
    // leave an unknown name as it is.
    void genreToEnglish(QString& genre) const;
    void genreToLocal(QString& genre) const;
    bool genresEmpty() const { return m_genresToLocal.isEmpty(); }
    QString countryToEnglish(const QString& country) const;
    QString countryToLocal(const QString& country) const;

    // The country whose flag stands for a language; empty when unknown.
    static QString languageCountry(const QString& language);

private:
    CLangManager() = default;

    void clear();
    void useEnglish();
    // False when the file does not open.
    bool readFile(const QString& fileName);
    void readLine(const QString& line, bool& inCountries, bool& inGenres);
    void addEntry(const QString& id, const QString& text, bool inCountries, bool inGenres);

    QMap<QString, QString> m_texts;
    QMap<QString, QString> m_genresToEnglish;
    // Keys of both country maps are in lower case.
    QMap<QString, QString> m_countriesToEnglish;
    QMap<QString, QString> m_genresToLocal;
    QMap<QString, QString> m_countriesToLocal;
    QT_EXT::QtTextParse m_lineParser;
    QString m_errorText;
};
