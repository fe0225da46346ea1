#pragma once
// The hooks a display calls (the case drawing's, the section view's): a function without
// captures, bound to values that reach nothing of the design it could write. A display reads a
// `const Design&`; its hooks are held to the same, at compile time:
//
// - a lambda with captures does not convert to a hook, so a hook cannot capture a window's
//   `Design&` (or the window itself, through `this`);
// - what a hook needs besides its arguments is bound to it by `DisplayHook::bind`, and each bound
//   value is a number, an enum, or a value of the display's own (`DisplayValue`, or a pointer to
//   one: a flag the hook sets, such as the slope direction a redraw measures); anything else is
//   refused by a static_assert: a `Design*` or a pointer to a bare number (such as one of the
//   design's own, `&d.CaseValid`), and any pointer to const as well, whose const stops one
//   pointer deep (`Design* const*`, the design's `const std::shared_ptr<CheckSet>*`, a const
//   struct holding a `Design*`, a `const std::function` that captured a `Design&`).
//
// A hook that needs the design or the display's objects takes them as arguments, which the
// display hands over from what it holds: the design as a `const Design&`, the view's transform,
// its surface and working buffers (earlier versions bound pointers to const and to the display's
// working objects instead).
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

// A number of a display's own that its hook writes (the flag a redraw measures): held in this
// wrapper, so that a hook is bound to the display's value and never to a bare number, which may
// be the design's. Reads and assigns as the number.
template <class T>
    requires std::is_arithmetic_v<T>
struct DisplayValue {
    T value{};

    DisplayValue() = default;
    DisplayValue(T v) : value(v) {}
    DisplayValue& operator=(T v)
    {
        value = v;
        return *this;
    }
    operator T() const { return value; }
};

namespace displayhook {

template <class V>
inline constexpr bool kDisplayValue = false;
template <class T>
inline constexpr bool kDisplayValue<DisplayValue<T>> = true;

// What a hook may be bound to: a number, an enum, a display value, or a pointer to a display
// value (const or not).
template <class V>
concept Bindable = std::is_arithmetic_v<V> || std::is_enum_v<V> || kDisplayValue<V>
    || (std::is_pointer_v<V> && kDisplayValue<std::remove_cv_t<std::remove_pointer_t<V>>>);

} // namespace displayhook

template <class Sig>
class DisplayHook;

template <class R, class... A>
class DisplayHook<R(A...)> {
public:
    DisplayHook() = default;
    DisplayHook(std::nullptr_t) {}
    // A function, or a lambda without captures.
    template <class F>
        requires std::is_convertible_v<F, R (*)(A...)>
    DisplayHook(F f) : fn_(static_cast<R (*)(A...)>(f))
    {
    }

    // A function, or a lambda without captures, taking the bound values before the hook's own
    // arguments.
    template <class F, class... Bound>
    static DisplayHook bind(F f, Bound... bound)
    {
        static_assert(std::is_convertible_v<F, R (*)(Bound..., A...)>,
                      "a display hook is a function without captures: what it needs comes in bound");
        static_assert((displayhook::Bindable<Bound> && ...),
                      "a display hook is bound to numbers, enums and the display's own values (DisplayValue) only: "
                      "what else it needs comes in as its arguments");
        R (*fp)(Bound..., A...) = f;
        DisplayHook h;
        h.fn_ = [fp, bound...](A... args) -> R { return fp(bound..., std::forward<A>(args)...); };
        return h;
    }

    explicit operator bool() const noexcept { return static_cast<bool>(fn_); }
    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }
    // The hook as a function (empty when the hook is), for a step that takes any function.
    const std::function<R(A...)>& function() const noexcept { return fn_; }

private:
    std::function<R(A...)> fn_;
};
