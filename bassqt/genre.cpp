#include "bassqt/genre.h"

namespace BASS {

Genre::Genre(const Genre& other)
    : QT_BASS::Object(other)
{
    *this = other;
}

// Builds the copy before clearing, so that assigning one of the own
// sub-genres copies it before it is deleted.
Genre& Genre::operator=(const Genre& other)
{
    if (this == &other)
        return *this;
    Genre copy;
    copy.m_name = other.m_name;
    copy.m_value = other.m_value;
    if (other.m_subGenres) {
        for (const Genre* sub : *other.m_subGenres)
            copy.AddSubGenre(*sub);
    }
    Clear();
    m_name = copy.m_name;
    m_value = copy.m_value;
    m_subGenres = std::move(copy.m_subGenres);
    return *this;
}

Genre::~Genre()
{
    Clear();
}

void Genre::Clear()
{
    m_name.clear();
    m_value.clear();
    if (m_subGenres)
        qDeleteAll(*m_subGenres);
    m_subGenres.reset();
}

void Genre::AddSubGenre(const Genre& genre)
{
    auto* copy = new Genre(genre);
    if (!m_subGenres)
        m_subGenres = std::make_unique<SubGenres>();
    Genre*& slot = (*m_subGenres)[copy->GetName()];
    delete slot;
    slot = copy;
}

} // namespace BASS
