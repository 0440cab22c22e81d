#pragma once
// Single-assignment results whose callbacks always run on the main thread.
//
// A future is completed once, with a value or an error, either by a function run on the thread
// pool (Process) or by hand (Assign, Fail). Futures are shared objects: create them with
// std::make_shared, because queued work and callbacks keep them alive until they have run.
#include "engine/core/Delegate.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/ThreadPool.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Orsel {

// Misuse of an object in its current state (completing a future twice, reading a value that is
// not there). The object is left unchanged.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

enum class FutureState { Pending = 0, Processing = 1, Success = 2, Error = 3 };

template <class T> class IFuture;

// Compared by target and method, so registering the same callback twice keeps one.
template <class T> using FutureCallback = Engine::Delegate<void(IFuture<T>&)>;

template <class T> class IFuture {
public:
    virtual ~IFuture() = default;
    virtual FutureState state() const = 0;
    virtual const T& value() const = 0;
    virtual std::exception_ptr error() const = 0;
    virtual IFuture& OnSuccess(const FutureCallback<T>& callback) = 0;
    virtual IFuture& OnError(const FutureCallback<T>& callback) = 0;
    virtual IFuture& OnComplete(const FutureCallback<T>& callback) = 0;
};

namespace FutureTexts {
inline constexpr const char* ValueNotAvailable = "value is not available unless state is Success.";
inline constexpr const char* ErrorNotAvailable = "error is not available unless state is Error.";
inline constexpr const char* CannotProcess = "Cannot process a future that isn't in the Pending state.";
inline constexpr const char* CannotAssign =
    "Cannot assign a value to a future that isn't in the Pending state.";
inline constexpr const char* CannotFail = "Cannot fail future that isn't in the Pending state.";
inline constexpr const char* NotShared =
    "A future must be owned by a std::shared_ptr to complete or call back across threads.";
inline constexpr const char* NoError = "A future cannot fail without an error.";
} // namespace FutureTexts

template <class T> class Future final : public IFuture<T>, public std::enable_shared_from_this<Future<T>> {
    static_assert(!std::is_void_v<T> && std::is_default_constructible_v<T>,
                  "a future holds a value that is reset to its default on failure");

public:
    Future() = default;
    Future(const Future&) = delete;
    Future& operator=(const Future&) = delete;

    static std::shared_ptr<Future> Create() { return std::make_shared<Future>(); }

    FutureState state() const override { return _state.load(); }

    const T& value() const override {
        if (_state.load() != FutureState::Success)
            throw InvalidOperationError(FutureTexts::ValueNotAvailable);
        return _value;
    }

    std::exception_ptr error() const override {
        if (_state.load() != FutureState::Error) throw InvalidOperationError(FutureTexts::ErrorNotAvailable);
        return _error;
    }

    Future& OnSuccess(const FutureCallback<T>& callback) override {
        if (HandedToMainThread(&Future::OnSuccess, callback)) return *this;
        const FutureState s = _state.load();
        if (s == FutureState::Success)
            callback(*this);
        else if (s != FutureState::Error)
            AddUnique(_successCallbacks, callback);
        return *this;
    }

    Future& OnError(const FutureCallback<T>& callback) override {
        if (HandedToMainThread(&Future::OnError, callback)) return *this;
        const FutureState s = _state.load();
        if (s == FutureState::Error)
            callback(*this);
        else if (s != FutureState::Success)
            AddUnique(_errorCallbacks, callback);
        return *this;
    }

    Future& OnComplete(const FutureCallback<T>& callback) override {
        if (HandedToMainThread(&Future::OnComplete, callback)) return *this;
        const FutureState s = _state.load();
        if (s == FutureState::Success || s == FutureState::Error) {
            callback(*this);
        } else {
            AddUnique(_successCallbacks, callback);
            AddUnique(_errorCallbacks, callback);
        }
        return *this;
    }

    // Runs `func` on the thread pool; its result or its exception completes the future there.
    Future& Process(std::function<T()> func) {
        if (_state.load() != FutureState::Pending) throw InvalidOperationError(FutureTexts::CannotProcess);
        auto self = KeepAlive();
        Claim(FutureTexts::CannotProcess);
        _state.store(FutureState::Processing);
        try {
            ThreadPool::Post([self, func = std::move(func)] {
                std::optional<T> result;
                std::exception_ptr failure;
                try {
                    result.emplace(func());
                } catch (...) {
                    failure = std::current_exception();
                }
                // Outside the try: a failure while completing must not turn a success into an error.
                if (failure)
                    self->FailImpl(failure);
                else
                    self->AssignImpl(std::move(*result));
            });
        } catch (...) {
            _state.store(FutureState::Pending);
            _claimed.store(false);
            throw;
        }
        return *this;
    }

    void Assign(T value) {
        if (!Dispatcher::isMainThread() && _state.load() == FutureState::Pending) KeepAlive();
        Claim(FutureTexts::CannotAssign);
        AssignImpl(std::move(value));
    }

    void Fail(std::exception_ptr error) {
        if (!error) throw std::invalid_argument(FutureTexts::NoError);
        if (!Dispatcher::isMainThread() && _state.load() == FutureState::Pending) KeepAlive();
        Claim(FutureTexts::CannotFail);
        FailImpl(std::move(error));
    }

private:
    // Value or error first, then the state (a full barrier), so that whoever sees the final state
    // sees what goes with it.
    void AssignImpl(T value) {
        _value = std::move(value);
        _error = nullptr;
        _state.store(FutureState::Success);
        HandOver(&Future::FlushSuccessCallbacks);
    }

    void FailImpl(std::exception_ptr error) {
        _error = std::move(error);
        _value = T{};
        _state.store(FutureState::Error);
        HandOver(&Future::FlushErrorCallbacks);
    }

    // A callback that throws stops the flush and keeps both lists; the engine logs the exception
    // when it leaves the dispatcher's drain.
    void FlushSuccessCallbacks() { Flush(_successCallbacks); }
    void FlushErrorCallbacks() { Flush(_errorCallbacks); }

    void Flush(std::vector<FutureCallback<T>>& callbacks) {
        for (std::size_t i = 0; i < callbacks.size(); ++i)
            callbacks[i](*this);
        _successCallbacks.clear();
        _errorCallbacks.clear();
    }

    // The one transition out of Pending. The state alone cannot decide it: two threads could both
    // see Pending and complete the future twice.
    void Claim(const char* failure) {
        bool expected = false;
        if (!_claimed.compare_exchange_strong(expected, true)) throw InvalidOperationError(failure);
    }

    std::shared_ptr<Future> KeepAlive() {
        auto self = this->weak_from_this().lock();
        if (!self) throw InvalidOperationError(FutureTexts::NotShared);
        return self;
    }

    void HandOver(void (Future::*flush)()) {
        if (Dispatcher::isMainThread()) {
            (this->*flush)();
            return;
        }
        Dispatcher::InvokeAsync([self = KeepAlive(), flush] { (self.get()->*flush)(); });
    }

    // The callback lists belong to the main thread. A registration from any other thread is
    // replayed there, where it sees the state of that moment: a completed future calls back at
    // once, an incomplete one keeps the callback for its flush.
    bool HandedToMainThread(Future& (Future::*registration)(const FutureCallback<T>&),
                            const FutureCallback<T>& callback) {
        if (Dispatcher::isMainThread()) return false;
        Dispatcher::InvokeAsync(
            [self = KeepAlive(), registration, callback] { (self.get()->*registration)(callback); });
        return true;
    }

    static void AddUnique(std::vector<FutureCallback<T>>& callbacks, const FutureCallback<T>& callback) {
        for (const auto& existing : callbacks)
            if (existing == callback) return;
        callbacks.push_back(callback);
    }

    std::atomic<FutureState> _state{FutureState::Pending};
    std::atomic<bool> _claimed{false};
    T _value{};
    std::exception_ptr _error;
    std::vector<FutureCallback<T>> _successCallbacks;
    std::vector<FutureCallback<T>> _errorCallbacks;
};

} // namespace Orsel
