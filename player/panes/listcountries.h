#pragma once

#include "player/panes/listwidgetbase.h"

#include <QIcon>
#include <QStringList>

namespace NS_COUNTRIES {
class CountryApp;
}

// The countries of the countries file by region, each with its flag, and
// the countries chosen last on top under a "Previous" header. Country rows
// hold their record; the records live as long as the program. GUI thread
// only.
class ListCountries : public ListWidgetBase
{
    Q_OBJECT
public:
    explicit ListCountries(QWidget* parent = nullptr, bool hasAllRow = false);

    void fillList() override;

    // Null for a null row and for region and header rows.
    const NS_COUNTRIES::CountryApp* countryOfItem(const QListWidgetItem* item) const;
    const NS_COUNTRIES::CountryApp* countryAt(int row) const;
    const NS_COUNTRIES::CountryApp* currentCountry() const { return countryOfItem(currentItem()); }
    // By English name, letter case ignored; activate reports the row as
    // activated.
    void selectCountry(const QString& name, bool activate);
    // Puts a country not yet among the previous ones at their top and
    // stores the list.
    void addLastCountry(const NS_COUNTRIES::CountryApp* country);
protected:
    // Item views get their tool-tip events on the viewport.
    bool viewportEvent(QEvent* event) override;

private:
    QListWidgetItem* insertCountry(int row, const NS_COUNTRIES::CountryApp* country);
    void insertHeaderRow(int row, const QString& text);
    QString toolTipAt(const QPoint& pos) const;

    QIcon m_regionIcon {QStringLiteral(":/Saffrel/Resources/regions.ico")};
    // English names, latest first.
    QStringList m_lastCountries;
    bool m_previousHeader = false;
};
