#pragma once
// The framework's singleton rule, and a generic base for components that should exist once.
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace Orsel {

// Readable name of a type for log lines.
template <class T> std::string TypeNameOf() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
}

// The managers' rule, applied in their creation step: a later duplicate destroys its own object
// (with all its components and children); the first instance stays registered. Returns whether
// `self` is the instance.
template <class T> bool ClaimSingleton(Engine::Ref<T>& instance, T& self, bool immediately = false) {
    if (instance && instance.Get() != &self) {
        auto& world = Engine::World::Get();
        if (immediately)
            world.DestroyImmediate(&self.gameObject());
        else
            world.Destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    return true;
}

template <class T> class SingletonComponent : public Engine::Component {
public:
    static T* Instance() {
        if (!instance && Engine::World::Current()) instance = Engine::World::Get().FindObjectOfType<T>();
        if (!instance)
            Engine::Log::Warning("[SingletonComponent] Returning null instance for component of type " +
                                 TypeNameOf<T>() + ".");
        return instance.Get();
    }
    static bool Exists() { return static_cast<bool>(instance); }

    bool SetInstance() {
        T* mine = GetComponent<T>();
        if (instance && instance.Get() != mine) {
            Engine::Log::Warning("[SingletonComponent] Instance already set for type " + TypeNameOf<T>(),
                                 this);
            return false;
        }
        instance = mine;
        return true;
    }

protected:
    void OnCreate() override { SetInstance(); }
    static inline Engine::Ref<T> instance;
};

} // namespace Orsel
