#pragma once

#include "platform/audiolib/bass.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace AudioLib {

// The objects behind one kind of handle (effects, encoders), guarded by m_mutex.
template <typename T>
class HandleTable
{
public:
    void add(DWORD handle, std::shared_ptr<T> item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_items[handle] = std::move(item);
    }

    // Null when the handle is not in the table.
    std::shared_ptr<T> find(DWORD handle) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_items.find(handle);
        return it == m_items.end() ? nullptr : it->second;
    }

    std::shared_ptr<T> take(DWORD handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_items.find(handle);
        if (it == m_items.end())
            return nullptr;
        std::shared_ptr<T> item = std::move(it->second);
        m_items.erase(it);
        return item;
    }

    // The items `pick` selects, with their handles; taken out of the table when `remove` is set.
    template <typename F>
    std::vector<std::pair<DWORD, std::shared_ptr<T>>> select(F pick, bool remove)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::pair<DWORD, std::shared_ptr<T>>> picked;
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (!pick(*it->second)) {
                ++it;
                continue;
            }
            picked.emplace_back(it->first, it->second);
            it = remove ? m_items.erase(it) : std::next(it);
        }
        return picked;
    }

private:
    mutable std::mutex m_mutex;
    std::map<DWORD, std::shared_ptr<T>> m_items;
};

} // namespace AudioLib
