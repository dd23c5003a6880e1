/*
 * Writes go to the wrapped store first and the callback runs afterwards, so whoever is notified
 * can already read the new value; flush() notifies too.
 */
#include "host/web/NotifyingStore.h"

namespace web {

void NotifyingStore::setInt(const std::string& key, int value) {
    m_inner.setInt(key, value);
    m_changed();
}

void NotifyingStore::setBool(const std::string& key, bool value) {
    m_inner.setBool(key, value);
    m_changed();
}

void NotifyingStore::setString(const std::string& key, const std::string& value) {
    m_inner.setString(key, value);
    m_changed();
}

void NotifyingStore::flush() {
    m_inner.flush();
    m_changed();
}

} // namespace web
