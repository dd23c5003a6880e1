#pragma once
// Intrusive reference counting. Objects start with a count of zero; a RefPtr
// that takes one raises it, and the last RefPtr to let go deletes it.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace eng {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++m_refs; }
    void release() {
        if (--m_refs <= 0)
            delete this;
    }
    int refCount() const { return m_refs; }

  private:
    int m_refs = 0;
};

template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_p(p) {
        if (m_p)
            m_p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    // Only towards a base: a comparison of two kinds of pointer is then never ambiguous.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() {
        if (m_p)
            m_p->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const RefPtr& o) const { return m_p == o.m_p; }
    bool operator==(const T* p) const { return m_p == p; }

  private:
    T* m_p = nullptr;
};

// Two-phase creation: allocate, run init(args...), hand the object to
// reference counting; when init() fails the object is deleted and nothing
// is returned.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args) {
    RefPtr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...))
        return nullptr;
    return p;
}

template <class T, class U> RefPtr<T> refCast(const RefPtr<U>& p) {
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

} // namespace eng
