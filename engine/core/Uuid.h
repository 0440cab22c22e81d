#pragma once
// Random identifiers from the operating system's random source, never from the game's seeded
// generator: a seeded run must not give two players the same identity.
#include <string>

namespace Engine {

class Uuid {
public:
    // A version-4 UUID in its textual form: 32 lower-case hexadecimal digits in groups of
    // 8-4-4-4-12 separated by "-".
    static std::string NewRandom();
};

} // namespace Engine
