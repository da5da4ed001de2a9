#pragma once

#include "bassqt/qtbassobject.h"

#include <QMap>
#include <QString>

#include <memory>

namespace BASS {

// A genre of the directory with the genres shown below it in the genre
// tree. The genre owns its sub-genres; copies get sub-genres of their own.
class Genre : public QT_BASS::Object
{
public:
    // Sub-genres by name, each owned by the genre that holds the map.
    using SubGenres = QMap<QString, Genre*>;

    Genre() = default;
    Genre(const Genre& other);
    Genre& operator=(const Genre& other);
    ~Genre() override;

    // Empties the texts and deletes the sub-genres.
    void Clear();
    bool IsEmpty() const { return m_name.isEmpty(); }

    // The display name, trimmed.
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    // The text exactly as the directory delivered it.
    QString GetValue() const { return m_value; }
    void SetValue(const QString& value) { m_value = value; }

    // Null until the first sub-genre is added.
    const SubGenres* GetSubGenres() const { return m_subGenres.get(); }
    // Stores a copy under the genre's name, replacing one of the same name.
    void AddSubGenre(const Genre& genre);

private:
    QString m_name;
    QString m_value;
    std::unique_ptr<SubGenres> m_subGenres;
};

} // namespace BASS
