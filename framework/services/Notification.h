#pragma once
// One reminder of the notifications settings.
#include <cstdint>
#include <string>
#include <utility>

namespace Orsel {

struct Notification {
    Notification() = default;
    Notification(std::string id, std::string title, std::string text, std::int32_t hours)
        : ID(std::move(id)), Title(std::move(title)), Text(std::move(text)), Hours(hours) {}

    std::string ID;    // the name RescheduleNotification knows it by
    std::string Title; // empty: the application's product name
    std::string Text;
    std::int32_t Hours = 0; // from scheduling to delivery
};

} // namespace Orsel
