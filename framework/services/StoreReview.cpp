/*
 * Passes review links to the platform and parses the build number from a text setting.
 */
#include "framework/services/StoreReview.h"

#include "engine/core/Application.h"

#include <charconv>

namespace Orsel {

void StoreReview::AskForReview(const std::string& reviewURL) { Engine::Application::OpenURL(reviewURL); }

int StoreReview::GetBuildNumber() {
    const std::string text = Engine::Application::Setting("versionCode");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The text must be a number to its very end: "42" gives 42, "42b" gives 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

} // namespace Orsel
