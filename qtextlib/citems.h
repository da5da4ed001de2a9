#pragma once

#include <QVector>

namespace QT_EXT {

// A growable array of pointers to items. Whether the list owns its items is
// fixed at construction; an owning list deletes them, through their virtual
// destructor, when it is cleared or destroyed.
template <typename Item>
class CItems
{
public:
    explicit CItems(bool ownsItems)
        : m_ownsItems(ownsItems)
    {
    }
    CItems(const CItems&) = delete;
    CItems& operator=(const CItems&) = delete;
    virtual ~CItems() { clear(); }

    int count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // index must be below count().
    Item* at(int index) const { return m_items.at(index); }
    void add(Item* item) { m_items.append(item); }
    void clear()
    {
        if (m_ownsItems)
            qDeleteAll(m_items);
        m_items.clear();
    }

private:
    QVector<Item*> m_items;
    const bool m_ownsItems;
};

} // namespace QT_EXT
