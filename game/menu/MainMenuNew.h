#pragma once
// The menu scene's controller: main panel, level canvas, weapon shop, settings, exit and message
// pop-ups, the cash label and the rewarded video for coins. A new one exists for every visit of
// the menu; two process-wide flags tell it which screen a level asked for on return.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdResult.h"

#include <string>
#include <vector>

class Weapon;
class WeaponsInfo;

class MainMenuNew : public Engine::Component {
public:
    static constexpr const char* InfoHeading = "INFO!";
    static constexpr const char* NeedMoreCash = "You need more cash";
    static constexpr const char* LockedHeading = "LOCKED!";
    static constexpr const char* LockedDescription = "Clear the previous Levels to unlock this Level";
    static constexpr const char* RewardHeading = "CONGRATULATIONS!";
    static constexpr const char* RewardDescription = "Your coins have been added successfully";
    static constexpr const char* PrefsDeleted = "Prefs Deleted";
    static constexpr const char* AdSkipped = "The ad was skipped before reaching the end.";
    static constexpr const char* AdFailed = "The ad failed to be shown.";
    static constexpr const char* AdRewarded = "The ad was successfully shown.";
    static constexpr const char* RewardingCoins = "ZQ: rewarding coins ";
    static constexpr const char* ExitPopupInState = "RatePopupIn";
    static constexpr const char* LastLevelKey = "LastLevel";
    // The desktop's Escape (a phone's back key): closes the topmost pop-up or screen, and on the
    // main panel asks whether to quit.
    static constexpr const char* BackKey = "escape";
    // The languages of the settings' switch, in the order it steps through them.
    static constexpr const char* Languages[] = {"base", "Spanish"};

    Engine::Ref<Engine::GameObject> menuCanvas;
    Engine::Ref<Engine::GameObject> levelCanvas;
    Engine::Ref<Engine::GameObject> weaponCanvas;
    Engine::Ref<Engine::GameObject> settingsPanel;
    Engine::Ref<Engine::Button> playScene;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::Button> quitButton; // may be unset
    Engine::Ref<Engine::Button> rateButton; // may be unset
    Engine::Ref<Engine::Text> cashtext;
    bool deletePrefs = false;
    Engine::Ref<Engine::GameObject> deleteButton;
    int tmpLvl = 1;
    Engine::Ref<Engine::GameObject> btnWatchRewardedAd;
    Engine::Ref<Engine::Text> weaponName;
    Engine::Ref<Engine::Image> displayImage;
    Engine::Ref<Engine::GameObject> weaponPrice;
    Engine::Ref<Engine::Button> buyButton;
    Engine::Ref<Engine::Button> equipBtn;
    Engine::Sprite* equipedImg = nullptr;
    Engine::Sprite* equipImg = nullptr;
    std::vector<Engine::Ref<Engine::Image>> buttonImages; // element i belongs to catalogue weapon i
    Engine::Ref<Engine::GameObject> exitPopup;
    Engine::Ref<Engine::GameObject> msgPopup;
    Engine::Ref<Engine::Text> msgHeading;
    Engine::Ref<Engine::Text> msgDescription;

    // Open the level canvas / the weapon shop at the next menu start.
    static bool isNextPressed;
    static bool isWeaponPressed;

    // --- operations the scene's controls call
    void WeaponBtn_OnClick(Weapon* weapon);
    void defaultWeapon();
    void BuyWeaponBtn_OnClick();
    void equipWeapon();
    void Game(int level);
    void startGame();
    void settingsBtn(bool value);
    void Rateus();
    void ShowRewardedAd();
    void Quit();
    void YesButton();
    void NoButton();
    void OKButton();
    void DeletePrefs();
    // Steps to the next language, keeps the choice and opens the menu again in it.
    void switchLanguage();
    void openLevelCanvas();
    void openWeaponCanvas();
    // Back from a sub-screen to the main panel.
    void backToMainPanel();
    // The back key: the rate dialog's LATER, the message's OK, the exit question's NO, the
    // settings' close, a sub-screen's back, and on the main panel the exit question.
    void Back();

    // --- internal steps, public for the scene's wiring and for tests
    void SelectWeapon(Weapon* weapon);
    bool BuyWeapon(Weapon* weapon);
    void showPopMsg(const std::string& heading, const std::string& description);
    void RewardCoins(int coins);
    // A rewarded video's result, for the menu that asked for it or, once that menu is gone, none.
    static void HandleRewardedAdResult(MainMenuNew* menu, Orsel::AdResult result);
    // Adds the coins to the profile, saturating at the largest cash value.
    static void PayCoins(int coins, const MainMenuNew* context);
    void HandleRewardedAdCallback(Orsel::AdResult result, const std::string& type, double amount);
    void hideMsg();

    WeaponsInfo* weaponsInfo() const { return weaponsInfo_; }
    Weapon* selectedWeapon() const { return selectedWeapon_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Routine _startGame();
    void ShowSubScreen(Engine::GameObject* screen);
    void AskForMenuInterstitial();

    int cash = 0;
    WeaponsInfo* weaponsInfo_ = nullptr;
    Weapon* selectedWeapon_ = nullptr;
    int lastCashShown_ = -1;
};
