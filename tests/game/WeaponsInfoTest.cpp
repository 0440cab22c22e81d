/*
 * Checks the weapon catalogue: the shipped data itself, the lookups by asset, index and best
 * property, and the loading of damaged entries. Lookup tests build weapons in memory, while
 * loading tests write small JSON files to a temporary folder, make it the content root and read
 * the warnings from a log capture. The rule behind the loading tests is that an entry's index is
 * its weapon number, so a bad entry leaves a null in its place and the others do not move up.
 */
#include "game/WeaponsInfo.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {
// The caller owns the weapon. A WeaponsInfo filled from these holds plain pointers, so the
// returned owners have to outlive its use.
std::unique_ptr<Weapon> MakeWeapon(float damage, int ammo, int magazine, float inaccuracy) {
    auto w = std::make_unique<Weapon>();
    w->damage = damage;
    w->ammo = ammo;
    w->magazineSize = magazine;
    w->inaccuracy = inaccuracy;
    return w;
}
} // namespace

TEST(WeaponsInfo, TheShippedCatalogueIsASensibleProgression) {
    Engine::Resources::SetContentRoot(TestSupport::ContentDir());
    WeaponsInfo* info = WeaponsInfo::Load();
    ASSERT_NE(info, nullptr);
    // Stops the test here if the list is short, because index 0 is read straight after.
    ASSERT_GE(info->weapons.size(), 6u);
    EXPECT_EQ(info->weapons[0]->price, 0);
    for (std::size_t i = 0; i < info->weapons.size(); ++i) {
        Weapon* w = info->weapons[i];
        ASSERT_NE(w, nullptr) << i;
        EXPECT_FALSE(w->Name().empty());
        EXPECT_NE(w->weaponImage.Get(), nullptr) << w->Name();
        EXPECT_GT(w->damage, 0) << w->Name();
        EXPECT_GT(w->magazineSize, 0) << w->Name();
        EXPECT_GE(w->ammo, w->magazineSize) << w->Name();
        if (i > 0) {
            // Strictly dearer than the one before, so equal prices fail too.
            EXPECT_GT(w->price, info->weapons[i - 1]->price) << w->Name();
        }
        // IndexOf returns the first match, so this also proves that no weapon is listed twice.
        EXPECT_EQ(info->IndexOf(w), static_cast<int>(i));
    }
    EXPECT_EQ(info->weapons[0]->Name(), "Pistol");
    EXPECT_EQ(info->weapons[0]->weaponName, "PISTOL");
}

// All three weapons have the same numbers, so only identity can tell them apart. The first is
// listed at 0 and 2 and must be found at 0; the third is in no slot and gives -1 despite its equal
// values.
TEST(WeaponsInfo, IndexOfFindsTheFirstOccurrenceOfTheSameAsset) {
    auto a = MakeWeapon(1, 1, 1, 1), b = MakeWeapon(1, 1, 1, 1), absent = MakeWeapon(1, 1, 1, 1);
    WeaponsInfo info;
    info.weapons = {a.get(), b.get(), a.get()};
    EXPECT_EQ(info.IndexOf(a.get()), 0);
    EXPECT_EQ(info.IndexOf(b.get()), 1);
    EXPECT_EQ(info.IndexOf(absent.get()), -1);
    EXPECT_EQ(info.IndexOf(nullptr), -1);
    EXPECT_EQ(info.At(2), a.get());
    EXPECT_EQ(info.At(3), nullptr);
    EXPECT_EQ(info.At(-1), nullptr);
}

// The last two weapons tie on every property, and the one at index 1 must win. For accuracy the
// lowest inaccuracy is best, so 0.1 beats 0.2.
TEST(WeaponsInfo, BestOfPropertiesPreferTheEarliestOnATie) {
    auto w0 = MakeWeapon(10, 50, 5, 0.2f), w1 = MakeWeapon(30, 90, 8, 0.1f), w2 = MakeWeapon(30, 90, 8, 0.1f);
    WeaponsInfo info;
    // An empty catalogue has no best weapon and gives null.
    EXPECT_EQ(info.BestDamageWeapon(), nullptr);
    info.weapons = {w0.get(), w1.get(), w2.get()};
    EXPECT_EQ(info.BestDamageWeapon(), w1.get());
    EXPECT_EQ(info.BestAmmoWeapon(), w1.get());
    EXPECT_EQ(info.BestMagazineWeapon(), w1.get());
    EXPECT_EQ(info.BestAccuracyWeapon(), w1.get());
}

TEST(WeaponsInfo, DamagedEntriesKeepTheNumbersOfTheOthers) {
    TestSupport::TempDir content;
    std::filesystem::create_directories(content.File("W"));
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // anything is loaded.
    std::ofstream(content.File("W/Good.json")) << R"({"type": "Weapon", "price": "cheap", "damage": 7.9})";
    std::ofstream(content.File("W/List.json"))
        << R"({"type": "WeaponsInfo", "weapons": ["W/Missing", "W/Good"]})";
    // Has to exist before the load, or the warnings checked below would not be captured.
    Engine::ScopedLogCapture log;
    Engine::Resources::SetContentRoot(content.Path());
    WeaponsInfo* info = Engine::Resources::Load<WeaponsInfo>("W/List");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->weapons.size(), 2u);
    // The missing weapon keeps slot 0 as a null, and the good one stays number 1. In that one,
    // only the unusable price falls back to its default; the damage of 7.9 is still read.
    EXPECT_EQ(info->weapons[0], nullptr);
    ASSERT_NE(info->weapons[1], nullptr);
    EXPECT_EQ(info->weapons[1]->price, 0);
    EXPECT_FLOAT_EQ(info->weapons[1]->damage, 7.9f);
    EXPECT_EQ(info->weapons[1]->weaponName, "New Weapon");
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning,
                              "Weapon W/Good: field 'price' has an unusable value; the default is kept"));
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning,
                              "WeaponsInfo W/List: weapon \"W/Missing\" could not be loaded"));
}

TEST(WeaponsInfo, ADeeplyNestedEntryIsReportedBrieflyAndTheRestLoads) {
    TestSupport::TempDir content;
    std::filesystem::create_directories(content.File("W"));
    // Both numbers are valid JSON but do not fit an int: 2147483648 is one more than the largest
    // 32-bit value. Each field must fall back to 0 instead of being converted.
    std::ofstream(content.File("W/Good.json")) << R"({"type": "Weapon", "price": 1e308, "ammo": 2147483648})";
    std::ofstream(content.File("W/List.json"))
        << R"({"type": "WeaponsInfo", "weapons": [)" << std::string(100000, '[') << std::string(100000, ']')
        << R"(, "W/Good"]})";
    Engine::ScopedLogCapture log;
    Engine::Resources::SetContentRoot(content.Path());
    WeaponsInfo* info = Engine::Resources::Load<WeaponsInfo>("W/List");
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->weapons.size(), 2u);
    EXPECT_EQ(info->weapons[0], nullptr);
    ASSERT_NE(info->weapons[1], nullptr);
    EXPECT_EQ(info->weapons[1]->price, 0);
    EXPECT_EQ(info->weapons[1]->ammo, 0);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning,
                              "WeaponsInfo W/List: weapon a list of 1 items could not be loaded"));
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning,
                              "Weapon W/Good: field 'ammo' has an unusable value; the default is kept"));
}

// Price and round counts refuse values below zero, while damage is taken as it stands.
TEST(Weapon, NegativePricesAndRoundCountsKeepTheirDefaultsWithAWarning) {
    Engine::ScopedLogCapture log;
    const auto weapon = Weapon::FromJson(
        nlohmann::json::parse(
            R"({"price": -500, "ammo": -10, "magazineSize": -3, "damage": -2.5, "inaccuracy": 0.1})"),
        "W/Odd");
    EXPECT_EQ(weapon->price, 0) << "buying must never pay the player";
    EXPECT_EQ(weapon->ammo, 0);
    EXPECT_EQ(weapon->magazineSize, 0);
    EXPECT_FLOAT_EQ(weapon->damage, -2.5f) << "the toolkit ignores damage that is not positive";
    for (const char* field : {"price", "ammo", "magazineSize"})
        EXPECT_TRUE(
            log->Contains(Engine::LogLevel::Warning, std::string("Weapon W/Odd: field '") + field +
                                                         "' has an unusable value; the default is kept"))
            << field;
    // One warning for each of the three refused fields and none for the damage.
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 3u);
}
