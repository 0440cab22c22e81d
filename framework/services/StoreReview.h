#pragma once
// Opening the store page for a review, and the game's build number.
#include <string>

namespace Orsel {

class StoreReview {
public:
    StoreReview() = delete;
    // Hands the URL to the platform's opener unchanged (headless hosts log it).
    static void AskForReview(const std::string& reviewURL);
    // The Android version code. This engine has no bridge to the Android activity, so it comes
    // from the application setting "versionCode"; 0 when that is absent or not a number.
    static int GetBuildNumber();
};

} // namespace Orsel
