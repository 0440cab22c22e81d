// The plain save-file parser on arbitrary text.
#include "fuzz/FuzzChecks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Whatever Deserialize leaves in the table goes through the round-trip check, since its outcome is
// not consulted; empty input takes the same path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Orsel::SaveVaultTable table;
    Orsel::SaveVaultFormat::Deserialize(text, table);
    FuzzChecks::ExpectRoundTrip(table);
    return 0;
}
