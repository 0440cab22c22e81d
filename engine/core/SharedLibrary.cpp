#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Engine {

SharedLibrary::SharedLibrary(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Kept once loaded: a library's code may still be running in another thread at exit.
        handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (handle_) return;
        const char* why = dlerror();
        if (!error_.empty()) error_ += "; ";
        error_ += why ? why : name + ": cannot be opened";
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

void* SharedLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    void* address = dlsym(handle_, symbol);
    if (!address) error_ = std::string("missing ") + symbol;
    return address;
}

} // namespace Engine
