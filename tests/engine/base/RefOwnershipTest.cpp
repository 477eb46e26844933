// The ownership rules of Ref, pinned where they hold: at compile time. A reference converts up
// the hierarchy, never down (refCast does that, and checks) nor across; a raw pointer is a view
// that a Ref may take a reference from; objects are shared, never copied, and only their last
// reference deletes them.

#include <concepts>
#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"

using engine::make;
using engine::Object;
using engine::Ref;
using engine::refCast;

namespace {
struct Base : Object {};
struct Derived : Base {};
struct Unrelated : Object {};

// Up the hierarchy by copy and by move; down or across not at all.
static_assert(std::convertible_to<const Ref<Derived>&, Ref<Base>>);
static_assert(std::convertible_to<Ref<Derived>&&, Ref<Base>>);
static_assert(!std::constructible_from<Ref<Derived>, const Ref<Base>&>);
static_assert(!std::constructible_from<Ref<Derived>, Ref<Base>&&>);
static_assert(!std::constructible_from<Ref<Unrelated>, const Ref<Derived>&>);
static_assert(!std::constructible_from<Ref<Unrelated>, Ref<Derived>&&>);
static_assert(std::same_as<decltype(refCast<Derived>(std::declval<Ref<Base>>())), Ref<Derived>>);

// From a raw pointer only where the pointer itself converts: the count lives in the object,
// so the new Ref takes a reference of its own and the pointer keeps owning nothing.
static_assert(std::convertible_to<Derived*, Ref<Base>>);
static_assert(!std::constructible_from<Ref<Derived>, Base*>);
static_assert(!std::constructible_from<Ref<Unrelated>, Derived*>);
static_assert(!std::constructible_from<Ref<Derived>, const Derived*>);

// Back to a raw pointer, a view, by the same rule.
static_assert(std::convertible_to<const Ref<Derived>&, Derived*>);
static_assert(std::convertible_to<const Ref<Derived>&, Base*>);
static_assert(!std::convertible_to<const Ref<Base>&, Derived*>);
static_assert(!std::convertible_to<const Ref<Derived>&, Unrelated*>);

// Shared, never copied; no one but the last release deletes one, or makes one on the stack.
static_assert(!std::copy_constructible<Object> && !std::is_copy_assignable_v<Object>);
static_assert(!std::destructible<Object>);
static_assert(std::same_as<decltype(make<Derived>()), Ref<Derived>>);

// Moves never throw, so containers of references move them instead of counting.
static_assert(std::is_nothrow_move_constructible_v<Ref<Base>>);
static_assert(std::is_nothrow_move_assignable_v<Ref<Base>>);
static_assert(std::is_nothrow_constructible_v<Ref<Base>, Ref<Derived>&&>);
}  // namespace
