/*
 * Builds a country's states: m_states owns the records, both maps only point at them.
 */
#include "player/storage/countryapp.h"

namespace NS_COUNTRIES {

void CountryApp::beginStates()
{
    m_statesByName = std::make_unique<StateMap>();
    m_statesByCode = std::make_unique<StateMap>();
    // Cleared after the old maps are gone, so none points at a freed record.
    m_states.clear();
}

void CountryApp::addState(const QString& code, const QString& name)
{
    m_states.push_back(std::make_unique<CState>(CState{code, name}));
    CState* state = m_states.back().get();
    m_statesByName->insert(name, state);
    m_statesByCode->insert(code, state);
}

} // namespace NS_COUNTRIES
