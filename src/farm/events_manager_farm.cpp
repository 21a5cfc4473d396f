/*
 * Builds the table that links button names to farm actions and hands it to the base dispatcher. A
 * press runs its row's handler, which finds the farm through a handle, plays the click and calls
 * the game or forms manager. Initialize has to run with the farm's root, and the managers are
 * looked up at press time, so they may be set later.
 */
#include "farm/events_manager_farm.h"

#include <memory>

#include "farm/audio_manager_farm.h"
#include "farm/forms_manager_farm.h"
#include "farm/game_manager_farm.h"
#include "farm/main_farm.h"

namespace mb {

void EventsManagerFarm::Initialize(MainFarm& root) {
    main = &root;
    // Handlers capture this handle by value rather than the reference, so a press after the root
    // is gone finds null and stops.
    const Handle<MainFarm> farmRoot(&root);
    using Action = void (*)(MainFarm&, GameObject&);
    // Every row clicks first; the action then reaches the farm through its root.
    auto row = [farmRoot](std::string_view name, PressAnimation press, Action action) {
        // The action is a plain function pointer, so lambdas passed to row cannot capture
        // anything; what they need comes in as arguments.
        return DispatchRow{name, press, [farmRoot, action](GameObject& button) {
                               MainFarm* r = farmRoot.Get();
                               if (r == nullptr) return;
                               if (AudioManagerFarm* audio = r->audioManager.Get())
                                   audio->Play(audio->audioClick);
                               // The catch-all row passes a null action, so this test lets it stop
                               // after the click.
                               if (action) action(*r, button);
                           }};
    };
    auto table = std::make_shared<DispatchTable>();
    using A = PressAnimation;
    table->push_back(row("Button_Back", A::Animate, [](MainFarm& r, GameObject&) {
        if (auto* f = r.formsManager.Get()) f->ShowForm(FormsManagerFarm::FORM_GO_HOME);
    }));
    table->push_back(row("Button_Go_Home", A::None, [](MainFarm& r, GameObject&) {
        if (auto* g = r.gameManager.Get()) {
            // Progress is saved before the exit is asked for, so leaving does not come ahead of
            // the save.
            g->SavePrefs();
            g->ExitFromBackButton();
        }
    }));
    table->push_back(row("Button_X", A::None, [](MainFarm& r, GameObject&) {
        if (auto* f = r.formsManager.Get()) f->HideForm();
    }));
    table->push_back(row("Button_Farm_Shop", A::Animate, [](MainFarm& r, GameObject&) {
        if (auto* g = r.gameManager.Get()) g->ShowFormFarmShop();
    }));
    table->push_back(row("Button_X_Farm_Shop", A::None, [](MainFarm& r, GameObject&) {
        if (auto* g = r.gameManager.Get()) g->HideFormFarmShop();
    }));
    table->push_back(row("Button_Delete_Plant_Place", A::None, [](MainFarm& r, GameObject&) {
        if (auto* g = r.gameManager.Get()) g->DeletePlantPlace();
    }));
    // BUY and SELL are both indexed by the number of a Plants value. Their order must match that
    // enum and each other, and each needs PLANTS_COUNT entries, or a button would trade the wrong
    // vegetable.
    static constexpr std::string_view BUY[] = {
        "Button_Buy_Onion",    "Button_Buy_Potato", "Button_Buy_Carrot", "Button_Buy_Cabbage",
        "Button_Buy_Cucumber", "Button_Buy_Tomato", "Button_Buy_Pumkin"};
    static constexpr std::string_view SELL[] = {"Button_Sell_Onions",    "Button_Sell_Potatoes",
                                                "Button_Sell_Carrots",   "Button_Sell_Cabbages",
                                                "Button_Sell_Cucumbers", "Button_Sell_Tomatoes",
                                                "Button_Sell_Pumpkins"};
    for (int v = 0; v < MainPrefsFarm::PLANTS_COUNT; ++v) {
        const auto plant = static_cast<Plants>(v);
        // Built by hand because the handler must capture its plant, which row does not allow. It
        // therefore repeats the root test and the click; a change to those steps in row has to be
        // made here and in the sell row too.
        table->push_back({BUY[v], A::Animate, [farmRoot, plant](GameObject&) {
                              MainFarm* r = farmRoot.Get();
                              if (r == nullptr) return;
                              if (auto* audio = r->audioManager.Get())
                                  audio->Play(audio->audioClick);
                              if (auto* g = r->gameManager.Get()) g->BuyPlants(plant);
                          }});
        table->push_back({SELL[v], A::None, [farmRoot, plant](GameObject&) {
                              MainFarm* r = farmRoot.Get();
                              if (r == nullptr) return;
                              if (auto* audio = r->audioManager.Get())
                                  audio->Play(audio->audioClick);
                              if (auto* g = r->gameManager.Get()) g->Sell(plant);
                          }});
    }
    // Both ways of closing a form opened from a plot hide the form first and then let the game
    // manager fade out the plot's plus sign.
    for (std::string_view close : {"Button_X_Add_Plant", "Button_X_Level_Required"})
        table->push_back(row(close, A::None, [](MainFarm& r, GameObject&) {
            if (auto* f = r.formsManager.Get()) f->HideForm();
            if (auto* g = r.gameManager.Get()) g->BuyPlantPlusFadeOut();
        }));
    table->push_back(row("Button_Left", A::Animate, [](MainFarm& r, GameObject&) {
        if (auto* g = r.gameManager.Get()) g->SlideLeft();
    }));
    table->push_back(row("Button_Right", A::Animate, [](MainFarm& r, GameObject&) {
        if (auto* g = r.gameManager.Get()) g->SlideRight();
    }));
    table->push_back(row("Button_How_To_Play", A::Animate, [](MainFarm& r, GameObject&) {
        if (auto* f = r.formsManager.Get()) f->ShowForm(FormsManagerFarm::FORM_HOW_TO_PLAY);
    }));
    // Any other button only clicks.
    table->push_back(row("*", A::None, nullptr));
    // The table is given away here, so rows have to be added above this line.
    EventsManager::Initialize(std::move(table), nullptr);
}

}  // namespace mb
