#include "game/menu/MainMenuNew.h"

#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Saturating.h"
#include "engine/ui/Animator.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/services/LocalizationManager.h"
#include "framework/services/RateManager.h"
#include "game/Prefs.h"
#include "game/SavePoint.h"
#include "game/SceneNames.h"
#include "game/WeaponsInfo.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"
#include "game/menu/LevelButton.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MenuPopup.h"

bool MainMenuNew::isNextPressed = false;
bool MainMenuNew::isWeaponPressed = false;

namespace {
const Engine::Color kWhite{1, 1, 1, 1};
const Engine::Color kRed{1, 0, 0, 1};

// The first menu of a run follows the logo straight away; an advertisement there would greet the
// player before the game has shown anything. Every later visit (a return from a level) may ask.
bool menuOpenedBefore = false;
// A menu opened again for a new language is the same visit: it asks for no advertisement.
bool reopenedForLanguage = false;

void MenuInterstitialResult(Orsel::AdResult result) {
    if (result != Orsel::AdResult::Skipped && result != Orsel::AdResult::Rewarded)
        MusicController::Mute(true);
}

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
template <class C> void Show(const Engine::Ref<C>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

MenuPopup* PopupOf(const Engine::Ref<Engine::GameObject>& object) {
    return object ? object->GetComponent<MenuPopup>() : nullptr;
}
// A pop-up panel opens and closes with its animation; a plain object just appears and goes.
void Open(const Engine::Ref<Engine::GameObject>& object) {
    if (MenuPopup* popup = PopupOf(object))
        popup->Open();
    else
        Show(object, true);
}
// Up and closable by the back key: shown or on its way in, and not one that must be answered.
bool BackClosable(const Engine::GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    const MenuPopup* popup = object->GetComponent<MenuPopup>();
    if (!popup) return true;
    const auto state = popup->state();
    return popup->CanAndroidBackClose() &&
           (state == Orsel::Popup::State::Shown || state == Orsel::Popup::State::Showing);
}
void Close(const Engine::Ref<Engine::GameObject>& object, bool cancelled) {
    if (MenuPopup* popup = PopupOf(object))
        popup->Hide(cancelled);
    else
        Show(object, false);
}
} // namespace

void MainMenuNew::OnStart() {
    if (auto* music = MusicController::Music.Get()) {
        music->BG_menu();
        music->fullVolume();
    }
    weaponsInfo_ = WeaponsInfo::Load();
    if (!weaponsInfo_)
        Engine::Log::Error("MainMenuNew: the weapon catalogue is missing; the shop stays empty", this);
    Show(playScene, false);
    Show(settingsPanel, false);
    for (const auto* panel : {&exitPopup, &msgPopup})
        if (MenuPopup* popup = PopupOf(*panel)) popup->Initialize();
    cash = Prefs::Instance() ? Prefs::Instance()->CurrentCash() : 0;
    Engine::World::Get().SetTimeScale(1);
    if (isNextPressed) openLevelCanvas();
    if (isWeaponPressed) {
        openWeaponCanvas();
        // As the main panel's shop button does: a shop opened for a level shows the equipped
        // weapon, not an empty display with both the buy and the equip control up.
        defaultWeapon();
    }
    AskForMenuInterstitial();
}

void MainMenuNew::AskForMenuInterstitial() {
    const bool ask = menuOpenedBefore && !reopenedForLanguage;
    menuOpenedBefore = true;
    reopenedForLanguage = false;
    if (!ask) return;
    Orsel::AdvertisementManager::ShowInterstitial(0, Orsel::InterstitialCallback(&MenuInterstitialResult),
                                                  Orsel::InterstitialKind::OnMainMenu);
}

void MainMenuNew::OnUpdate() {
    Prefs* prefs = Prefs::Instance();
    if (deletePrefs) {
        if (prefs) prefs->SetCurrentCash(tmpLvl);
        Engine::KeyValueStore::SetInt(LevelButton::CompleteKeyOf(tmpLvl), 0);
        Show(deleteButton, true);
    } else {
        Show(deleteButton, false);
    }
    if (Engine::Input::GetKeyDown(BackKey)) Back();
    cash = prefs ? prefs->CurrentCash() : 0;
    if (cashtext && cash != lastCashShown_) {
        cashtext->text = std::to_string(cash);
        lastCashShown_ = cash;
    }
}

void MainMenuNew::ShowSubScreen(Engine::GameObject* screen) {
    if (screen) screen->SetActive(true);
    // The settings panel belongs to the main panel: a screen that replaces the main panel closes it.
    Show(settingsPanel, false);
    Show(menuCanvas, false);
    Show(backButton, true);
    Show(quitButton, false);
    Show(rateButton, false);
}

void MainMenuNew::openLevelCanvas() {
    ShowSubScreen(levelCanvas.Get());
    isNextPressed = false;
    Orsel::RateManager::TryToShowRate(nullptr);
}

void MainMenuNew::openWeaponCanvas() {
    ShowSubScreen(weaponCanvas.Get());
    isWeaponPressed = false;
}

void MainMenuNew::backToMainPanel() {
    SoundController::PlayClick();
    Show(levelCanvas, false);
    Show(weaponCanvas, false);
    Show(playScene, false);
    Show(menuCanvas, true);
    Show(backButton, false);
    Show(quitButton, true);
    Show(rateButton, true);
}

void MainMenuNew::Back() {
    // The rate dialog lies over everything else of the menu; closing it as LATER does keeps the
    // prompt's own bookkeeping (its callback, its next trigger).
    Engine::GameObject* rate = Engine::World::Get().FindObject(kRateDialogTemplate);
    if (BackClosable(rate)) {
        if (auto* later = rate->Find("Window/Later"))
            if (auto* button = later->GetComponent<Engine::Button>(); button && button->Press()) return;
    }
    if (BackClosable(msgPopup.Get())) return OKButton();
    if (BackClosable(exitPopup.Get())) return NoButton();
    if (settingsPanel && settingsPanel->ActiveInHierarchy()) return settingsBtn(false);
    const bool onSubScreen = (levelCanvas && levelCanvas->ActiveInHierarchy()) ||
                             (weaponCanvas && weaponCanvas->ActiveInHierarchy());
    if (onSubScreen) return backToMainPanel();
    // A pop-up on its way out still covers the main panel for a moment: the key waits for it.
    if (exitPopup && exitPopup->ActiveInHierarchy()) return;
    if (msgPopup && msgPopup->ActiveInHierarchy()) return;
    Quit();
}

// --- weapon shop

void MainMenuNew::WeaponBtn_OnClick(Weapon* weapon) {
    SoundController::PlayClick();
    SelectWeapon(weapon);
}

void MainMenuNew::defaultWeapon() {
    if (!weaponsInfo_ || !Prefs::Instance()) {
        SelectWeapon(nullptr);
        return;
    }
    Weapon* equipped = weaponsInfo_->At(Prefs::Instance()->SelectedWeapon());
    // A stored number outside the catalogue (an older, longer catalogue) shows the free weapon.
    if (!equipped) equipped = weaponsInfo_->At(0);
    selectedWeapon_ = equipped;
    WeaponBtn_OnClick(equipped);
}

void MainMenuNew::SelectWeapon(Weapon* weapon) {
    for (auto& image : buttonImages)
        if (image) image->color = kWhite;
    if (!weapon || !weaponsInfo_) {
        // No weapon to show (no catalogue, or its entry did not load): nothing to buy or equip,
        // and no picture or name of another weapon left on display.
        selectedWeapon_ = nullptr;
        Show(buyButton, false);
        Show(weaponPrice, false);
        Show(equipBtn, false);
        if (displayImage) displayImage->gameObject().SetActive(false);
        if (weaponName) weaponName->text.clear();
        return;
    }
    selectedWeapon_ = weapon;
    if (displayImage) {
        displayImage->sprite = weapon->weaponImage.Get();
        displayImage->gameObject().SetActive(true);
    }
    // Weapon names are keyed by their English text, as the other texts set at run time.
    if (weaponName)
        weaponName->text =
            Orsel::LocalizationManager::GetLocalizedValueOr(weapon->weaponName, weapon->weaponName);
    const int i = weaponsInfo_->IndexOf(weapon);
    if (i >= 0 && static_cast<std::size_t>(i) < buttonImages.size() &&
        buttonImages[static_cast<std::size_t>(i)])
        buttonImages[static_cast<std::size_t>(i)]->color = kRed;
    // A weapon from outside the catalogue has no number to own, buy or equip by.
    if (i < 0) return;
    Prefs* prefs = Prefs::Instance();
    if (prefs && prefs->HasWeapon(i)) {
        Show(buyButton, false);
        Show(weaponPrice, false);
        Show(equipBtn, true);
        if (equipBtn)
            if (auto* image = equipBtn->GetComponent<Engine::Image>())
                image->sprite = i == prefs->SelectedWeapon() ? equipedImg : equipImg;
    } else {
        if (weaponPrice)
            if (auto* text = weaponPrice->GetComponentInChildren<Engine::Text>(true))
                text->text = std::to_string(weapon->price);
        Show(buyButton, true);
        Show(weaponPrice, true);
        Show(equipBtn, false);
    }
}

void MainMenuNew::BuyWeaponBtn_OnClick() {
    SoundController::PlayClick();
    Prefs* prefs = Prefs::Instance();
    if (!prefs || !weaponsInfo_ || !selectedWeapon_) return;
    if (prefs->HasWeapon(weaponsInfo_->IndexOf(selectedWeapon_))) return;
    if (!BuyWeapon(selectedWeapon_)) {
        showPopMsg(InfoHeading, NeedMoreCash);
        return;
    }
    SavePoint::Reached(SavePoint::WeaponBought);
    Show(buyButton, false);
    Show(weaponPrice, false);
    Show(equipBtn, true);
    if (equipBtn)
        if (auto* image = equipBtn->GetComponent<Engine::Image>()) image->sprite = equipImg;
}

bool MainMenuNew::BuyWeapon(Weapon* weapon) {
    Prefs* prefs = Prefs::Instance();
    if (!prefs || !weapon || !weaponsInfo_) return false;
    const int number = weaponsInfo_->IndexOf(weapon);
    if (number < 0) return false;
    const int current = prefs->CurrentCash();
    if (current < weapon->price) return false;
    prefs->SetHasWeaponStatus(number, true);
    prefs->SetCurrentCash(Engine::SaturatingSubtract(current, weapon->price));
    return true;
}

void MainMenuNew::equipWeapon() {
    Prefs* prefs = Prefs::Instance();
    if (!prefs || !weaponsInfo_ || !selectedWeapon_) return;
    const int number = weaponsInfo_->IndexOf(selectedWeapon_);
    if (number < 0) return;
    prefs->SetSelectedWeapon(number);
    if (equipBtn)
        if (auto* image = equipBtn->GetComponent<Engine::Image>()) image->sprite = equipedImg;
}

// --- levels

void MainMenuNew::Game(int level) {
    SoundController::PlayClick();
    if (!LevelButton::IsUnlocked(level)) {
        showPopMsg(LockedHeading, LockedDescription);
        return;
    }
    Engine::KeyValueStore::SetInt(LastLevelKey, level);
    LevelSelection::selectedLvlIdx = level;
    Show(playScene, true);
}

void MainMenuNew::startGame() {
    SoundController::PlayClick();
    Show(playScene, false);
    StartRoutine(_startGame());
}

Engine::Routine MainMenuNew::_startGame() {
    co_await Engine::WaitEndOfFrame{};
    Engine::World::Get().LoadScene(Engine::KeyValueStore::GetInt(LastLevelKey, 0) + 1);
}

// --- settings, rate, exit, messages

void MainMenuNew::settingsBtn(bool value) {
    SoundController::PlayClick();
    Show(settingsPanel, value);
}

void MainMenuNew::Rateus() { Orsel::RateManager::ButtonRateAction(nullptr); }

void MainMenuNew::Quit() {
    if (!exitPopup) return;
    Open(exitPopup);
    if (auto* animator = exitPopup->GetComponentInChildren<Engine::Animator>())
        animator->Play(ExitPopupInState);
}

void MainMenuNew::YesButton() { Engine::Application::Quit(0); }
void MainMenuNew::NoButton() { Close(exitPopup, true); }
void MainMenuNew::OKButton() { Close(msgPopup, false); }

void MainMenuNew::showPopMsg(const std::string& heading, const std::string& description) {
    // The messages are keyed by their English text; an untranslated one shows as written.
    using Orsel::LocalizationManager;
    if (msgHeading) msgHeading->text = LocalizationManager::GetLocalizedValueOr(heading, heading);
    if (msgDescription)
        msgDescription->text = LocalizationManager::GetLocalizedValueOr(description, description);
    Open(msgPopup);
}

void MainMenuNew::switchLanguage() {
    SoundController::PlayClick();
    const std::string current = Orsel::LocalizationManager::ChosenLanguage();
    std::size_t next = 0;
    for (std::size_t i = 0; i < std::size(Languages); ++i)
        if (current == Languages[i]) next = (i + 1) % std::size(Languages);
    Orsel::LocalizationManager::SwitchLanguage(Languages[next]);
    // Labels read the table when they start: a fresh menu shows every one of them in the new language.
    reopenedForLanguage = true;
    Engine::World::Get().LoadScene(kMenuSceneIndex);
}

void MainMenuNew::DeletePrefs() {
    SoundController::PlayClick();
    Engine::KeyValueStore::DeleteAll();
    Engine::Log::Info(PrefsDeleted, this);
}

// --- rewarded video

void MainMenuNew::ShowRewardedAd() {
    // The video may end after the player has left the menu (a level started under it, say). The
    // coins are earned all the same and the profile outlives the menu; only the menu's controls
    // are left alone once the menu is gone.
    const Engine::Ref<MainMenuNew> menu(this);
    Orsel::AdvertisementManager::ShowRewardedVideo(Orsel::RewardedAdCallback(
        Orsel::RewardedAdCallback::Entry([menu](Orsel::AdResult result, const std::string&, double) {
            HandleRewardedAdResult(menu.Get(), result);
        })));
}

void MainMenuNew::HandleRewardedAdCallback(Orsel::AdResult result, const std::string&, double) {
    HandleRewardedAdResult(this, result);
}

void MainMenuNew::HandleRewardedAdResult(MainMenuNew* menu, Orsel::AdResult result) {
    using Orsel::AdResult;
    switch (result) {
    case AdResult::Skipped:
        Engine::Log::Info(AdSkipped, menu);
        break;
    case AdResult::Failed:
        Engine::Log::Warning(AdFailed, menu);
        break;
    case AdResult::Rewarded: {
        Engine::Log::Info(AdRewarded, menu);
        const auto* ads = Orsel::AdvertisementManager::Instance();
        const int coins = ads ? ads->videoRewardAmount() : 0;
        if (menu)
            menu->RewardCoins(coins);
        else
            PayCoins(coins, nullptr);
        break;
    }
    default:
        Engine::Log::Info(Orsel::ToString(result), menu);
        break;
    }
}

void MainMenuNew::PayCoins(int coins, const MainMenuNew* context) {
    Engine::Log::Info(RewardingCoins + std::to_string(coins), context);
    if (Prefs* prefs = Prefs::Instance())
        prefs->SetCurrentCash(Engine::SaturatingAdd(prefs->CurrentCash(), coins));
}

void MainMenuNew::RewardCoins(int coins) {
    PayCoins(coins, this);
    if (btnWatchRewardedAd)
        if (auto* button = btnWatchRewardedAd->GetComponent<Engine::Button>()) button->SetEnabled(false);
    showPopMsg(RewardHeading, RewardDescription);
    Invoke([this] { hideMsg(); }, 2.0f);
}

void MainMenuNew::hideMsg() {
    if (btnWatchRewardedAd)
        if (auto* button = btnWatchRewardedAd->GetComponent<Engine::Button>()) button->SetEnabled(true);
}
