#include "engine/KeyValueStore.h"

#include "engine/store/MemoryStore.h"

namespace eng {

namespace {
KeyValueStore* g_shared = nullptr;

// Created on first use so nothing depends on static initialisation order.
MemoryStore& processStore() {
    static MemoryStore store;
    return store;
}
} // namespace

KeyValueStore& KeyValueStore::shared() {
    return g_shared ? *g_shared : processStore();
}

void KeyValueStore::setShared(KeyValueStore* store) {
    g_shared = store;
}

} // namespace eng
