#pragma once
// Intrusive reference counting. Every engine object derives from Object; Ref<T> holds one
// reference. A parent node holds a Ref on each child, a list of nodes holds one per node.
// Raw pointers never own.

#include <concepts>
#include <cstddef>
#include <utility>

namespace engine {

class Object {
  public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    void retain() { ++refCount_; }
    void release() {
        if (--refCount_ == 0) delete this;
    }
    int referenceCount() const { return refCount_; }

    static long liveObjects();  // number of Objects alive right now (for leak checks)

  protected:
    virtual ~Object();

  private:
    int refCount_ = 0;
};

// A U* that converts to a T* without a cast: U is T or derives from it.
template <class U, class T>
concept PointsUpTo = std::convertible_to<U*, T*>;

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    // Up the hierarchy only; refCast goes down, and checks.
    template <PointsUpTo<T> U>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    template <PointsUpTo<T> U>
    Ref(Ref<U>&& o) noexcept : p_(o.detach()) {}
    ~Ref() { reset(); }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    void reset() {
        if (p_) std::exchange(p_, nullptr)->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

    // Gives up ownership without releasing; used by converting moves.
    T* detach() { return std::exchange(p_, nullptr); }

  private:
    T* p_ = nullptr;
};

// Creates a T and returns the first reference to it.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}

// Casts a reference down the hierarchy; null when the object is not a T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
