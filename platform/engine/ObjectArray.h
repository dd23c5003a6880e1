/*
 * Wraps a vector of RefPtr, so an object stays alive at least as long as it is listed, while
 * lookups hand out plain pointers that do not extend its life.
 */
#pragma once
// A list of reference-counted objects that keeps what it holds alive.
#include <algorithm>
#include <vector>

#include "engine/Ref.h"

namespace eng {

template <class T> class ObjectArray {
  public:
    void add(const RefPtr<T>& o) { m_items.push_back(o); }
    // Drops every entry for the object: removing A from A, B, A leaves B.
    void remove(const T* o) {
        std::erase_if(m_items, [&](const RefPtr<T>& p) { return p.get() == o; });
    }
    bool contains(const T* o) const {
        return std::any_of(m_items.begin(), m_items.end(), [&](const RefPtr<T>& p) { return p.get() == o; });
    }
    // Gives the first match, or -1 when the object is not listed.
    int indexOf(const T* o) const {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == o)
                return static_cast<int>(i);
        return -1;
    }
    T* at(size_t i) const { return i < m_items.size() ? m_items[i].get() : nullptr; }
    T* last() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    size_t count() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    void clear() { m_items.clear(); }
    // An index past the end is ignored.
    void removeAt(size_t i) {
        if (i < m_items.size())
            m_items.erase(m_items.begin() + static_cast<long>(i));
    }
    void insert(size_t i, const RefPtr<T>& o) {
        // A large index is cut to the size, so inserting at 9 into three entries appends.
        m_items.insert(m_items.begin() + static_cast<long>(std::min(i, m_items.size())), o);
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

  private:
    std::vector<RefPtr<T>> m_items;
};

} // namespace eng
