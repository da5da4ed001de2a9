#pragma once

#include "player/dialogs/comboboxbase.h"

namespace NS_COUNTRIES {
class CountryApp;
struct CState;
}

// The states of one country, filled by the owner for the country it chose;
// every state row holds its record. GUI thread only.
class ComboBoxCountryStates : public ComboBoxBase
{
    Q_OBJECT
public:
    ComboBoxCountryStates(QWidget* parent = nullptr, bool withAllItem = false);

    // A null country, or a loaded list without force, changes nothing.
    void fillStates(const NS_COUNTRIES::CountryApp* country, bool force, bool clear, bool addNational);
    void setNationalText(const QString& text) { m_nationalText = text; }
    // Null for a negative index, the catch-all and the national row.
    const NS_COUNTRIES::CState* stateAt(int index) const;
    const NS_COUNTRIES::CState* currentState() const { return stateAt(currentIndex()); }
    // By name, letter case ignored; an editable box shows a name no row
    // has; an empty name does nothing.
    void selectState(const QString& name);

private:
    QString m_nationalText;
};
