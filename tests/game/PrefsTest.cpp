/*
 * Checks that the Prefs component turns the player's profile into SaveVault entries and back. The
 * tests go through Prefs on one side and read or write the raw keys on the other, so they fix key
 * names and stored forms as well as values. Renaming a key here would lose what players have
 * saved.
 */
#include "game/Prefs.h"

#include "framework/core/SaveVault.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Orsel::SaveVault;

namespace {
class PrefsTest : public ::testing::Test {
protected:
    // The store is emptied before Prefs is created, so that it meets a player with nothing saved.
    void SetUp() override {
        SaveVault::ResetForTests();
        prefs = &fx.world().CreateObject("Profile").AddComponent<Prefs>();
    }
    TestSupport::WorldFixture fx;
    Prefs* prefs = nullptr;
};
} // namespace

TEST_F(PrefsTest, ANewPlayerHasNoCashAndOwnsOnlyWeaponZero) {
    EXPECT_EQ(Prefs::Instance(), prefs);
    EXPECT_EQ(prefs->CurrentCash(), 0);
    EXPECT_EQ(prefs->SelectedWeapon(), 0);
    EXPECT_TRUE(prefs->HasWeapon(0));
    EXPECT_FALSE(prefs->HasWeapon(1));
    EXPECT_FLOAT_EQ(prefs->AimSensitivity(), 0);
    EXPECT_EQ(prefs->RateUsCounter(), 10);
    EXPECT_FALSE(prefs->IsRateDone());
    EXPECT_TRUE(prefs->IsFirstGame());
    // The first reads wrote their defaults.
    EXPECT_EQ(SaveVault::GetInt("Cash"), 0);
    EXPECT_TRUE(SaveVault::HasKey("SelectedWeapon"));
    EXPECT_EQ(SaveVault::GetInt("HasWeaponNumber0"), 1);
    EXPECT_EQ(SaveVault::GetInt("IsFirstGame"), 1);
}

TEST_F(PrefsTest, WritesGoStraightToTheSaveFileStore) {
    prefs->SetCurrentCash(250);
    prefs->SetSelectedWeapon(3);
    prefs->SetHasWeaponStatus(3, true);
    prefs->SetIsRateDone(true);
    prefs->SetAimSensitivity(0.5f);
    EXPECT_EQ(SaveVault::GetInt("Cash"), 250);
    EXPECT_EQ(SaveVault::GetInt("SelectedWeapon"), 3);
    // Flags are stored as whole numbers, and each weapon has its own key ending in its index.
    EXPECT_EQ(SaveVault::GetInt("HasWeaponNumber3"), 1);
    EXPECT_EQ(SaveVault::GetInt("IsRateDone"), 1);
    EXPECT_FLOAT_EQ(SaveVault::GetFloat("AimSensitivity"), 0.5f);
}

// Weapon 0 is owned by default only while nothing is stored for it. Just a stored 1 means yes, so
// 2 and 5 read as no.
TEST_F(PrefsTest, OwnershipFollowsTheStoredValueOnceWritten) {
    prefs->SetHasWeaponStatus(0, false);
    EXPECT_FALSE(prefs->HasWeapon(0));
    SaveVault::SetInt("HasWeaponNumber2", 2);
    EXPECT_FALSE(prefs->HasWeapon(2));
    SaveVault::SetInt("IsFirstGame", 5);
    EXPECT_FALSE(prefs->IsFirstGame());
}

// Five reads give one warning, not five, and the default is not written over the unreadable value.
TEST_F(PrefsTest, AValueOfAnotherTypeReadsAsTheDefaultAndIsKeptWithOneWarning) {
    SaveVault::SetString("Cash", "lots");
    for (int frame = 0; frame < 5; ++frame) // the menu reads the cash every frame
        EXPECT_EQ(prefs->CurrentCash(), 0);
    EXPECT_EQ(SaveVault::GetString("Cash"), "lots");
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Warning),
              (std::vector<std::string>{"SaveVault: key 'Cash' holds a System.String, not a System.Int32"}));
}
