/*
 * Lists the states of one country in a combo box and turns a row back into its record. fillStates
 * stores each record's address as a number in the row's data, and stateAt reads that number back,
 * so currentState and selectState both go through it. The rows own nothing, so the records must
 * stay alive while they are listed.
 */
#include "player/dialogs/comboboxcountrystates.h"

#include "player/storage/countryapp.h"

#include <QColor>
#include <QLineEdit>

using NS_COUNTRIES::CState;

namespace {

// Shares the row data with record addresses; 1 is never one of them, as a record holding strings
// is aligned, so stateAt can tell the rows apart.
const qint64 kNationalRow = 1;
const QString kNationalCode = QStringLiteral("National");

} // namespace

ComboBoxCountryStates::ComboBoxCountryStates(QWidget* parent, bool withAllItem)
    : ComboBoxBase(parent, withAllItem)
    , m_nationalText(tr("National Stations"))
{
}

void ComboBoxCountryStates::fillStates(
    const NS_COUNTRIES::CountryApp* country, bool force, bool clear, bool addNational)
{
    if (!country || (isLoaded() && !force))
        return;
    // A country without a state map leaves the rows and the loaded flag as they were, so a later
    // call can still fill.
    const NS_COUNTRIES::StateMap* states = country->statesByName();
    if (!states)
        return;
    setFilling(true);
    emit signal_Loading(this);
    if (clear)
        clearItems();
    if (addNational) {
        addItem(country->flagIcon(), m_nationalText, kNationalRow);
        setItemData(count() - 1, QColor(Qt::blue), Qt::ForegroundRole);
    }
    for (const CState* state : *states)
        if (state->code != kNationalCode)
            addItem(country->flagIcon(), state->name, QVariant::fromValue(quint64(quintptr(state))));
    setLoaded(true);
    clearEditText();
    setFilling(false);
    if (clear)
        emit signal_Loaded(this);
}

const CState* ComboBoxCountryStates::stateAt(int index) const
{
    if (index < 0)
        return nullptr;
    const qint64 value = itemData(index).toLongLong();
    if (value == 0 || value == kNationalRow)
        return nullptr;
    return reinterpret_cast<const CState*>(quintptr(value));
}

void ComboBoxCountryStates::selectState(const QString& name)
{
    if (name.isEmpty())
        return;
    for (int i = 0; i < count(); ++i) {
        const CState* state = stateAt(i);
        if (state && state->name.compare(name, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
    if (QLineEdit* edit = lineEdit())
        edit->setText(name);
}
