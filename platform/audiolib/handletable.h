/*
 * Maps handles to shared objects under one lock. Lookups return a shared pointer of their own, so
 * an object stays alive for its user even when another thread takes it out of the table meanwhile.
 * Removal hands the table's reference to the caller, so of several threads taking the same handle
 * just one gets the object.
 */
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
        // A handle already present gets the new item in place of the old one.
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
        // Moved out before the erase, so that the object is not destroyed while the lock is held.
        std::shared_ptr<T> item = std::move(it->second);
        m_items.erase(it);
        return item;
    }

    // The items `pick` selects.
    template <typename F>
    std::vector<std::shared_ptr<T>> findAll(F pick) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::shared_ptr<T>> found;
        for (const auto& entry : m_items) {
            // The predicate runs under the lock and must not call into this table; it gets a
            // reference, so stored pointers must not be null.
            if (pick(*entry.second))
                found.push_back(entry.second);
        }
        return found;
    }

    // The items `pick` selects, out of the table.
    template <typename F>
    std::vector<std::shared_ptr<T>> takeAll(F pick)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::shared_ptr<T>> taken;
        for (auto it = m_items.begin(); it != m_items.end();) {
            if (!pick(*it->second)) {
                ++it;
                continue;
            }
            taken.push_back(std::move(it->second));
            it = m_items.erase(it);
        }
        return taken;
    }

private:
    mutable std::mutex m_mutex;
    std::map<DWORD, std::shared_ptr<T>> m_items;
};

} // namespace AudioLib
