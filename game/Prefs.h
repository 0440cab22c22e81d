#pragma once
// The player's profile: typed accessors over fixed keys of the save file. It keeps no state of its
// own, so what it reports is always what the save file holds.
#include "engine/core/Component.h"

#include <string>

class Prefs : public Engine::Component {
public:
    float defaultSensi = 0;

    static constexpr const char* k_RateUsCounter = "RateUsCounter";
    static constexpr const char* k_RateDone = "IsRateDone";
    static constexpr const char* k_FirstGame = "IsFirstGame";
    static constexpr const char* k_hasWeapon = "HasWeaponNumber";
    static constexpr const char* k_selectedWeapon = "SelectedWeapon";
    static constexpr const char* k_cash = "Cash";
    static constexpr const char* k_aimSensitivity = "AimSensitivity";

    // The registered profile; never searched for, never created.
    static Prefs* Instance();

    int CurrentCash() const;
    void SetCurrentCash(int value);
    int SelectedWeapon() const;
    void SetSelectedWeapon(int value);
    bool HasWeapon(int weaponNumber) const;
    void SetHasWeaponStatus(int weaponNumber, bool status);
    float AimSensitivity() const;
    void SetAimSensitivity(float value);
    int RateUsCounter() const;
    void SetRateUsCounter(int value);
    bool IsRateDone() const;
    void SetIsRateDone(bool value);
    bool IsFirstGame() const;
    void SetIsFirstGame(bool value);

    static std::string HasWeaponKey(int weaponNumber) { return k_hasWeapon + std::to_string(weaponNumber); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    static Engine::Ref<Prefs> instance;
};
