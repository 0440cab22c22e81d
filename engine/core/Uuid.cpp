/*
 * Builds a random UUID by drawing 16 bytes from the system, overwriting the version and variant
 * bits, and writing the bytes as hexadecimal text.
 */
#include "engine/core/Uuid.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <random>

#if defined(__linux__)
#include <sys/random.h>
#endif

namespace Engine {
namespace {

void FillFromSystem(std::array<std::uint8_t, 16>& bytes) {
#if defined(__linux__)
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // May deliver fewer bytes than asked or be interrupted by a signal, so the loop continues
        // from what is filled. Other errors leave it, and the device below then rewrites all 16
        // bytes.
        const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    if (filled == bytes.size()) return;
#endif
    // Elsewhere (or without getrandom) the library's device, which reads the system's source.
    std::random_device device;
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(device());
}

} // namespace

std::string Uuid::NewRandom() {
    std::array<std::uint8_t, 16> bytes{};
    FillFromSystem(bytes);
    // Keeps the low four bits: 0xff becomes 0x4f.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Four hyphens and 32 digits make the 36 characters reserved above.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

} // namespace Engine
