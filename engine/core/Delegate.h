#pragma once
// Callbacks with identity. Two delegates compare equal when they were bound to the same target and
// the same method (or are the same free function); every delegate made from a lambda or another
// callable gets an identity of its own (even two made from the same lambda object), and copies of
// one delegate keep it. A delegate bound to an engine object does nothing once that
// object has been destroyed, so a forgotten subscription can never call into freed memory.
#include "engine/core/Object.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

namespace Engine {

namespace detail {
inline std::uint64_t NextLambdaIdentity() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
} // namespace detail

template <class Signature> class Delegate;

template <class R, class... Args> class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A free function: its address is its identity.
    Delegate(R (*function)(Args...)) {
        if (!function) return;
        std::memcpy(key_.data(), &function, sizeof function);
        thunk_ = &CallFunction;
    }

    // Any other callable (a lambda, captureless or not): a fresh identity.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_same_v<std::decay_t<F>, R (*)(Args...)> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& callable) : callable_(std::forward<F>(callable)) {
        if (!callable_) return;
        identity_ = detail::NextLambdaIdentity();
        thunk_ = &CallCallable;
    }

    // A method of an object.
    // Bound to no target it is an empty delegate (it does nothing and equals other empty ones).
    template <class T, class M> static Delegate Bind(T* target, M method) {
        Delegate d;
        if (!target || !method) return d;
        static_assert(std::is_member_function_pointer_v<M>, "Bind takes a method");
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large");
        std::memcpy(d.key_.data(), &method, sizeof method);
        d.target_ = const_cast<void*>(static_cast<const void*>(target));
        if constexpr (std::is_base_of_v<Object, T>) d.life_ = target->LifeToken(), d.watched_ = true;
        // The method lives in the key and the target beside it, so a call reads the delegate
        // itself and nothing on the heap.
        d.thunk_ = &CallMethod<T, M>;
        return d;
    }

    // The same with the method known at compile time (Bind<&T::Method>(target)): equal to the form
    // above, and a call reaches the method's body through one indirect call instead of two.
    template <auto Method, class T> static Delegate Bind(T* target) {
        Delegate d = Bind(target, Method);
        if (d.thunk_) d.thunk_ = &CallConstantMethod<T, Method>;
        return d;
    }

    // A copy with an identity of its own: equal only to its own copies, so that whoever holds it
    // takes out exactly the entry it put into a chain, even where someone else added the same
    // callback too.
    Delegate Distinct() const {
        Delegate d = *this;
        if (d.thunk_) d.identity_ = detail::NextLambdaIdentity();
        return d;
    }

    explicit operator bool() const { return thunk_ != nullptr; }

    // Calls the target; a destroyed target is skipped (and yields R's default value).
    R operator()(Args... args) const {
        if (!thunk_ || (watched_ && life_.expired())) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return thunk_(*this, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (!a.thunk_ || !b.thunk_) return !a.thunk_ && !b.thunk_;
        if (a.identity_ || b.identity_) return a.identity_ == b.identity_;
        return a.target_ == b.target_ && a.key_ == b.key_;
    }

private:
    using Key = std::array<unsigned char, 16>;
    using Thunk = R (*)(const Delegate&, Args...);

    static R CallFunction(const Delegate& d, Args... args) {
        R (*function)(Args...);
        std::memcpy(&function, d.key_.data(), sizeof function);
        return function(std::forward<Args>(args)...);
    }
    static R CallCallable(const Delegate& d, Args... args) {
        return d.callable_(std::forward<Args>(args)...);
    }
    template <class T, class M> static R CallMethod(const Delegate& d, Args... args) {
        M method;
        std::memcpy(&method, d.key_.data(), sizeof method);
        return (static_cast<T*>(d.target_)->*method)(std::forward<Args>(args)...);
    }

    template <class T, auto Method> static R CallConstantMethod(const Delegate& d, Args... args) {
        return (static_cast<T*>(d.target_)->*Method)(std::forward<Args>(args)...);
    }

    Thunk thunk_ = nullptr;
    void* target_ = nullptr;
    // The method's or the free function's bytes: with the target, the identity of a bound method.
    Key key_{};
    // Non-zero for a lambda or a distinct copy: its identity, kept by its copies only.
    std::uint64_t identity_ = 0;
    bool watched_ = false;
    std::weak_ptr<const void> life_;
    // Lambdas and other callables only.
    std::function<R(Args...)> callable_;
};

// An immutable, ordered chain of delegates. Combine and Remove build new chains; a chain that is
// being invoked is never changed underneath its caller.
template <class Signature> class MulticastDelegate;

template <class... Args> class MulticastDelegate<void(Args...)> {
public:
    using Entry = Delegate<void(Args...)>;

    MulticastDelegate() = default;
    MulticastDelegate(Entry single) {
        if (single) entries_ = std::make_shared<const std::vector<Entry>>(1, std::move(single));
    }

    MulticastDelegate Combine(const Entry& entry) const {
        auto next = std::make_shared<std::vector<Entry>>(entries_ ? *entries_ : std::vector<Entry>{});
        next->push_back(entry);
        return MulticastDelegate(std::move(next));
    }

    // Removes the last occurrence of an equal delegate; an absent one leaves the chain as it is.
    MulticastDelegate Remove(const Entry& entry) const {
        if (!entries_) return *this;
        for (auto i = entries_->size(); i-- > 0;) {
            if ((*entries_)[i] == entry) {
                auto next = std::make_shared<std::vector<Entry>>(*entries_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                return MulticastDelegate(std::move(next));
            }
        }
        return *this;
    }

    bool Empty() const { return !entries_ || entries_->empty(); }
    std::size_t Size() const { return entries_ ? entries_->size() : 0; }
    bool Contains(const Entry& entry) const {
        if (!entries_) return false;
        for (const auto& e : *entries_)
            if (e == entry) return true;
        return false;
    }

    // The entries themselves, for a caller that keeps this chain's storage alive while it walks
    // them and so can spare the snapshot that the call operator takes.
    std::span<const Entry> Entries() const {
        if (!entries_) return {};
        return {entries_->data(), entries_->size()};
    }

    // Calls every delegate in order over the chain as it was when the call began.
    void operator()(Args... args) const {
        const auto snapshot = entries_;
        if (!snapshot) return;
        for (const auto& entry : *snapshot)
            entry(args...);
    }

private:
    explicit MulticastDelegate(std::shared_ptr<const std::vector<Entry>> entries)
        : entries_(std::move(entries)) {}
    std::shared_ptr<const std::vector<Entry>> entries_;
};

} // namespace Engine
