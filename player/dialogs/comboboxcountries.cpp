/*
 * Fills the country box in three parts: the catch-all row if wanted, the recently used countries,
 * then each region as a bold heading with its countries. Country rows carry the object's address,
 * which countryAt turns back into a pointer and selectCountry uses to compare names.
 */
#include "player/dialogs/comboboxcountries.h"

#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/clangmanager.h"
#include "player/storage/countryapp.h"

#include <QLineEdit>

using NS_COUNTRIES::CountryApp;

namespace {

QVariant countryData(const CountryApp* country)
{
    // Only the address is stored, so the CountryApp objects must outlive the rows.
    return QVariant::fromValue(quint64(quintptr(country)));
}

} // namespace

ComboBoxCountries::ComboBoxCountries(QWidget* parent, bool withAllItem)
    : ComboBoxBase(parent, withAllItem)
{
    setAllText(tr("None"));
}

void ComboBoxCountries::fill()
{
    setFilling(true);
    ComboBoxBase::fill();
    const NS_COUNTRIES::CCountriesFile& file = AppSettings::instance().countriesFile();
    for (const QString& region : file.regionOrder()) {
        addItem(m_regionsIcon, CLangManager::instance().translate(region));
        setItemData(count() - 1, boldFont(), Qt::FontRole);
        QList<CountryApp*> countries;
        file.countriesOfRegion(region, countries);
        for (const CountryApp* country : countries)
            insertCountryAt(count(), country);
    }
    const QStringList recent = AppSettings::instance().GetLastCountries();
    int position = hasAllItem() ? 1 : 0;
    // The position moves on only for names found: with a catch-all row, the recent names A,
    // unknown, B put A in row 1 and B in row 2.
    for (const QString& name : recent)
        if (const CountryApp* country = file.findCountry(name))
            insertCountryAt(position++, country);
    // The first row added to an empty box becomes current and shows in the line edit; this empties
    // it.
    clearEditText();
    setFilling(false);
}

void ComboBoxCountries::insertCountryAt(int index, const CountryApp* country)
{
    insertItem(index, country->flagIcon(), CLangManager::instance().countryToLocal(country->GetName()),
        countryData(country));
}

void ComboBoxCountries::insertCountry(const CountryApp* country)
{
    if (country)
        insertCountryAt(hasAllItem() ? 1 : 0, country);
}

const CountryApp* ComboBoxCountries::countryAt(int index) const
{
    if (index < 0)
        return nullptr;
    // Heading and catch-all rows have no data, which reads as 0 and so gives a null pointer.
    return reinterpret_cast<const CountryApp*>(quintptr(itemData(index).toULongLong()));
}

QString ComboBoxCountries::currentCountryName() const
{
    const CountryApp* country = currentCountry();
    return country ? country->GetName() : QString();
}

QString ComboBoxCountries::currentLocalText() const
{
    return CLangManager::instance().countryToLocal(currentText());
}

void ComboBoxCountries::selectCountry(const QString& name)
{
    for (int i = 0; i < count(); ++i) {
        const CountryApp* country = countryAt(i);
        if (country && country->GetName().compare(name, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
    // No row matches: the name is shown as edit text and the current row stays.
    if (QLineEdit* edit = lineEdit())
        edit->setText(name);
}
