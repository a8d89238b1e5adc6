#pragma once
// A strong handle on a reference-counted engine object: copying it retains,
// dropping it releases. Factories hand one out (empty when initialisation
// failed); the tree, the retaining list, running dispatches and queued tasks
// hold objects through it. Lives wherever its owner keeps it.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace eng {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Takes a holder on the object (which may be null).
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Lets go of the object.
    void reset() {
        T* old = p_;
        p_ = nullptr;
        if (old) old->release();
    }
    // Gives up the holder without releasing (the caller takes it over).
    T* detach() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    // The raw pointer (not a holder).
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

// Allocates an object, runs its init(args...) and hands out a holder, or an
// empty handle (the object destroyed) when init reports failure.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    RefPtr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...)) return RefPtr<T>();
    return p;
}

}  // namespace eng
