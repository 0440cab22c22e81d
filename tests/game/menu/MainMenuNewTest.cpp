/*
 * These tests run the main menu scene by tapping its controls by path, or by calling the menu's
 * handlers directly, and then check the visible panels, the texts and the stored progress. Two
 * stores are involved: cash and weapons live in the profile behind Prefs, filled from SaveVault
 * keys, while level unlocks and the last level live in the engine's key-value store. Static
 * request flags carry a wish from a level into the next menu load, so they are set before
 * LoadMenu. Pop-ups are timed, so tests let their animation pass before checking that they are
 * gone.
 */
#include "game/menu/MainMenuNew.h"

#include "engine/core/Application.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/IAdManager.h"
#include "framework/core/Dispatcher.h"
#include "game/WeaponsInfo.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MenuPopup.h"
#include "tests/game/MenuFixture.h"

#include <limits>

namespace {
class MainMenuNewTest : public MenuFixture {
protected:
    Prefs& Profile() { return *Prefs::Instance(); }
    // Opens the shop as a player would, then runs a frame so that the shop has had an update
    // before it is read.
    void OpenShop() {
        Tap("Menu/MainPanel/Weapons");
        fx.Frames(1);
    }
    // The Equip button tells its state by its picture: equipedImg for the weapon in use, equipImg
    // for one that is owned but not in use.
    Engine::Sprite* EquipLook() { return Object("Menu/Shop/Equip").GetComponent<Engine::Image>()->sprite; }
    // The index is the same number that the shop's Weapon buttons and the profile's HasWeapon use.
    Weapon* CatalogueWeapon(int i) { return menu->weaponsInfo()->weapons[static_cast<std::size_t>(i)]; }
};
} // namespace

TEST_F(MainMenuNewTest, StartsOnTheMainPanelWithTheCash) {
    // Stored before the menu loads, so the label has to take its figure from the saved cash.
    Orsel::SaveVault::SetInt("Cash", 321);
    LoadMenu();
    EXPECT_TRUE(Active("Menu/MainPanel"));
    EXPECT_FALSE(Active("Menu/Levels"));
    EXPECT_FALSE(Active("Menu/Start"));
    EXPECT_FALSE(Active("Menu/SettingsPanel"));
    EXPECT_EQ(TextAt("Menu/Cash"), "321");
    // A level's message stops time by setting the scale to 0, and a menu left at 0 would not
    // advance its timed animations.
    EXPECT_EQ(fx.world().timeScale(), 1);
}

TEST_F(MainMenuNewTest, TheShopShowsTheEquippedWeaponAndMarksItsButton) {
    LoadMenu();
    OpenShop();
    EXPECT_EQ(TextAt("Menu/Shop/WeaponName"), "PISTOL");
    EXPECT_TRUE(Active("Menu/Shop/Equip"));
    EXPECT_FALSE(Active("Menu/Shop/Buy"));
    EXPECT_EQ(EquipLook(), menu->equipedImg);
    // Red marks the weapon on display, white the others. Selecting another one has to restore the
    // old button as well as colour the new one.
    EXPECT_EQ(Object("Menu/Shop/Weapon0").GetComponent<Engine::Image>()->color, (Engine::Color{1, 0, 0, 1}));
    Tap("Menu/Shop/Weapon2");
    EXPECT_EQ(Object("Menu/Shop/Weapon0").GetComponent<Engine::Image>()->color, (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Object("Menu/Shop/Weapon2").GetComponent<Engine::Image>()->color, (Engine::Color{1, 0, 0, 1}));
    // Weapon 2 is not owned yet, so the shop offers it for its price instead of offering to equip
    // it.
    EXPECT_TRUE(Active("Menu/Shop/Buy"));
    EXPECT_TRUE(Active("Menu/Shop/Price"));
    EXPECT_EQ(TextAt("Menu/Shop/Price"), std::to_string(CatalogueWeapon(2)->price));
    EXPECT_EQ(Object("Menu/Shop/WeaponImage").GetComponent<Engine::Image>()->sprite,
              CatalogueWeapon(2)->weaponImage.Get());
}

TEST_F(MainMenuNewTest, AShopWithoutAWeaponToShowOffersNeitherBuyNorEquip) {
    LoadMenu();
    // The equipped weapon's entry, and the free weapon's that stands in for it, did not load.
    Profile().SetSelectedWeapon(2);
    // The entries are cleared after the menu has been built, so it is the opening of the shop that
    // has to cope with the gaps. The test after this one clears its entry before the menu loads.
    menu->weaponsInfo()->weapons[0] = nullptr;
    menu->weaponsInfo()->weapons[2] = nullptr;
    OpenShop();
    EXPECT_EQ(menu->selectedWeapon(), nullptr);
    EXPECT_FALSE(Active("Menu/Shop/Buy"));
    EXPECT_FALSE(Active("Menu/Shop/Price"));
    EXPECT_FALSE(Active("Menu/Shop/Equip"));
    // Nothing else on display either: no blank picture, no stats of nothing.
    EXPECT_FALSE(Active("Menu/Shop/WeaponImage"));
    EXPECT_EQ(TextAt("Menu/Shop/WeaponName"), "");
    EXPECT_FALSE(Active("Menu/Shop/Details/DAMAGE"));
    // Another weapon still shows as ever.
    Tap("Menu/Shop/Weapon1");
    EXPECT_TRUE(Active("Menu/Shop/Buy"));
    EXPECT_TRUE(Active("Menu/Shop/WeaponImage"));
    fx.Frames(1);
    EXPECT_TRUE(Active("Menu/Shop/Details/DAMAGE"));
}

// A weapon file that cannot be read leaves a gap in the catalogue from the start: the menu is
// built with the weapon's place in the list hidden.
TEST_F(MainMenuNewTest, AWeaponMissingFromTheCatalogueIsLeftOutOfTheList) {
    // This works because Load hands out the same catalogue that the menu uses afterwards. The
    // other weapons keep their indices, so Weapon4 still stands for entry 4 and the gap does not
    // shift the list.
    WeaponsInfo::Load()->weapons[3] = nullptr;
    LoadMenu();
    OpenShop();
    EXPECT_FALSE(Active("Menu/Shop/Weapon3"));
    EXPECT_TRUE(Active("Menu/Shop/Weapon4"));
    EXPECT_EQ(TextAt("Menu/Shop/WeaponName"), "PISTOL");
}

TEST_F(MainMenuNewTest, CashEqualToThePriceBuysButDoesNotEquip) {
    LoadMenu();
    // The price is read from the catalogue, so the test holds whatever the weapon costs.
    const int price = WeaponsInfo::Load()->weapons[1]->price;
    Profile().SetCurrentCash(price);
    OpenShop();
    Tap("Menu/Shop/Weapon1");
    Tap("Menu/Shop/Buy");
    // The price limit is inclusive: cash equal to the price is enough and leaves exactly 0.
    EXPECT_EQ(Profile().CurrentCash(), 0);
    EXPECT_TRUE(Profile().HasWeapon(1));
    // Owning and equipping are separate steps. After the purchase weapon 1 is owned while weapon 0
    // stays selected, until Equip is tapped.
    EXPECT_EQ(Profile().SelectedWeapon(), 0);
    EXPECT_FALSE(Active("Menu/Shop/Buy"));
    EXPECT_EQ(EquipLook(), menu->equipImg);
    Tap("Menu/Shop/Equip");
    EXPECT_EQ(Profile().SelectedWeapon(), 1);
    EXPECT_EQ(EquipLook(), menu->equipedImg);
    fx.Frames(1);
    EXPECT_EQ(TextAt("Menu/Cash"), "0");
    // Another owned weapon shows the plain equip look.
    Tap("Menu/Shop/Weapon0");
    EXPECT_EQ(EquipLook(), menu->equipImg);
}

TEST_F(MainMenuNewTest, OneUnitTooLittleShowsTheCashMessageAndChangesNothing) {
    LoadMenu();
    const int price = WeaponsInfo::Load()->weapons[1]->price;
    // One below the price is the largest amount that must be refused; together with the test above
    // it fixes the limit from both sides.
    Profile().SetCurrentCash(price - 1);
    OpenShop();
    Tap("Menu/Shop/Weapon1");
    Tap("Menu/Shop/Buy");
    EXPECT_EQ(Profile().CurrentCash(), price - 1);
    EXPECT_FALSE(Profile().HasWeapon(1));
    EXPECT_TRUE(Active("Menu/Message"));
    EXPECT_EQ(TextAt("Menu/Message/Heading"), "INFO!");
    EXPECT_EQ(TextAt("Menu/Message/Description"), "You need more cash");
    Tap("Menu/Message/OK");
    // The added 0.05 seconds carry the clock past the end of the animation, after which the pop-up
    // is switched off.
    fx.Seconds(MenuPopup::AnimDuration + 0.05f); // it fades out
    EXPECT_FALSE(Active("Menu/Message"));
}

TEST_F(MainMenuNewTest, BuyingAnOwnedWeaponChangesNothing) {
    LoadMenu();
    Profile().SetCurrentCash(10000);
    menu->SelectWeapon(CatalogueWeapon(0));
    // The handler is called directly because the shop hides Buy for an owned weapon, so a tap
    // could not get this far.
    menu->BuyWeaponBtn_OnClick();
    EXPECT_EQ(Profile().CurrentCash(), 10000);
    EXPECT_FALSE(Active("Menu/Message"));
}

TEST_F(MainMenuNewTest, ALockedLevelIsRefusedAndAnUnlockedOneStartsItsScene) {
    LoadMenu();
    // Game takes the level number, not the index. A refusal must leave no trace: LastLevel is not
    // written and selectedLvlIdx keeps -1, as no level has been chosen and the strip has not been
    // opened.
    menu->Game(3);
    EXPECT_EQ(TextAt("Menu/Message/Heading"), "LOCKED!");
    EXPECT_EQ(TextAt("Menu/Message/Description"), "Clear the previous Levels to unlock this Level");
    EXPECT_FALSE(Active("Menu/Start"));
    EXPECT_FALSE(Engine::KeyValueStore::HasKey("LastLevel"));
    EXPECT_EQ(LevelSelection::selectedLvlIdx, -1);

    // The flag is written while the menu is already running, so Game has to look it up on each
    // call and not rely on what it read at load time.
    Engine::KeyValueStore::SetInt("complete3", 1);
    menu->Game(3);
    EXPECT_EQ(Engine::KeyValueStore::GetInt("LastLevel"), 3);
    Tap("Menu/Start");
    EXPECT_FALSE(Active("Menu/Start"));
    fx.Frames(2);
    // Level n has build index n + 1, so level 3 is scene 4.
    EXPECT_EQ(fx.world().ActiveScene().buildIndex, 4);
    EXPECT_EQ(fx.world().ActiveScene().name, "Level3");
}

TEST_F(MainMenuNewTest, ReturningFromALevelOpensTheRequestedScreen) {
    // The flag is static, so it outlives the scene change from a level to the menu. The menu must
    // clear it once it has acted on it, or every later load would open the level screen again.
    MainMenuNew::isNextPressed = true;
    LoadMenu();
    EXPECT_TRUE(Active("Menu/Levels"));
    EXPECT_FALSE(Active("Menu/MainPanel"));
    EXPECT_TRUE(Active("Menu/Back"));
    EXPECT_FALSE(MainMenuNew::isNextPressed);
    Tap("Menu/Back");
    EXPECT_TRUE(Active("Menu/MainPanel"));
    EXPECT_FALSE(Active("Menu/Levels"));
}

TEST_F(MainMenuNewTest, TheWeaponsRequestOfALevelOpensTheShop) {
    MainMenuNew::isWeaponPressed = true;
    // Ownership and selection are put in the save before the menu loads, so the profile starts
    // with weapon 2 equipped and the shop cannot pass by showing the default pistol.
    Orsel::SaveVault::SetInt("HasWeaponNumber2", 1);
    Orsel::SaveVault::SetInt("SelectedWeapon", 2);
    LoadMenu();
    EXPECT_TRUE(Active("Menu/Shop"));
    EXPECT_FALSE(Active("Menu/MainPanel/Quit"));
    EXPECT_FALSE(Active("Menu/MainPanel/Rate"));
    EXPECT_FALSE(MainMenuNew::isWeaponPressed);
    // The equipped weapon is on display, as when the shop is opened from the main panel.
    EXPECT_EQ(menu->selectedWeapon(), CatalogueWeapon(2));
    EXPECT_EQ(TextAt("Menu/Shop/WeaponName"), CatalogueWeapon(2)->weaponName);
    EXPECT_EQ(EquipLook(), menu->equipedImg);
    EXPECT_TRUE(Active("Menu/Shop/Equip"));
    EXPECT_FALSE(Active("Menu/Shop/Buy"));
}

TEST_F(MainMenuNewTest, ExitPopUpAsksFirstAndQuitsOnYes) {
    LoadMenu();
    Tap("Menu/MainPanel/Quit");
    EXPECT_TRUE(Active("Menu/ExitPopup"));
    EXPECT_EQ(Object("Menu/ExitPopup/Window").GetComponent<Engine::Animator>()->currentState, "RatePopupIn");
    Tap("Menu/ExitPopup/Window/No");
    fx.Seconds(MenuPopup::AnimDuration + 0.05f); // it fades out
    EXPECT_FALSE(Active("Menu/ExitPopup"));
    EXPECT_FALSE(Engine::Application::quitRequested());
    // Quit opens the dialog again and leaves the decision to it: No above only closed it, and Yes
    // is what sets the quit request.
    menu->Quit();
    Tap("Menu/ExitPopup/Window/Yes");
    EXPECT_TRUE(Engine::Application::quitRequested());
    EXPECT_EQ(Engine::Application::exitCode(), 0);
}

TEST_F(MainMenuNewTest, RewardedCoinsArePaidOnceAndTheControlRestsTwoSeconds) {
    LoadMenu();
    Profile().SetCurrentCash(5);
    menu->RewardCoins(100);
    EXPECT_EQ(Profile().CurrentCash(), 105);
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Info, "ZQ: rewarding coins 100"));
    EXPECT_EQ(TextAt("Menu/Message/Heading"), "CONGRATULATIONS!");
    EXPECT_EQ(TextAt("Menu/Message/Description"), "Your coins have been added successfully");
    // Tap returns false when the control cannot be pressed. This covers the start of the
    // two-second rest, which guards against a second request right after a payout.
    EXPECT_FALSE(Tap("Menu/MainPanel/FreeCash"));
    fx.Seconds(1.9f);
    EXPECT_FALSE(Tap("Menu/MainPanel/FreeCash"));
    // 1.9 and 0.2 seconds add up to 2.1, just past the two-second rest.
    fx.Seconds(0.2f);
    // The state is read instead of tapping, because a tap on this control would ask for another
    // video.
    EXPECT_TRUE(Object("Menu/MainPanel/FreeCash").GetComponent<Engine::Button>()->IsInteractable());
    EXPECT_TRUE(Active("Menu/Message"));
}

TEST_F(MainMenuNewTest, AdResultsOtherThanRewardedOnlyLog) {
    LoadMenu();
    Profile().SetCurrentCash(5);
    using Orsel::AdResult;
    // The reward's name and amount are passed in with each of these results too, so it has to be
    // the result alone that decides about paying.
    menu->HandleRewardedAdCallback(AdResult::Skipped, "coins", 1);
    menu->HandleRewardedAdCallback(AdResult::Failed, "coins", 1);
    menu->HandleRewardedAdCallback(AdResult::Closed, "coins", 1);
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Info, "The ad was skipped before reaching the end."));
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Warning, "The ad failed to be shown."));
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Info, "Closed"));
    EXPECT_EQ(Profile().CurrentCash(), 5);
    EXPECT_FALSE(Active("Menu/Message"));
}

TEST_F(MainMenuNewTest, DeletePrefsClearsTheEngineStoreButNotTheProfile) {
    LoadMenu();
    // Cash and weapons are kept in the profile, apart from the key-value store that DeletePrefs
    // empties, so levels lock again while purchases stay.
    Profile().SetCurrentCash(40);
    Profile().SetHasWeaponStatus(2, true);
    Engine::KeyValueStore::SetInt("complete4", 1);
    Engine::KeyValueStore::SetInt("LastLevel", 3);
    Engine::KeyValueStore::SetInt("shownMsg2", 1);
    menu->DeletePrefs();
    EXPECT_FALSE(Engine::KeyValueStore::HasKey("complete4"));
    EXPECT_FALSE(Engine::KeyValueStore::HasKey("LastLevel"));
    EXPECT_FALSE(Engine::KeyValueStore::HasKey("shownMsg2"));
    EXPECT_EQ(Profile().CurrentCash(), 40);
    EXPECT_TRUE(Profile().HasWeapon(2));
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Info, "Prefs Deleted"));
}

TEST_F(MainMenuNewTest, TheDeveloperSwitchSetsCashRelocksALevelAndShowsItsControl) {
    LoadMenu();
    EXPECT_FALSE(Active("Menu/MainPanel/DeletePrefs"));
    Engine::KeyValueStore::SetInt("complete4", 1);
    menu->deletePrefs = true;
    // tmpLvl serves two purposes once the switch is on: it becomes the cash amount, and it names
    // the level whose flag is set back to 0. With 4, cash is 4 and complete4 is 0.
    menu->tmpLvl = 4;
    fx.Frames(1);
    EXPECT_EQ(Profile().CurrentCash(), 4);
    // The default of 7 tells a stored 0 from a missing key, which would return 7.
    EXPECT_EQ(Engine::KeyValueStore::GetInt("complete4", 7), 0);
    EXPECT_TRUE(Active("Menu/MainPanel/DeletePrefs"));
}

TEST_F(MainMenuNewTest, PopUpsFadeInAndOutAndAMessageRightAfterTheLastOneShows) {
    LoadMenu();
    Tap("Menu/MainPanel/Quit");
    auto* group = Object("Menu/ExitPopup").GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0); // fading in from the first frame
    fx.Seconds(MenuPopup::AnimDuration + 0.05f);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(Object("Menu/ExitPopup/Window").transform.localScale.x, 1);
    Tap("Menu/ExitPopup/Window/No");
    EXPECT_TRUE(Active("Menu/ExitPopup"));
    // The pop-up is still visible while it fades out but no longer takes input, so a late tap on
    // Yes cannot quit the game.
    EXPECT_FALSE(Object("Menu/ExitPopup/Window/Yes").GetComponent<Engine::Button>()->IsInteractable());

    // Both refusals use the same Message object. The second call arrives while the first message
    // is fading out, and has to turn the fade around instead of being dropped.
    menu->Game(2); // locked: a message
    Tap("Menu/Message/OK");
    menu->Game(3); // and another one while the first fades out
    EXPECT_EQ(Object("Menu/Message").GetComponent<MenuPopup>()->state(), Orsel::Popup::State::Showing);
    // By now the first fade-out would have ended. Its end must not switch off the reopened
    // message, while the exit dialog, which was not reopened, is gone.
    fx.Seconds(MenuPopup::AnimDuration + 0.05f);
    EXPECT_TRUE(Active("Menu/Message"));
    EXPECT_FALSE(Active("Menu/ExitPopup"));
    EXPECT_TRUE(Object("Menu/Message/OK").GetComponent<Engine::Button>()->IsInteractable());
}

TEST_F(MainMenuNewTest, TheRateDialogIsGoneOnceItHasFadedOut) {
    LoadMenu();
    Engine::GameObject* dialog = fx.world().Instantiate(kRateDialogTemplate);
    ASSERT_NE(dialog, nullptr);
    auto* popup = dialog->GetComponent<MenuPopup>();
    ASSERT_NE(popup, nullptr);
    // The dialog is created by hand from its template here, so the test itself has to call
    // Initialize before Show.
    popup->Initialize();
    ASSERT_TRUE(popup->Show());
    fx.Seconds(MenuPopup::AnimDuration + 0.05f);
    // The reference turns false once the object is destroyed, so it can be tested after the raw
    // pointer may no longer be used. This dialog is destroyed after its fade, whereas the menu's
    // own Message is kept and shown again.
    const Engine::Ref<Engine::GameObject> shown(dialog);
    popup->Hide(false);
    fx.Frames(1);
    EXPECT_TRUE(shown); // still fading
    fx.Seconds(MenuPopup::AnimDuration + 0.05f);
    EXPECT_FALSE(shown);
}
namespace {

// A network that keeps the rewarded video's callback until the test says how the video ended.
class HeldVideo : public Engine::Component, public Orsel::IAdManager {
public:
    // Set only once a rewarded video has been requested, so a test must have tapped the free cash
    // control before calling it.
    Orsel::RewardedAdCallback report;
    int Order() const override { return 0; }
    bool isInterstitialReady() override { return false; }
    // Only the rewarded video is reported as ready, so the request from the menu can be served by
    // this network.
    bool IsRewardedVideoReady() override { return true; }
    bool IsBannerReady() override { return false; }
    void ShowInterstitialByKind(Orsel::InterstitialKind, Orsel::InterstitialCallback) override {}
    void ShowRewardedVideo(Orsel::RewardedAdCallback callback) override { report = callback; }
    void ShowMediationTest() override {}
    void ShowConsentWindow() override {}
    void ShowBanner(Orsel::BannerPosition) override {}
    void HideBanner() override {}
};

TEST_F(MainMenuNewTest, AVideoThatEndsAfterTheMenuIsGoneStillPays) {
    LoadMenu();
    Orsel::OrselSettings settings;
    settings.videoRewardAmount = 50;
    auto& ads = fx.world().CreateObject("Advertising");
    // The advertising object has to survive the scene change, as the video's callback arrives
    // after the menu scene has been unloaded.
    fx.world().DontDestroyOnLoad(ads);
    ads.AddComponent<Orsel::Dispatcher>();
    auto& manager = ads.AddComponent<Orsel::AdvertisementManager>();
    manager.settings = &settings;
    auto& network = ads.AddComponent<HeldVideo>();
    manager.RegisterAdManager(&network);
    fx.Frames(1);
    Profile().SetCurrentCash(5);
    ASSERT_TRUE(Tap("Menu/MainPanel/FreeCash"));
    // The player starts level 1 while the video still plays.
    fx.world().LoadScene(2);
    fx.Frames(2);
    // Makes sure that the menu really is gone, so the payout below cannot depend on a living
    // MainMenuNew.
    ASSERT_EQ(fx.world().FindObjectOfType<MainMenuNew>(), nullptr);
    // The amount comes from the settings and not from the 1.0 in the report: 5 + 50 = 55. The
    // Closed report that follows must not pay again, which would give 105.
    network.report(Orsel::AdResult::Rewarded, "virtual_currency", 1.0);
    network.report(Orsel::AdResult::Closed, "virtual_currency", 1.0);
    fx.Frames(1);
    EXPECT_EQ(Profile().CurrentCash(), 55);
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Info, "ZQ: rewarding coins 50"));
}

TEST_F(MainMenuNewTest, CashStopsAtItsLimit) {
    LoadMenu();
    // Adding 100 to a value 5 below the largest int would overflow, which is undefined for signed
    // integers. The sum has to be capped at the maximum instead.
    Profile().SetCurrentCash(std::numeric_limits<int>::max() - 5);
    menu->RewardCoins(100);
    EXPECT_EQ(Profile().CurrentCash(), std::numeric_limits<int>::max());
}

TEST_F(MainMenuNewTest, OpeningAnotherScreenClosesTheSettingsPanel) {
    LoadMenu();
    for (const char* screen : {"Menu/MainPanel/Play", "Menu/MainPanel/Weapons"}) {
        // Brings the second round back to the main panel, where the Settings, Play and Weapons
        // controls are.
        menu->backToMainPanel();
        Tap("Menu/MainPanel/Settings");
        // ActiveSelf reads the panel's own switch, so a panel that is merely hidden by an inactive
        // parent would not count as closed.
        ASSERT_TRUE(menu->settingsPanel->ActiveSelf()) << screen;
        Tap(screen);
        fx.Frames(1);
        EXPECT_FALSE(menu->settingsPanel->ActiveSelf()) << screen;
    }
}

} // namespace
