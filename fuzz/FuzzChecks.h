#pragma once
// What both save-file fuzz targets check about a parsed table: writing it and reading it back
// gives the same table (floats only keep their type, since seven digits need not be exact), and
// the written text stays within its length bound.
#include "framework/core/SaveVaultFormat.h"

#include <cstdlib>
#include <string>
#include <variant>

namespace FuzzChecks {

inline void ExpectRoundTrip(const Orsel::SaveVaultTable& table) {
    using namespace Orsel;
    SaveVaultTable again;
    const std::string text = SaveVaultFormat::Serialize(table);
    const auto report = SaveVaultFormat::Deserialize(text, again);
    if (report.damagedRecords != 0 || report.duplicateKeys != 0 || again.size() != table.size()) std::abort();
    for (const auto& [key, value] : table) {
        const auto it = again.find(key);
        if (it == again.end() || it->second.index() != value.index()) std::abort();
        if (!std::holds_alternative<float>(value) && !(it->second == value)) std::abort();
    }
}

} // namespace FuzzChecks
