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
    Delegate(R (*function)(Args...)) : call_(function) {
        std::memcpy(key_.data(), &function, sizeof function);
    }

    // Any other callable (a lambda, captureless or not): a fresh identity.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                !std::is_same_v<std::decay_t<F>, R (*)(Args...)> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& callable) : call_(std::forward<F>(callable)) {
        const auto id = detail::NextLambdaIdentity();
        std::memcpy(key_.data(), &id, sizeof id);
        lambda_ = true;
    }

    // A method of an object.
    // Bound to no target it is an empty delegate (it does nothing and equals other empty ones).
    template <class T, class M> static Delegate Bind(T* target, M method) {
        Delegate d;
        if (!target || !method) return d;
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large");
        std::memcpy(d.key_.data(), &method, sizeof method);
        d.target_ = target;
        if constexpr (std::is_base_of_v<Object, T>) d.life_ = target->LifeToken(), d.watched_ = true;
        d.call_ = [target, method](Args... args) -> R {
            return (target->*method)(std::forward<Args>(args)...);
        };
        return d;
    }

    explicit operator bool() const { return static_cast<bool>(call_); }

    // Calls the target; a destroyed target is skipped (and yields R's default value).
    R operator()(Args... args) const {
        if (!call_ || (watched_ && life_.expired())) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return call_(std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (!a.call_ || !b.call_) return !a.call_ && !b.call_;
        if (a.lambda_ != b.lambda_) return false;
        return (a.lambda_ || a.target_ == b.target_) && a.key_ == b.key_;
    }

private:
    using Key = std::array<unsigned char, 16>;
    std::function<R(Args...)> call_;
    const void* target_ = nullptr;
    Key key_{};
    std::weak_ptr<const void> life_;
    bool watched_ = false;
    bool lambda_ = false;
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
