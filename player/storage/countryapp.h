#pragma once

#include "bassqt/country.h"
#include "player/storage/cstate.h"

#include <QIcon>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

namespace NS_COUNTRIES {

using StateMap = QMap<QString, CState*>;

// A country of the countries file: the directory's country record with its
// region, FIPS code, display flag and, for the countries with a states
// section, its states by name and by code. The country owns its states.
class CountryApp : public BASS::Country
{
public:
    CountryApp() = default;
    CountryApp(const CountryApp&) = delete;
    CountryApp& operator=(const CountryApp&) = delete;

    // The ".gif" flag when there is one, else the ".ico" flag of the base.
    const QIcon& flagIcon() const { return m_flagIcon; }
    void setFlagIcon(const QIcon& icon) { m_flagIcon = icon; }
    QString region() const { return m_region; }
    void setRegion(const QString& region) { m_region = region; }
    QString fipsCode() const { return m_fipsCode; }
    void setFipsCode(const QString& code) { m_fipsCode = code; }

    // Null until the states section of the country begins.
    const StateMap* statesByName() const { return m_statesByName.get(); }
    const StateMap* statesByCode() const { return m_statesByCode.get(); }
    bool hasStates() const { return m_statesByName && !m_statesByName->isEmpty(); }
    // Starts a states section: both maps exist, empty, from now on.
    void beginStates();
    // After beginStates. A later state of the same name or code replaces
    // the earlier one in that map.
    void addState(const QString& code, const QString& name);

private:
    QIcon m_flagIcon;
    QString m_region;
    QString m_fipsCode;
    std::unique_ptr<StateMap> m_statesByName;
    std::unique_ptr<StateMap> m_statesByCode;
    // Every state record, also those a later one replaced in a map.
    std::vector<std::unique_ptr<CState>> m_states;
};

} // namespace NS_COUNTRIES
