/*
 * Lays out a country box above OK and Cancel, and answers every question from the box's current
 * entry. The base dialog receives the button box, and canAccept tells it whether the present
 * choice will do.
 */
#include "player/panes/selectcountrydlg.h"

#include "player/dialogs/comboboxcountries.h"
#include "qtextlib/widgethelpers.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

SelectCountryDlg::SelectCountryDlg(QWidget* parent)
    : QT_EXT::BaseDialog(parent)
    , cbCountries(new ComboBoxCountries(this, false))
{
    setObjectName(QStringLiteral("SelectCountryDlg"));
    resize(213, 98);
    auto* lblCountry = new QLabel(tr("Country"), this);
    lblCountry->setObjectName(QStringLiteral("lblCountry"));
    cbCountries->setObjectName(QStringLiteral("cbCountries"));
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCountry, 0, 0);
    layout->addWidget(cbCountries, 1, 0);
    layout->addWidget(QT_EXT::sunkenLine(QStringLiteral("line"), this), 2, 0);
    layout->addWidget(buttonBox, 3, 0);
    setWindowTitle(tr("Select"));
    setButtonBox(buttonBox, nullptr);
    // Loaded during construction, so that the entries are there when the caller preselects one
    // with setCountry.
    cbCountries->load(false);
}

void SelectCountryDlg::setCountry(const QString& name)
{
    cbCountries->selectCountry(name);
}

QString SelectCountryDlg::country() const
{
    return cbCountries->currentCountryName();
}

bool SelectCountryDlg::canAccept()
{
    // A region has no country behind it, so the null pointer is what keeps OK from closing the
    // dialog.
    return cbCountries->currentCountry() != nullptr;
}
