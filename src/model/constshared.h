#pragma once
// A shared object held by a record whose constness it follows: through a writable holder it is
// the object itself, through a const holder a const object. The design shares its engine
// objects, the check set, the design objects of the project and the report tables through these,
// so that a display, which reads a `const Design&`, cannot write any of them, nor take a
// writable pointer to one out of the design.
//
// Copies follow the same rule: a writable holder copies or hands out its `std::shared_ptr<T>`;
// a const holder hands out only a `std::shared_ptr<const T>`, and cannot be copied into a
// writable one.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

template <class T>
class ConstShared {
public:
    using element_type = T;

    ConstShared() noexcept = default;
    ConstShared(std::nullptr_t) noexcept {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    ConstShared(std::shared_ptr<U> p) noexcept : p_(std::move(p))
    {
    }
    template <class U, class D>
        requires std::is_convertible_v<U*, T*>
    ConstShared(std::unique_ptr<U, D>&& p) : p_(std::move(p))
    {
    }
    // Copied only from a writable holder (a const one gives a const object only).
    ConstShared(ConstShared& other) noexcept : p_(other.p_) {}
    ConstShared(ConstShared&& other) noexcept = default;
    ConstShared& operator=(ConstShared& other) noexcept
    {
        p_ = other.p_;
        return *this;
    }
    ConstShared& operator=(ConstShared&& other) noexcept = default;
    template <class U>
        requires std::is_convertible_v<U*, T*>
    ConstShared& operator=(std::shared_ptr<U> p) noexcept
    {
        p_ = std::move(p);
        return *this;
    }
    template <class U, class D>
        requires std::is_convertible_v<U*, T*>
    ConstShared& operator=(std::unique_ptr<U, D>&& p)
    {
        p_ = std::move(p);
        return *this;
    }
    ConstShared& operator=(std::nullptr_t) noexcept
    {
        p_.reset();
        return *this;
    }

    T* get() noexcept { return p_.get(); }
    const T* get() const noexcept { return p_.get(); }
    T* operator->() noexcept { return p_.get(); }
    const T* operator->() const noexcept { return p_.get(); }
    T& operator*() noexcept { return *p_; }
    const T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return static_cast<bool>(p_); }
    void reset() noexcept { p_.reset(); }
    long use_count() const noexcept { return p_.use_count(); }

    // The shared pointer itself, of a writable holder.
    std::shared_ptr<T>& shared() & noexcept { return p_; }
    std::shared_ptr<T>&& shared() && noexcept { return std::move(p_); }
    // A const holder's object, shared.
    std::shared_ptr<const T> shared() const& noexcept { return p_; }

    operator std::shared_ptr<T>() & noexcept { return p_; }
    operator std::shared_ptr<T>() && noexcept { return std::move(p_); }
    operator std::shared_ptr<const T>() const& noexcept { return p_; }

    friend bool operator==(const ConstShared& a, std::nullptr_t) noexcept { return !a.p_; }
    friend bool operator==(const ConstShared& a, const ConstShared& b) noexcept { return a.p_ == b.p_; }
    template <class U>
    friend bool operator==(const ConstShared& a, const std::shared_ptr<U>& b) noexcept
    {
        return a.p_ == b;
    }

private:
    std::shared_ptr<T> p_;
};
