#pragma once
// The way from the framework to the host's Android activity. An Android host implements it over
// JNI (a static method of its activity class that takes the method's name and its arguments as
// strings and answers with a string) and installs it with Utilities::SetAndroidBridge; elsewhere
// none is installed and the calls are logged and do nothing.
#include <string>
#include <vector>

namespace Orsel {

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // Calls `method` with `args` on the current activity; the answer is the method's result as
    // text ("" for a method without one). Called on the main thread.
    virtual std::string Call(const std::string& method, const std::vector<std::string>& args) = 0;
};

} // namespace Orsel
