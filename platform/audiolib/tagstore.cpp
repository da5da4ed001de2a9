/*
 * Stores tag blocks by type and keeps replaced ones for a while, because get() gives out bare
 * pointers into them.
 */
#include "platform/audiolib/tagstore.h"

namespace AudioLib {

bool TagStore::set(DWORD type, const QByteArray& block)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_blocks.find(type);
    if (it != m_blocks.end()) {
        if (*it == block)
            return false;
        // Shares the old block's data instead of copying it, so pointers from get() still hold
        // after insert() drops the map's share.
        m_retired.push_back(*it);
        if (m_retired.size() > kRetained)
            m_retired.pop_front();
    }
    m_blocks.insert(type, block);
    return true;
}

const char* TagStore::get(DWORD type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_blocks.constFind(type);
    return it == m_blocks.constEnd() ? nullptr : it->constData();
}

QByteArray TagStore::listBlock(const QList<QByteArray>& items)
{
    QByteArray block;
    for (const QByteArray& item : items) {
        block += item;
        block += '\0';
    }
    // Ends the list; without items this zero is the whole block.
    block += '\0';
    return block;
}

QByteArray TagStore::textBlock(const QByteArray& text)
{
    return text + '\0';
}

} // namespace AudioLib
