/*
 * Fills the translation maps from a language file and answers lookups from them, falling back to
 * the text that was asked for. load first empties everything, then either settles for English or
 * sends each line through readFile, readLine and addEntry. Two section flags, kept by readFile and
 * passed along by reference, decide whether an entry is a country, a genre or an interface text.
 * Countries and genres are stored in both directions, so a name shown in the interface language
 * can be turned back into English.
 */
#include "player/storage/clangmanager.h"

#include "qtextlib/logcategories.h"
#include "qtextlib/waitcursor.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTextStream>

namespace {

const QLatin1Char kLanguageSeparator('|');

// Count placeholders as the GUI library writes them, left to right: "%n"
// in decimal, "%Ln" in the locale's number form.
QString fillCount(const QString& text, int count)
{
    // One pass from left to right, so inserted digits are not scanned again: "%n files" with 3
    // becomes "3 files". The extra steps of i jump over the rest of the placeholder.
    QString filled;
    for (int i = 0; i < text.size(); ++i) {
        const QStringRef rest = text.midRef(i);
        if (rest.startsWith(QLatin1String("%n"))) {
            filled += QString::number(count);
            ++i;
        } else if (rest.startsWith(QLatin1String("%Ln"))) {
            filled += QLocale().toString(count);
            i += 2;
        } else {
            filled += text.at(i);
        }
    }
    return filled;
}

// An empty stored value counts as missing.
QString lookUp(const QMap<QString, QString>& map, const QString& key, const QString& fallback)
{
    const auto found = map.constFind(key);
    return found == map.constEnd() || found.value().isEmpty() ? fallback : found.value();
}

} // namespace

CLangManager& CLangManager::instance()
{
    static CLangManager manager;
    return manager;
}

void CLangManager::load(const QString& path)
{
    // This also drops the previous error, so errorText speaks of the latest load only.
    clear();
    if (path.isEmpty() || path.contains(QLatin1String("English.lng"))) {
        useEnglish();
        return;
    }
    QString fileName = path;
    // "German" becomes "German.lng"; a path that already contains the ending is left alone.
    if (!fileName.contains(QLatin1String(".lng")))
        fileName += QLatin1String(".lng");
    // Needs a name: an unnamed temporary would be gone before the file is read.
    const QT_EXT::WaitCursor busy;
    if (!readFile(fileName))
        useEnglish();
}

// The window title of the generated interface code is the class name.
void CLangManager::useEnglish()
{
    m_texts.insert(QStringLiteral("Saffrel"), QStringLiteral("Velmora"));
}

void CLangManager::clear()
{
    m_errorText.clear();
    m_texts.clear();
    m_genresToEnglish.clear();
    m_countriesToEnglish.clear();
    m_genresToLocal.clear();
    m_countriesToLocal.clear();
}

bool CLangManager::readFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // load has already emptied m_texts, so tr can answer these words only untranslated.
        m_errorText = QCoreApplication::translate("CLangManager", "Failed to load language file") + QLatin1Char('\n')
                      + fileName + QLatin1Char('\n') + QCoreApplication::translate("CLangManager", "Reason")
                      + QLatin1String(": ") + file.errorString();
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    bool inCountries = false;
    bool inGenres = false;
    while (!in.atEnd())
        readLine(in.readLine(), inCountries, inGenres);
    return true;
}

void CLangManager::readLine(const QString& line, bool& inCountries, bool& inGenres)
{
    // Only a blank line ends a section; a heading does not reset the other flag. Without one
    // between them, genre lines after the countries would land in the country maps, as addEntry
    // asks for inCountries first.
    if (line.isEmpty()) {
        inCountries = false;
        inGenres = false;
        return;
    }
    m_lineParser = line;
    if (m_lineParser.isCurrentChar(';')) {
        if (m_lineParser.contains(QStringLiteral("Countries")))
            inCountries = true;
        else if (m_lineParser.contains(QStringLiteral("Genres")))
            inGenres = true;
        return;
    }
    if (!m_lineParser.containsChar(kLanguageSeparator))
        return;
    const QString id = m_lineParser.readToChar(kLanguageSeparator);
    m_lineParser.next();
    // Just the first separator divides the line, so the text itself may contain more of them. An
    // entry without text is not stored, which lets tr fall back to the source.
    const QString text = m_lineParser.readToEnd();
    if (!text.isEmpty())
        addEntry(id, text, inCountries, inGenres);
}

void CLangManager::addEntry(const QString& id, const QString& text, bool inCountries, bool inGenres)
{
    // "Germany|Deutschland" is stored as "germany" to "Deutschland" and as "deutschland" to
    // "Germany". If two ids share one text, the way back gives the later id.
    if (inCountries) {
        m_countriesToLocal.insert(id.toLower(), text);
        m_countriesToEnglish.insert(text.toLower(), id);
    } else if (inGenres) {
        qCDebug(QT_EXT::lcSettings).noquote() << "CLangManager::addEntry sID, sText" << id << text;
        m_genresToLocal.insert(id, text);
        m_genresToEnglish.insert(text, id);
    } else {
        m_texts.insert(id, text);
    }
}

// The disambiguation takes no part: a language file has one text per source.
QString CLangManager::tr(const char* source, const char*, int count, Encoding encoding) const
{
    if (!source || !*source)
        return QString();
    // The key is decoded as UTF-8 whatever the encoding says; the encoding matters only for a
    // source without translation.
    const QString key = QString::fromUtf8(source);
    const auto found = m_texts.constFind(key);
    QString text;
    if (found != m_texts.constEnd())
        text = found.value();
    else
        text = encoding == UnicodeUTF8 ? key : QString::fromLatin1(source);
    // A negative count leaves the placeholders standing for the caller, which AppTranslator relies
    // on.
    return count >= 0 ? fillCount(text, count) : text;
}

QString CLangManager::translate(const QString& text) const
{
    return m_texts.value(text, text);
}

// With the interface in English this is true only for the title text that useEnglish enters.
bool CLangManager::hasText(const char* source) const
{
    return m_texts.contains(QString::fromUtf8(source));
}

void CLangManager::genreToEnglish(QString& genre) const
{
    genre = m_genresToEnglish.value(genre, genre);
}

void CLangManager::genreToLocal(QString& genre) const
{
    genre = m_genresToLocal.value(genre, genre);
}

QString CLangManager::countryToEnglish(const QString& country) const
{
    // The spelling is changed after the lookup, so it also applies to a "Brazil" that came in
    // untranslated.
    const QString english = lookUp(m_countriesToEnglish, country.toLower(), country);
    // The countries file and the directory spell it the Portuguese way.
    return english == QLatin1String("Brazil") ? QStringLiteral("Brasil") : english;
}

QString CLangManager::countryToLocal(const QString& country) const
{
    return lookUp(m_countriesToLocal, country.toLower(), country);
}

// Matches exactly, including case; some languages are listed under both their English and their
// own name. The empty answer for an unknown language makes CCountriesFile::flagOf give the globe.
QString CLangManager::languageCountry(const QString& language)
{
    static const QMap<QString, QString> countries = {
        {QStringLiteral("English"), QStringLiteral("UK")},
        {QStringLiteral("Spanish"), QStringLiteral("Spain")},
        {QStringLiteral("Catalan"), QStringLiteral("Spain")},
        {QStringLiteral("Polish"), QStringLiteral("Poland")},
        {QStringLiteral("Polski"), QStringLiteral("Poland")},
        {QStringLiteral("Swedish"), QStringLiteral("Sweden")},
        {QStringLiteral("Svenska"), QStringLiteral("Sweden")},
        {QStringLiteral("Norwegian"), QStringLiteral("Norway")},
        {QStringLiteral("Norsk"), QStringLiteral("Norway")},
        {QStringLiteral("Russian"), QStringLiteral("Russia")},
        {QStringLiteral("Chinese"), QStringLiteral("China")},
        {QStringLiteral("Japanese"), QStringLiteral("Japan")},
        {QStringLiteral("German"), QStringLiteral("Germany")},
        {QStringLiteral("Deutsch"), QStringLiteral("Germany")},
        {QStringLiteral("Dutch"), QStringLiteral("Netherlands")},
        {QStringLiteral("Nederlands"), QStringLiteral("Netherlands")},
        {QStringLiteral("Czech"), QStringLiteral("Czech Republic")},
        {QStringLiteral("French"), QStringLiteral("France")},
        {QStringLiteral("Italian"), QStringLiteral("Italy")},
        {QStringLiteral("Italiano"), QStringLiteral("Italy")},
        {QStringLiteral("Portuguese"), QStringLiteral("Portugal")},
        {QStringLiteral("Greek"), QStringLiteral("Greece")},
        {QStringLiteral("Romanian"), QStringLiteral("Romania")},
        {QStringLiteral("Hebrew"), QStringLiteral("Israel")},
        {QStringLiteral("Srpski"), QStringLiteral("Serbia")},
        {QStringLiteral("Serbian"), QStringLiteral("Serbia")},
        {QStringLiteral("Slovak"), QStringLiteral("Slovakia")},
        {QStringLiteral("Hungarian"), QStringLiteral("Hungary")},
        {QStringLiteral("Danish"), QStringLiteral("Denmark")},
    };
    return countries.value(language);
}
