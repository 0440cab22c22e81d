#pragma once
// A shared library opened when it is first needed instead of at start, so that a run that never
// draws, plays a sound, shows a notification or talks HTTP does not pay the dynamic loader for
// those libraries and everything they pull in (most of a headless start).
//
// Each user lists the functions it calls and reaches them through a table filled from here; the
// build still compiles against the library's headers, so the table's types are the library's own.
#include <string>
#include <vector>

namespace Engine {

class SharedLibrary {
public:
    // Opens the first of `names` (file names the dynamic loader looks up, most specific first)
    // that loads; when none does, IsOpen() is false and Error() says why.
    explicit SharedLibrary(const std::vector<std::string>& names);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Error() const { return error_; }
    // The address of `symbol` in the library or the libraries it loaded; nullptr when missing (and
    // Error() names it).
    void* Find(const char* symbol);
    // `Find` as a pointer of the declared function's type: Find(f, "name").
    template <class F> bool Find(F& function, const char* symbol) {
        function = reinterpret_cast<F>(Find(symbol));
        return function != nullptr;
    }

private:
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace Engine
