/*
 * Fills the list with one header row per region and the region's countries beneath it, then puts
 * the stored previous countries on top. A country row carries the address of its record as a
 * number in Qt::UserRole, while a header row carries an invalid value; lookup, selection and tool
 * tips tell the two kinds apart by that. The m_previousHeader flag tells addLastCountry whether
 * the top header exists when it picks the row for a newly chosen country.
 */
#include "player/panes/listcountries.h"

#include "player/storage/appsettings.h"
#include "player/storage/ccountriesfile.h"
#include "player/storage/clangmanager.h"
#include "player/storage/countryapp.h"

#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QToolTip>

using NS_COUNTRIES::CountryApp;

namespace {

const int kHeaderSide = 32;
const int kRowSpacing = 2;

} // namespace

ListCountries::ListCountries(QWidget* parent, bool hasAllRow)
    : ListWidgetBase(parent, hasAllRow)
    , m_lastCountries(AppSettings::instance().GetLastCountries())
{
    setAllText(tr("None"));
    setSpacing(kRowSpacing);
}

void ListCountries::fillList()
{
    // Puts the old value back on each way out, the early return for an empty previous list
    // included.
    QScopedValueRollback<bool> filling(m_filling, true);
    ListWidgetBase::fillList();
    const NS_COUNTRIES::CCountriesFile& file = AppSettings::instance().countriesFile();
    for (const QString& region : file.regionOrder()) {
        insertHeaderRow(count(), CLangManager::instance().translate(region));
        QList<CountryApp*> countries;
        file.countriesOfRegion(region, countries);
        for (const CountryApp* country : countries)
            insertCountry(count(), country);
    }
    if (m_lastCountries.isEmpty())
        return;
    // The row number advances only on an insertion, so a stored name that the countries file does
    // not find leaves no gap.
    int row = hasAllRow() ? 1 : 0;
    for (const QString& name : m_lastCountries) {
        if (const CountryApp* country = file.findCountry(name))
            insertCountry(row++, country);
    }
    // Goes in after the countries and pushes them down by one: without a catch-all row, two
    // countries inserted at rows 0 and 1 end at rows 1 and 2.
    insertHeaderRow(0, tr("Previous"));
    m_previousHeader = true;
}

QListWidgetItem* ListCountries::insertCountry(int row, const CountryApp* country)
{
    // The row shows the localized name, so code that needs the record's own name has to go through
    // the stored pointer and not the text.
    QListWidgetItem* item = insertListItem(row, country->flagIcon(),
        CLangManager::instance().countryToLocal(country->GetName()), QVariant::fromValue(quint64(quintptr(country))));
    item->setSizeHint(iconSize());
    return item;
}

void ListCountries::insertHeaderRow(int row, const QString& text)
{
    QListWidgetItem* item = insertListItem(row, m_regionIcon, text, QVariant());
    item->setSizeHint(QSize(kHeaderSide, kHeaderSide));
    item->setData(Qt::FontRole, boldFont());
    item->setData(Qt::BackgroundRole, QColor(Qt::lightGray));
}

const CountryApp* ListCountries::countryOfItem(const QListWidgetItem* item) const
{
    if (!item)
        return nullptr;
    // Reverses the casts of insertCountry. An invalid QVariant converts to 0, so rows without a
    // record give null.
    return reinterpret_cast<const CountryApp*>(quintptr(item->data(Qt::UserRole).toULongLong()));
}

const CountryApp* ListCountries::countryAt(int row) const
{
    return row < 0 ? nullptr : countryOfItem(item(row));
}

void ListCountries::selectCountry(const QString& name, bool activate)
{
    if (name.isEmpty())
        return;
    const CLangManager& lang = CLangManager::instance();
    // Searches from the top, so a country that is also among the previous ones is found there
    // before its region's row. A name that matches nothing leaves the current row alone.
    for (int row = 0; row < count(); ++row) {
        const CountryApp* country = countryAt(row);
        if (!country || lang.countryToEnglish(country->GetName()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        setCurrentRow(row);
        // Changing the current row does not emit itemActivated by itself.
        if (activate)
            emit itemActivated(item(row));
        return;
    }
}

void ListCountries::addLastCountry(const CountryApp* country)
{
    // A country already in the previous list keeps its place and is not moved to the top.
    if (!country || m_lastCountries.contains(country->GetName()))
        return;
    // Row 1 lies directly under the "Previous" header; with neither that header nor a catch-all
    // row the country goes to row 0.
    insertCountry(m_previousHeader ? 1 : (hasAllRow() ? 1 : 0), country);
    m_lastCountries.prepend(country->GetName());
    AppSettings::instance().SetLastCountries(m_lastCountries);
}

// The tip over a flag invites a click; the rest of a country row shows its
// name; headers and empty space show none.
bool ListCountries::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return ListWidgetBase::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, viewport());
    // The event ends here, so the item view does not go on to show a tip of its own.
    event->accept();
    return true;
}

QString ListCountries::toolTipAt(const QPoint& pos) const
{
    const QListWidgetItem* over = itemAt(pos);
    if (!countryOfItem(over))
        return QString();
    if (!inIconArea(over, pos))
        return over->text();
    // Untranslated, the tip for a row named France reads "Click for Stations from France".
    return QStringLiteral("%1 %2 %3 %4").arg(tr("Click for"), tr("Stations"), tr("from"), over->text());
}
