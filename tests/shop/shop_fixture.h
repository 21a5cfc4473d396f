// The real main scene with the shop: the store is filled before the scene starts (as a saved game
// would be), the shop is opened through the main canvas button and every press and tap goes
// through the input queue, the event system, the dispatcher and the ray cast.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/observables.h"
#include "shop/shop.h"
#include "shop/shop_content.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"
#include "yard/mainscene_fixture.h"

namespace mb {

class ShopTest : public MainSceneTest {
  protected:
    // Coins, level and stock as a saved game holds them; the scene is started afterwards.
    void Saved(std::string_view key, int value) { Store().SetInt(key, value); }

    void StartWith(int coins, int level) {
        // The rating prompt has been answered, so no later start covers the screen with it.
        Saved(MainPrefs::PREF_RATE, 2);
        Saved(MainPrefs::PREF_COINS, coins);
        Saved(MainPrefs::PREF_LEVEL, level);
        StartScene();
        Frames(1);
    }

    // Opens the shop and lets its opening motion finish.
    void OpenShop() {
        Press("Button_Shop");
        Seconds(0.5);
        ASSERT_NE(Shop(), nullptr);
    }
    void OpenHouses() {
        OpenShop();
        Press("Button_Shop_Page_2");
        Seconds(0.5);
        Press("Button_Buy_House");
        Seconds(0.5);
        ASSERT_NE(Houses(), nullptr);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    FormsManager& Forms() { return *Root().formsManager; }
    ShopManager* Shop() { return Root().shopForms->ShopManagerInstance.Get(); }
    ShopHouses* Houses() { return Root().shopForms->ShopHousesInstance.Get(); }
    CustomizeMainScene& Yard() { return *Root().customizeMainScene; }

    std::string HintText() {
        return engine.Module<Observables>().Read(Hint::OBSERVABLE_HINT).value_or("");
    }
    int Played(std::string_view clip) {
        int n = 0;
        for (const PlayedSound& p : engine.Module<AudioSystem>().History()) n += p.clip == clip;
        return n;
    }
    std::string StateOf(std::string_view name) {
        Animator* a = Object(name).GetComponent<Animator>();
        return a ? a->GetCurrentStateInfo(0).name : "<no animator>";
    }
    // The owned display: price tag (child 1) hidden, mark (child 2) shown.
    bool ShowsOwned(std::string_view item) {
        const Transform& t = Object(item).GetTransform();
        return !t.Child(1)->GetGameObject().ActiveSelf() &&
               t.Child(2)->GetGameObject().ActiveSelf();
    }
};

}  // namespace mb
