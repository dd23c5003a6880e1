/*
 * Translates browser pointer events into queued scene touches, with one m_pointers entry per
 * pointer from its press until its end is queued. An up() whose press no frame has handled only
 * marks the entry, and beforeFrame() sends it later. That works only if beforeFrame() and
 * afterFrame() enclose each scene step.
 */
#include "host/web/PointerRelay.h"

#include "engine/SceneManager.h"

namespace web {

namespace {
constexpr int kMouseTouch = 0;
}

// Takes the first gap: with touches 1 and 3 in use the result is 2. Held releases still count as
// used.
int PointerRelay::freeTouchId() const {
    for (int id = kMouseTouch + 1;; ++id) {
        bool used = false;
        for (const auto& [pointer, p] : m_pointers)
            used = used || p.touch == id;
        if (!used)
            return id;
    }
}

void PointerRelay::release(std::map<int, Pointer>::iterator it) {
    // Queued before the erase, which destroys the entry these values are read from.
    m_scenes.queueTouchEnded(it->second.touch, it->second.releasedAt);
    m_pointers.erase(it);
}

void PointerRelay::down(int pointer, bool mouse, eng::Vec2 p) {
    auto it = m_pointers.find(pointer);
    if (it != m_pointers.end()) {
        // The browser reuses the id only once it let go: finish that touch first.
        if (!it->second.released)
            it->second.releasedAt = p;
        release(it);
    }
    Pointer fresh;
    // Chosen after the old entry is gone, so a finger that reuses its pointer id can get the same
    // touch number back.
    fresh.touch = mouse ? kMouseTouch : freeTouchId();
    if (mouse) {
        // Only one mouse: a second press under another id ends the first.
        for (auto other = m_pointers.begin(); other != m_pointers.end(); ++other)
            if (other->second.touch == kMouseTouch) {
                if (!other->second.released)
                    other->second.releasedAt = p;
                release(other);
                break;
            }
    }
    m_pointers.emplace(pointer, fresh);
    m_scenes.queueTouchBegan(fresh.touch, p);
}

void PointerRelay::move(int pointer, eng::Vec2 p) {
    auto it = m_pointers.find(pointer);
    if (it != m_pointers.end() && !it->second.released)
        m_scenes.queueTouchMoved(it->second.touch, p);
}

void PointerRelay::up(int pointer, eng::Vec2 p) {
    auto it = m_pointers.find(pointer);
    if (it == m_pointers.end() || it->second.released)
        return;
    // Kept even when the release is held, so the touch later ends where the finger left, not where
    // the frame finds it.
    it->second.releasedAt = p;
    if (!it->second.seen) {
        it->second.released = true;
        return;
    }
    release(it);
}

void PointerRelay::cancel(int pointer, eng::Vec2 p) {
    auto it = m_pointers.find(pointer);
    if (it == m_pointers.end())
        return;
    if (it->second.released) {
        // It had been let go already; the release stands.
        release(it);
        return;
    }
    // Unlike a release, a cancel is not held for an unseen press: no tap has to survive it.
    m_scenes.queueTouchCancelled(it->second.touch, p);
    m_pointers.erase(it);
}

void PointerRelay::beforeFrame() {
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        // Taken first, because release() erases the entry and makes its iterator invalid.
        auto next = std::next(it);
        if (it->second.released && it->second.seen)
            release(it);
        it = next;
    }
}

void PointerRelay::afterFrame() {
    // A press queued before frame N becomes seen here, so a release held during N goes out in
    // beforeFrame() of N+1.
    for (auto& [pointer, p] : m_pointers)
        p.seen = true;
}

} // namespace web
