/*
 * Reads and writes the player's profile through SaveVault. The getters go through ReadInt or
 * ReadFloat, which fall back to the default each accessor passes, while the setters store at once
 * but do not flush. Booleans are stored as 1 or 0 and read as true only for exactly 1. OnCreate
 * claims the static reference that Instance() hands out, and OnDestroy releases it.
 */
#include "game/Prefs.h"
#include "framework/core/SingletonComponent.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/SaveVault.h"

using Orsel::SaveVault;

Engine::Ref<Prefs> Prefs::instance;

namespace {
// A value of another type under a profile key (a hand-edited or damaged save file) must not stop
// the menu: the caller gets the default and the stored value stays as it is, so nothing is lost.
int ReadInt(const std::string& key, int fallback) {
    return SaveVault::TryGetInt(key, fallback).value_or(fallback);
}
float ReadFloat(const char* key, float fallback) {
    return SaveVault::TryGetFloat(key, fallback).value_or(fallback);
}
} // namespace

Prefs* Prefs::Instance() { return instance.Get(); }

void Prefs::OnCreate() {
    // Only the copy that wins the claim is kept across scene changes.
    if (Orsel::ClaimSingleton(instance, *this)) Engine::World::Get().DontDestroyOnLoad(gameObject());
}

void Prefs::OnDestroy() {
    // Another copy being destroyed must not clear the reference to the registered profile.
    if (instance.Get() == this) instance.Reset();
}

int Prefs::CurrentCash() const { return ReadInt(k_cash, 0); }
void Prefs::SetCurrentCash(int value) { SaveVault::SetInt(k_cash, value); }

int Prefs::SelectedWeapon() const { return ReadInt(k_selectedWeapon, 0); }
void Prefs::SetSelectedWeapon(int value) { SaveVault::SetInt(k_selectedWeapon, value); }

bool Prefs::HasWeapon(int weaponNumber) const {
    // Weapon 0 is owned by default, so a fresh profile has something to equip; weapon 2 reads the
    // key HasWeaponNumber2 and defaults to 0, not owned.
    return ReadInt(HasWeaponKey(weaponNumber), weaponNumber == 0 ? 1 : 0) == 1;
}
void Prefs::SetHasWeaponStatus(int weaponNumber, bool status) {
    SaveVault::SetInt(HasWeaponKey(weaponNumber), status ? 1 : 0);
}

float Prefs::AimSensitivity() const { return ReadFloat(k_aimSensitivity, defaultSensi); }
void Prefs::SetAimSensitivity(float value) { SaveVault::SetFloat(k_aimSensitivity, value); }

int Prefs::RateUsCounter() const { return ReadInt(k_RateUsCounter, 10); }
void Prefs::SetRateUsCounter(int value) { SaveVault::SetInt(k_RateUsCounter, value); }

bool Prefs::IsRateDone() const { return ReadInt(k_RateDone, 0) == 1; }
void Prefs::SetIsRateDone(bool value) { SaveVault::SetInt(k_RateDone, value ? 1 : 0); }

// The default is 1, so the game counts as the first until SetIsFirstGame(false) stores 0.
bool Prefs::IsFirstGame() const { return ReadInt(k_FirstGame, 1) == 1; }
void Prefs::SetIsFirstGame(bool value) { SaveVault::SetInt(k_FirstGame, value ? 1 : 0); }
