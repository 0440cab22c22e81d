#pragma once
// Raised by adapter operations that a network does not offer; the ad manager turns it into an
// error line and ends the request.
#include <stdexcept>
#include <string>

namespace Orsel {

class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& operation)
        : std::logic_error(operation + " is not implemented") {}
};

} // namespace Orsel
