/*
 * Assembles the main scene in code and joins its parts. RegisterMainScene hands BuildMainScene to
 * the engine; that builds the yard, the canvas and the cow's surroundings first, then adds the
 * managers to one root object, where the Wire helpers copy the builders' pointers into them. Main
 * collects pointers to the managers, so each has to exist before it is stored or passed on.
 * KeepFirstInstance leaves one copy of the ads and store objects when the scene is built again,
 * and the level-up pictures are painted pixel by pixel on request.
 */
#include "yard/main_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ads/ads.h"
#include "core/banner_space.h"
#include "core/character_audio_manager.h"
#include "core/game_config.h"
#include "core/game_sounds.h"
#include "core/main_prefs.h"
#include "cow/cow_controller.h"
#include "cow/cow_face.h"
#include "cow/cow_milk_surface.h"
#include "cow/cow_yard_content.h"
#include "outreach/app_store.h"
#include "outreach/badge.h"
#include "platform/engine/audio.h"
#include "platform/engine/rest_rate.h"
#include "reminders/reminders.h"
#include "shop/shop.h"
#include "switcher/game_switcher.h"
#include "switcher/games_manager.h"
#include "ui/events_manager.h"
#include "ui/forms_manager.h"
#include "ui/hint.h"
#include "ui/rating.h"
#include "ui/seasonal_content.h"
#include "ui/settings_content.h"
#include "ui/settings_manager.h"
#include "yard/character_values.h"
#include "yard/chicken_content.h"
#include "yard/level_up_manager.h"
#include "yard/main.h"
#include "yard/main_content.h"
#include "yard/main_forms.h"
#include "yard/never_darken.h"
#include "yard/reward_burst.h"

namespace mb {

// The names are compared at compile time, so changing just one of them stops the build.
static_assert(MAIN_SCENE == GameSwitcher::SCENE_MAIN, "side scenes come home to this scene");

// --- Objects that outlive scene loads ---

void KeepFirstInstance::Awake() {
    // The object's name is its identity here: two different objects can both carry this component,
    // and comparing names stops one from switching off the other. Roots already marked for
    // destruction do not count as survivors.
    GameObject& self = GetGameObject();
    Engine& engine = GetEngine();
    for (auto& root : engine.PersistentScene().Roots()) {
        if (root.get() == &self || root->Name() != self.Name() || root->IsMarkedForDestroy())
            continue;
        auto* first = root->GetComponent<KeepFirstInstance>();
        if (first && first->kept_) {
            // Returning early leaves kept_ false, so Start does not move this copy into the
            // persistent scene.
            self.SetActive(false);
            engine.Destroy(self);
            return;
        }
    }
    kept_ = true;
}

// Moving a root out of its scene while that scene's roots are still being activated would make
// the activation skip the next root, so the move waits for the first frame.
void KeepFirstInstance::Start() {
    if (kept_) GetEngine().DontDestroyOnLoad(GetGameObject());
}

namespace {

using N = MainSceneNames;

// --- Level-up pictures ---

// The picture of what a level unlocks: a badge on a round patch of soft sky, tinted by the level
// so every unlocking level shows its own; outside the round it is clear.
std::shared_ptr<Texture> LevelPicture(int level) {
    // Four bytes are stored per pixel (red, green, blue, alpha), 128 * 128 * 4 = 65536 in all, in
    // rows of SIDE pixels.
    constexpr int SIDE = 128;
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = SIDE;
    tex->decoded = true;
    tex->pixels.resize(static_cast<size_t>(SIDE * SIDE * 4));
    // The fraction wraps into 0..1, so level 5 gives 0.685 and level 10 gives 1.37, which becomes
    // 0.37.
    const float hue = std::fmod(static_cast<float>(level) * 0.137f, 1.0f);
    // Multiplying by 6.28, about a full turn, makes the colours at hue 0 and 1 nearly meet. The
    // offsets and amplitudes keep red in 0.1..1, green in 0.3..1 and blue in 0.2..1, so no badge
    // comes out black.
    const Color badge{0.55f + 0.45f * std::sin(hue * 6.28f), 0.65f + 0.35f * std::cos(hue * 6.28f),
                      0.6f + 0.4f * std::sin(hue * 6.28f + 2.0f), 1};
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            // Half a pixel is added to sample at the pixel's centre, which makes the picture
            // symmetric: column 0 gives about -0.496 and column 127 about +0.496. A radius of 0.5
            // therefore just touches the sides.
            const float fx = (static_cast<float>(x) + 0.5f) / SIDE - 0.5f;
            const float fy = (static_cast<float>(y) + 0.5f) / SIDE - 0.5f;
            const float r = std::sqrt(fx * fx + fy * fy);
            Color c = Lerp(Color::Rgb(200, 236, 255), Color::Rgb(140, 208, 245), fy + 0.5f);
            // Later tests paint over earlier ones, so their order matters: sky first, then the
            // badge, then a paler disc that leaves the full badge colour as a ring from 0.28 to
            // 0.36, and the star last.
            if (r < 0.36f) c = badge;
            if (r < 0.28f) c = Lerp(badge, Color{1, 1, 1, 1}, 0.55f);
            // A five-pointed star in the middle of the badge.
            const float angle = std::atan2(fy, fx) + 1.5708f;
            // The absolute cosine of 2.5 times the angle peaks every 72 degrees, which gives five
            // tips. It also hides the jump where atan2 wraps, because the cosine only changes sign
            // there. The radius runs from 0.1 between tips to 0.2 at a tip, so the star stays
            // inside the paler disc.
            const float star = 0.1f + 0.1f * std::pow(std::fabs(std::cos(angle * 2.5f)), 3.0f);
            if (r < star) c = Color::Rgb(255, 206, 60);
            uint8_t* p = &tex->pixels[static_cast<size_t>((y * SIDE + x) * 4)];
            // Clamping comes before the cast because converting a float outside the range of
            // uint8_t is undefined. The cast drops the fraction: 0.5 becomes 127.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            // A soft rim of one pixel, so the round edge is not stepped.
            const float edge = std::clamp((0.5f - r) * SIDE, 0.0f, 1.0f);
            // Alpha falls from full to zero over the last 1/128 of the radius. At r = 0.49609 the
            // edge is 0.5 and alpha 127; the corners, beyond 0.5, clamp to 0.
            p[3] = static_cast<uint8_t>(edge * 255);
        }
    return tex;
}

// Turns a resource path made of the prefix and a level number into a painted picture. Other paths,
// and levels that unlock nothing, give null.
std::shared_ptr<Texture> LoadLevelPicture(const std::string& path) {
    const std::string_view prefix = LevelUpManager::RESOURCES_LEVELUP_UNLOCKED_PREFIX;
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test.
    if (path.rfind(prefix, 0) != 0) return nullptr;
    const std::string number = path.substr(prefix.size());
    // These checks keep std::stoi from throwing: it rejects an empty string and overflows on a
    // long one. Signs and spaces are refused too, while leading zeros pass, so "007" reads as
    // level 7.
    if (number.empty() ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        number.size() > 3)
        return nullptr;
    const int level = std::stoi(number);
    if (!LevelUpManager::IsUnlockingLevel(level)) return nullptr;
    return LevelPicture(level);
}

// --- Wiring ---

void WireRecord(CharacterValues& values, const YardParts& yard, const MainCanvasParts& canvas) {
    // The white of the coat takes the skin's colour; the patches take its spots.
    for (GameObject* part : {yard.cow}) {
        std::vector<MeshRenderer*> renderers;
        part->GetComponentsInChildren(renderers, true);
        for (MeshRenderer* r : renderers) {
            const std::string& name = r->GetGameObject().Name();
            // The coat is recognised by its exact starting colour, so this has to run before
            // anything recolours the cow. A new cow part built in COW_WHITE will join the coat by
            // itself, whatever its name.
            if (r->color == palette::COW_WHITE) values.cowRenderer.emplace_back(r);
            if (name.rfind("Cow_Patch_", 0) == 0 || name == "Head_Patch")
                values.cowPatchRenderers.emplace_back(r);
        }
    }
    // The body itself first: it is "the renderer of the cow's body".
    auto body = std::find(values.cowRenderer.begin(), values.cowRenderer.end(),
                          Handle<MeshRenderer>(yard.cowBody));
    // The rotation moves the body to the front and keeps the order of the rest: a, b, body, c
    // becomes body, a, b, c. If the body was not collected, the list stays as it is.
    if (body != values.cowRenderer.end()) std::rotate(values.cowRenderer.begin(), body, body + 1);

    values.textCoins = canvas.textCoins;
    values.textLevel = canvas.textLevel;
    values.textXP = canvas.textXP;
    values.imageLevelXP = canvas.imageLevelXP;
    values.textWaterPercent = canvas.water.percentText;
    values.textFoodPercent = canvas.food.percentText;
    values.textFunPercent = canvas.fun.percentText;
    values.textSleepPercent = canvas.sleep.percentText;
    values.imageWaterPercentFill = canvas.water.fill;
    values.imageFoodPercentFill = canvas.food.fill;
    values.imageFunPercentFill = canvas.fun.fill;
    values.imageSleepPercentFill = canvas.sleep.fill;
    values.imageWaterBackground = canvas.water.background;
    values.imageFoodBackground = canvas.food.background;
    values.imageFunBackground = canvas.fun.background;
    values.imageSleepBackground = canvas.sleep.background;
    // Both backgrounds use the same "ring" picture and differ only in colour.
    values.spriteGrayCircle = {"ring", palette::CIRCLE_GRAY};
    values.spriteRedCircle = {"ring", palette::CIRCLE_RED};
    values.textCowMilkPercent = canvas.textCowMilkPercent;
    values.sliderCowMilk = canvas.sliderCowMilk;
    values.inputFieldName = canvas.cowName;
}

void WireAudio(GameObject& root, CharacterAudioManager& audio) {
    // The two sources sit on separate child objects, so one-shot sounds and the looping intro each
    // keep their own volume and loop setting.
    GameObject& oneShot = root.CreateChild("Audio_One_Shot");
    AudioSource& src = oneShot.AddComponent<AudioSource>();
    src.volume = CharacterAudioManager::VOLUME_ONE_SHOT;
    GameObject& loop = root.CreateChild("Audio_Intro_Loop");
    AudioSource& intro = loop.AddComponent<AudioSource>();
    intro.loop = true;
    intro.volume = CharacterAudioManager::VOLUME_AMBIENCE;
    audio.audioSrc = &src;
    audio.audioSrcIntroLoop = &intro;
    audio.UseDefaultClips(root.GetEngine().Module<AudioClips>());
}

Hint& WireHint(const MainCanvasParts& canvas) {
    // The Hint goes on the panel's parent, which stays active while the panel itself is shown and
    // hidden. The panel must therefore have a parent, as the pointer is used unchecked.
    GameObject& holder = *canvas.hintPanel->Parent();
    Hint& hint = holder.AddComponent<Hint>();
    hint.hint = canvas.hintPanel;
    hint.hintIcon = canvas.hintIcon;
    hint.hintText = canvas.hintText;
    hint.hintAnimator = canvas.hintAnimator;
    AudioSource& sound = holder.AddComponent<AudioSource>();
    sound.clip = holder.GetEngine().Module<AudioClips>().Get("hint");
    hint.audioHint = &sound;
    return hint;
}

void WireCow(Scene& scene, CowController& cow, const YardParts& yard, const CowYardParts& cowYard,
             const MainCanvasParts& canvas) {
    cow.animatorCow = yard.animatorCow;
    cow.animatorCamera = cowYard.animatorCamera;
    cow.animatorMilkBucket = cowYard.animatorMilkBucket;
    cow.animatorUncle = yard.animatorUncle;
    cow.animatorChest = yard.animatorChest;
    cow.animatorGames = canvas.animatorGames;
    cow.animatorShop = canvas.animatorShop;
    cow.animatorMilkSlider = canvas.animatorMilkSlider;
    cow.animatorWater = canvas.water.animator;
    cow.animatorFood = canvas.food.animator;
    cow.animatorFun = canvas.fun.animator;
    cow.animatorSleep = canvas.sleep.animator;
    // Water and food share the one trough renderer below, so these two colours are what tells them
    // apart.
    cow.materialChestWater = palette::WATER;
    cow.materialChestFood = palette::HAY;
    cow.rendererChest = yard.chestContent;
    cow.parentGenerateIncommingMilk = cowYard.milkJets;
    // Milk jets are passed as template names, not as objects, so the names must match registered
    // templates.
    cow.milkJetTemplates = {std::string(CowYardNames::TEMPLATE_MILK_JET_0),
                            std::string(CowYardNames::TEMPLATE_MILK_JET_1)};
    cow.particleZzz = cowYard.particleZzz;
    cow.particleMoonlight = cowYard.particleMoonlight;
    cow.animatorMoonlight = cowYard.animatorMoonlight;
    cow.animatorBackgroundNight = cowYard.animatorBackgroundNight;
    cow.animatorWaterPercentPopup = canvas.water.popupAnimator;
    cow.animatorFoodPercentPopup = canvas.food.popupAnimator;
    cow.animatorFunPercentPopup = canvas.fun.popupAnimator;
    cow.animatorSleepPercentPopup = canvas.sleep.popupAnimator;
    cow.animatorXPPercentPopup = canvas.animatorXPPercentPopup;
    cow.rendererMilkInBucket = cowYard.milkInBucket;
    cow.hintMilkingTemplate = std::string(CowYardNames::TEMPLATE_HINT_MILKING);
    // The offer waits hidden until a sleeping cow needs it.
    if (GameObject* offer = scene.Find(CowYardNames::SLEEP_VIDEO_AD_OFFER)) {
        // The pointer is kept so the controller can still reach the offer once it is inactive. If
        // the scene has no such object, the field is left untouched.
        cow.sleepVideoAdObj = offer;
        offer->SetActive(false);
    }
}

void WireAds(GameObject& root, Main& main, const MainCanvasParts& canvas) {
    main.adMobGDPR = &root.AddComponent<AdMobGDPR>();
    main.adsLoseFocus = &root.AddComponent<AdsLoseFocus>();
    // Two components of the same type live on the root, one per spacer. Main keeps a separate
    // pointer to each, since a look-up by type could not tell them apart.
    BannerAdMiniGame& bar = root.AddComponent<BannerAdMiniGame>();
    bar.transformHeader = canvas.header;
    bar.y = BANNER_ROOM;
    main.bannerAdMiniGame = &bar;
    BannerAdMiniGame& hint = root.AddComponent<BannerAdMiniGame>();
    hint.transformHeader = canvas.hintHeader;
    hint.y = BANNER_ROOM;
    main.bannerAdHint = &hint;
    VideoAdCoinsManager& offer = root.AddComponent<VideoAdCoinsManager>();
    offer.transformCanvasVideoAd = canvas.forms;
    main.videoAdCoinsManager = &offer;
    main.rewardFullScreenObj = canvas.rewardPanels.coins;
    main.textRewardValue = canvas.rewardPanels.coinsText;
    main.rewardFullScreenSleepObj = canvas.rewardPanels.sleep;
    main.textRewardSleepValue = canvas.rewardPanels.sleepText;
}

void BuildMainScene(Scene& scene) {
    YardParts yard = BuildYard(scene);
    MainCanvasParts canvas = BuildMainCanvas(scene);
    // This comes after BuildYard because it needs the camera and the cow made there.
    CowYardParts cowYard = BuildCowYard(scene, *yard.camera, *yard.cow);

    GameObject& root = scene.CreateObject(std::string(MainPrefs::CLASS_OBJECT));
    Main& main = root.AddComponent<Main>();
    root.AddComponent<NeverDarken>();
    root.AddComponent<RestRate>();

    CharacterValues& values = root.AddComponent<CharacterValues>();
    WireRecord(values, yard, canvas);
    main.characterValues = &values;

    LevelUpManager& levelUp = root.AddComponent<LevelUpManager>();
    levelUp.particlesGOLeafs = yard.particlesLeaves;
    levelUp.particlesGORainbowLights = yard.particlesRainbowLights;
    // The manager gets the function itself, so a picture is painted only when the loader is
    // called.
    levelUp.pictureLoader = LoadLevelPicture;
    main.levelUpManager = &levelUp;

    main.customizeMainScene =
        &BuildYardCustomization(scene, root, *yard.housePlace, *yard.windmillPlace);

    CharacterAudioManager& audio = root.AddComponent<CharacterAudioManager>();
    WireAudio(root, audio);
    main.audioManager = &audio;

    main.hint = &WireHint(canvas);

    CowController& cow = root.AddComponent<CowController>();
    WireCow(scene, cow, yard, cowYard, canvas);
    main.cowController = &cow;
    const ChickenParts chicken = BuildYardChicken(scene);
    cow.chickenContainerObj = chicken.container;
    main.touchChicken = chicken.touchChicken;
    // The face and the reward burst are bound to both the record and the cow controller, so this
    // waits until both have been added.
    yard.cowFace->Bind(values, cow);
    RewardBurst& burst = root.AddComponent<RewardBurst>();
    // The burst also takes the rectangle of the object holding the coin label, so that label needs
    // a parent with a RectTransform.
    burst.Build(*canvas.canvas,
                *canvas.textCoins->GetGameObject().Parent()->GetComponent<RectTransform>());
    burst.Bind(values, cow);

    EventsManager& events = root.AddComponent<EventsManager>();
    events.BindButtons(*canvas.canvas);
    main.eventsManager = &events;

    SettingsManager& settings = root.AddComponent<SettingsManager>();
    main.settingsManager = &settings;
    ShopFormsController& shopForms = root.AddComponent<ShopFormsController>();
    main.shopForms = &shopForms;

    FormsManager& forms = root.AddComponent<FormsManager>();
    // The four controllers must already be on the root here. The games form is driven by
    // CharacterValues, not by the GamesManager added further down.
    SetUpMainForms(scene.GetEngine(), forms, *canvas.forms,
                   {.about = &settings, .levelUp = &levelUp, .shop = &shopForms, .games = &values});
    forms.hint = main.hint;
    main.formsManager = &forms;

    Rating& rating = root.AddComponent<Rating>();
    // The rating prompt gets its template directly because it is not opened through a form index.
    rating.rateFormTemplate = SettingsForms::TEMPLATE_RATE;
    main.rating = &rating;

    GamesManager& games = root.AddComponent<GamesManager>();
    // The same loading overlay is given to the GamesManager and to the GameSwitcher below, so both
    // act on one object.
    games.loadingObj = canvas.loading;
    main.gamesManager = &games;
    // The panel games' host, where a panel finds it by name.
    GameSwitcher& switcher =
        scene.CreateObject(std::string(MainPrefs::GAME_SWITCHER)).AddComponent<GameSwitcher>();
    switcher.loading = canvas.loading;
    switcher.xoGameTemplate = MainPrefs::TEMPLATE_XO_GAME;
    main.gameSwitcher = &switcher;
    Badge& badge = root.AddComponent<Badge>();
    badge.rawBadgeObj = canvas.badge;
    badge.rawBadge1 = canvas.badgePicture;
    main.badge = &badge;
    // The right side of an assignment is evaluated first, so UNativeLibNotification is added
    // before NotificationsRegister.
    root.AddComponent<NotificationsRegister>().notifications =
        &root.AddComponent<UNativeLibNotification>();
    WireAds(root, main, canvas);
    // After the dispatcher took the canvas's buttons: the seasonal ones are bound on their own.
    BuildSeasonalDecoration(scene, *canvas.canvas, canvas.forms->GetGameObject());

    // Built last: their first instance leaves the scene when the first frame starts.
    GameObject& ads = scene.CreateObject(std::string(MainPrefs::ADS));
    // Each build of the scene makes this object and the store object anew; when an earlier one
    // survives, the new copy removes itself in Awake.
    ads.AddComponent<KeepFirstInstance>();
    AddAdsComponents(ads);
    GameObject& appStore = scene.CreateObject(std::string(MainPrefs::APP_STORE));
    appStore.AddComponent<KeepFirstInstance>();
    appStore.AddComponent<AppStore>().store = StoreOf(GameSettings::Of(scene.GetEngine()).store);
}

}  // namespace

void RegisterMainScene(Engine& engine) {
    // Rendered as the front end asked (the desktop wants samples); clips a test brought stay.
    auto& clips = engine.Module<AudioClips>();
    // This is all or nothing: a single clip registered beforehand is enough to skip the whole game
    // set.
    if (clips.Count() == 0) RegisterGameClips(clips);
    RegisterAdsContent(engine);
    // Only the builder is stored here; its objects are made when the engine runs it, by which time
    // the clips and ads content are registered.
    engine.RegisterScene(std::string(MAIN_SCENE), MAIN_SCENE_BUILD_INDEX, BuildMainScene);
}

}  // namespace mb
