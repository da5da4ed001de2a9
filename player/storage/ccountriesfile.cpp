/*
 * Parses the country table and the capitals list into maps and answers lookups by name, state,
 * region or free-form place. load walks its file line by line and hands each line to the open
 * state section, beginStates, addNetwork or addCountry, so a country has to stand in the file
 * before its states. findCountry brings a name to the spelling of the table's keys, and flagOf,
 * stateName and countryOfPlace go through it. Lookups hand out plain pointers into m_countries,
 * which stay valid only until the record is replaced or the table is cleared.
 */
#include "player/storage/ccountriesfile.h"

#include "player/storage/clangmanager.h"
#include "qtextlib/qttextparse.h"

#include <QFile>
#include <QSize>
#include <QTextStream>

#include <algorithm>

namespace NS_COUNTRIES {

namespace {

const QString kFlagFolder = QStringLiteral(":/Flags/Resources/Flags/");
const QString kStatesHeader = QStringLiteral("Country_States|");
const QString kNetworksHeader = QStringLiteral("Country_Networks");
const QString kBlanks = QStringLiteral(" \t");
const QLatin1Char kCountrySeparator('|');
// The regions most listeners look for come first.
const QStringList kLeadingRegions = {
    QStringLiteral("Europe"), QStringLiteral("North America"), QStringLiteral("Australasia"), QStringLiteral("Asia")};

// The shipped files are Windows-1252 text.
bool openText(QFile& file, QTextStream& in)
{
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    in.setDevice(&file);
    // This has to follow setDevice, which puts the stream back to the locale's codec.
    in.setCodec("Windows-1252");
    return true;
}

// A run of separators counts as one.
QString readField(QT_EXT::QtTextParse& line)
{
    const QString field = line.readToCharAndSkip(kCountrySeparator);
    line.skipAnyOf(kBlanks);
    return field;
}

// An icon without a readable picture reports an empty size, which is how a missing .gif is noticed
// and the base flag taken instead.
QIcon displayFlag(const QString& name, const QIcon& baseFlag)
{
    const QIcon gif(kFlagFolder + name + QStringLiteral(".gif"));
    return gif.actualSize(QSize(16, 16)).isEmpty() ? baseFlag : gif;
}

} // namespace

CCountriesFile::~CCountriesFile()
{
    clear();
}

bool CCountriesFile::load(const QString& path)
{
    // Declared before the stream, so that the stream, which points to it, is destroyed first.
    QFile file(path);
    QTextStream in;
    if (!openText(file, in))
        return false;
    // Clearing waits until the file is open, so a failed load keeps the old table.
    clear();
    CountryApp* current = nullptr;
    bool inNetworks = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // A blank line is what ends a section. Inside a state section even a header line would be
        // read as a state, because that test comes first.
        if (line.isEmpty()) {
            current = nullptr;
            inNetworks = false;
        } else if (current && current->statesByName()) {
            QT_EXT::QtTextParse state(line);
            const QString code = state.readToCharAndSkip(kCountrySeparator).trimmed();
            current->addState(code, state.readToEnd().trimmed());
        } else if (line.contains(kStatesHeader, Qt::CaseInsensitive)) {
            beginStates(line, current);
        } else if (line.contains(kNetworksHeader, Qt::CaseInsensitive)) {
            inNetworks = true;
        } else if (inNetworks) {
            addNetwork(line);
        } else {
            addCountry(line);
        }
    }
    return true;
}

// Each line is a capital, a tab and a country. Entries are added to those already there, and a
// repeated country takes the later capital.
bool CCountriesFile::loadCapitals(const QString& path)
{
    QFile file(path);
    QTextStream in;
    if (!openText(file, in))
        return false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        QT_EXT::QtTextParse parse(line);
        const QString capital = parse.readToCharAndSkip(QLatin1Char('\t')).trimmed();
        parse.skipAnyOf(kBlanks);
        QString country = parse.readToEnd();
        // Capitals are stored under the table's short names: a line with "Washington", a tab and
        // "United States" is kept as "USA" with "Washington".
        if (country.contains(QLatin1String("United States")))
            country = QStringLiteral("USA");
        if (country.contains(QLatin1String("United Kingdom")))
            country = QStringLiteral("UK");
        m_capitals.insert(country, capital);
    }
    return true;
}

void CCountriesFile::clear()
{
    qDeleteAll(m_countries);
    m_countries.clear();
}

QIcon CCountriesFile::flagOf(const QString& name) const
{
    const CountryApp* country = findCountry(name);
    return country ? country->GetFlag() : QIcon(QStringLiteral(":/Saffrel/Resources/Globe.png"));
}

// Only the text after the first comma counts, and only its first letter is raised: "Paris, france"
// looks up "France", while "FRANCE" stays as it is and must match exactly.
CountryApp* CCountriesFile::findCountry(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    QString key = name;
    if (name.contains(QLatin1Char(','))) {
        QT_EXT::QtTextParse parse(name);
        parse.readToCharAndSkip(QLatin1Char(','));
        parse.skipAnyOf(kBlanks);
        key = parse.readToEnd();
    }
    if (!key.isEmpty())
        key[0] = key.at(0).toUpper();
    if (key == QLatin1String("United Kingdom"))
        key = QStringLiteral("UK");
    else if (key == QLatin1String("United States"))
        key = QStringLiteral("USA");
    return m_countries.value(key, nullptr);
}

// Takes the stored spelling only, without findCountry's conversions: "USA" can match, "United
// States" cannot. m_empty gives the returned reference something lasting to point to when nothing
// is found.
const QString& CCountriesFile::capital(const QString& country) const
{
    const auto found = m_capitals.constFind(country);
    return found == m_capitals.constEnd() ? m_empty : found.value();
}

const QString& CCountriesFile::stateName(const QString& country, const QString& code) const
{
    const CountryApp* found = findCountry(country);
    // The state maps are touched only after hasStates has confirmed them.
    if (!found || !found->hasStates())
        return m_empty;
    const CState* state = found->statesByCode()->value(code, nullptr);
    return state ? state->name : m_empty;
}

CountryApp* CCountriesFile::countryOfState(const QString& stateName) const
{
    for (CountryApp* country : m_countries) {
        if (country->hasStates() && country->statesByName()->contains(stateName))
            return country;
    }
    return nullptr;
}

CountryApp* CCountriesFile::countryOfPlace(const QString& place) const
{
    if (CountryApp* country = findCountry(place.trimmed()))
        return country;
    // For "Austin, Texas" the whole text fails as a country, then "Austin" fails, and "Texas" is
    // found as a state. Within each part the country is tried first, so it wins over a state of
    // the same name.
    for (const QString& part : place.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (CountryApp* country = findCountry(name))
            return country;
        if (CountryApp* country = countryOfState(name))
            return country;
    }
    return nullptr;
}

void CCountriesFile::countriesOfRegion(const QString& region, QList<CountryApp*>& countries) const
{
    countries.clear();
    for (CountryApp* country : m_countries) {
        if (country->region() == region)
            countries.append(country);
    }
    const CLangManager& lang = CLangManager::instance();
    // Equal local names keep the name order in which the map delivered them.
    std::stable_sort(countries.begin(), countries.end(), [&lang](const CountryApp* a, const CountryApp* b) {
        return QString::localeAwareCompare(lang.countryToLocal(a->GetName()), lang.countryToLocal(b->GetName())) < 0;
    });
}

QStringList CCountriesFile::regionOrder() const
{
    // The leading regions are listed even when no country has them. With Africa, Asia and Europe
    // loaded, the answer is Europe, North America, Australasia, Asia, Africa.
    QStringList order = kLeadingRegions;
    for (auto it = m_regions.constBegin(); it != m_regions.constEnd(); ++it) {
        if (!order.contains(it.key()))
            order << it.key();
    }
    return order;
}

// A header naming an unknown country opens no section.
void CCountriesFile::beginStates(const QString& line, CountryApp*& current)
{
    // "Country_States|USA" has its separator at index 14, so the name is read from index 15.
    const QString name = line.mid(line.indexOf(kCountrySeparator) + 1).trimmed();
    CountryApp* country = m_countries.value(name, nullptr);
    if (!country)
        return;
    country->beginStates();
    current = country;
}

void CCountriesFile::addNetwork(const QString& line)
{
    // A line that does not split into exactly two parts is dropped.
    const QStringList parts = line.split(kCountrySeparator);
    if (parts.size() == 2)
        m_networks.insert(parts.at(0), parts.at(1));
}

// The fields come in file order: "UK|GB|UK|Europe" gives FIPS code "UK", code "GB", name "UK",
// region "Europe" and the flag file "gb.ico". Since separator runs collapse, no field before the
// region may be left empty.
void CCountriesFile::addCountry(const QString& line)
{
    QT_EXT::QtTextParse parse(line);
    auto country = std::make_unique<CountryApp>();
    country->setFipsCode(readField(parse));
    country->SetCode(readField(parse));
    country->SetName(readField(parse));
    country->setRegion(parse.readToEnd());
    country->SetFlag(QIcon(kFlagFolder + country->GetCode().toLower() + QStringLiteral(".ico")));
    country->setFlagIcon(displayFlag(country->GetName(), country->GetFlag()));
    if (!country->region().isEmpty())
        m_regions.insert(country->region(), country->region());
    const QString name = country->GetName();
    // Frees an earlier record of the same name, which the insert would otherwise leak; for a new
    // name take gives null and nothing is deleted.
    delete m_countries.take(name);
    m_countries.insert(name, country.release());
}

} // namespace NS_COUNTRIES
