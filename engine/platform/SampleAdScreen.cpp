/*
 * Draws the simulated network's ads and passes input back to it. Build() creates a banner and a
 * full-screen ad, both hidden, under one root in the persistent scene. Update() hands real frame
 * time to tick, and the close button calls closePressed; the owner of those callbacks answers
 * through the show, hide and countdown methods. ShowFullScreen() must come before SetCountdown(),
 * as it sets the format that the countdown's wording depends on.
 */
#include "engine/platform/SampleAdScreen.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace vx {
namespace {

constexpr Color CLOSE_READY{0.2f, 0.68f, 0.32f, 1};
constexpr Color CLOSE_WAITING{0.36f, 0.38f, 0.42f, 1};

// The centre is in screen coordinates, not relative to the parent: the close button and the label
// inside it both pass {540, 560}. The cast is unchecked, so the object must have been created with
// a RectTransform.
GameObject* Rect(Scene& scene, Transform* parent, const char* name, Vector2 center, Vector2 size) {
    GameObject* go = scene.CreateObject(name, parent, true);
    auto* rt = static_cast<RectTransform*>(go->transform);
    rt->SetPosition({center.x, center.y, 0});
    rt->sizeDelta = size;
    return go;
}

Image* Fill(Scene& scene, Transform* parent, const char* name, Vector2 center, Vector2 size, Color color,
            const char* sprite = "") {
    Image* img = Rect(scene, parent, name, center, size)->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

Label* Text(Scene& scene, Transform* parent, const char* name, Vector2 center, Vector2 size, const char* text,
            float fontSize, Color color = Color::White()) {
    Label* label = Rect(scene, parent, name, center, size)->AddComponent<Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

}  // namespace

SampleAdScreen* SampleAdScreen::Build(SceneManager& scenes) {
    Scene& scene = *scenes.persistentScene();
    scene.BeginBuild();
    GameObject* root = scene.CreateObject("SampleAds", nullptr, true);
    auto* rootRect = static_cast<RectTransform*>(root->transform);
    // With the pivot in the lower-left corner, children are laid out from there: the banner,
    // centred at y 55 and 110 high, covers 0 to 110.
    rootRect->pivot = {0, 0};
    rootRect->sizeDelta = {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
    root->AddComponent<Canvas>()->sortingOrder = SORTING_ORDER;
    SampleAdScreen* screen = root->AddComponent<SampleAdScreen>();

    // The banner: a strip along the bottom edge; it takes no clicks, so the buttons above it and
    // any it overlaps keep working. Made first, so a full-screen ad is drawn over it.
    Image* banner = Fill(scene, root->transform, "SampleBanner", {540, BANNER_HEIGHT / 2},
                         {1080, BANNER_HEIGHT}, {0.93f, 0.62f, 0.16f, 1});
    Text(scene, banner->transform, "Label", {540, BANNER_HEIGHT / 2}, {1040, BANNER_HEIGHT - 20},
         "SAMPLE BANNER AD", 48, {0.1f, 0.1f, 0.12f, 1});
    screen->banner_ = banner->gameObject;
    screen->banner_->SetActive(false);

    // The full-screen ad: a backdrop that takes every click, so nothing of the game underneath
    // can be pressed while it is up.
    Image* backdrop =
        Fill(scene, root->transform, "SampleAd", {540, 960}, {1080, 1920}, {0.06f, 0.07f, 0.1f, 1});
    backdrop->raycastTarget = true;
    Transform* ad = backdrop->transform;
    Fill(scene, ad, "Frame", {540, 1000}, {900, 1100}, {0.93f, 0.62f, 0.16f, 1}, "panel");
    Fill(scene, ad, "Inner", {540, 1000}, {860, 1060}, {0.14f, 0.16f, 0.22f, 1}, "panel");
    Text(scene, ad, "Title", {540, 1420}, {820, 130}, "SAMPLE AD", 110, {0.98f, 0.75f, 0.2f, 1});
    // Left blank here; ShowFullScreen() writes this text and SetCountdown() the countdown's.
    screen->kind_ = Text(scene, ad, "Kind", {540, 1290}, {820, 70}, "", 46);
    Text(scene, ad, "Notice", {540, 1050}, {820, 200}, "Simulated ad network: no real advertiser", 40,
         {0.8f, 0.82f, 0.88f, 1});
    screen->countdown_ = Text(scene, ad, "Countdown", {540, 820}, {820, 90}, "", 60);
    Image* close = Fill(scene, ad, "AdCloseButton", {540, 560}, {420, 130}, CLOSE_WAITING, "button");
    screen->closeButton_ = close->gameObject->AddComponent<Button>();
    screen->closeButton_->cancel = true;  // the back key closes the ad, as this button would
    screen->closeImage_ = close;
    Text(scene, close->transform, "Label", {540, 560}, {420, 130}, "CLOSE", 56);
    // closePressed is looked up at the moment of the press, so it may be assigned after Build()
    // returns.
    screen->closeButton_->AddListener([screen] {
        if (screen->closePressed) screen->closePressed();
    });
    screen->fullScreen_ = backdrop->gameObject;
    // Only the two panels are switched off, not the root, which carries the Update() that drives
    // the network's clock.
    screen->fullScreen_->SetActive(false);

    scenes.DontDestroyOnLoad(root);  // already among the survivors; keeps the intent plain
    scene.EndBuild(root);
    return screen;
}

void SampleAdScreen::Update() {
    // Covering the game stops its scaled time, so a countdown fed with that would never end.
    if (tick) tick(Time::unscaledDeltaTime());
}

// Expects a format other than None, because the destructor reads format_ to tell whether an ad is
// still up.
void SampleAdScreen::ShowFullScreen(AdFormat format) {
    format_ = format;
    kind_->text =
        format == AdFormat::Rewarded ? "Rewarded video: watch to the end for your reward" : "Interstitial";
    // SetCountdown() never computes -1, so its first call for this ad is sure to refresh the label
    // and button. Had the last ad's 0 been kept, a countdown starting at 0 would return early and
    // leave the button disabled.
    shownSeconds_ = -1;
    closeButton_->interactable = false;
    closeImage_->color = CLOSE_WAITING;
    fullScreen_->SetActive(true);
    Application::SetCovered(true);
}

void SampleAdScreen::HideFullScreen() {
    // Also tells the destructor that there is nothing left to uncover.
    format_ = AdFormat::None;
    fullScreen_->SetActive(false);
    Application::SetCovered(false);
}

SampleAdScreen::~SampleAdScreen() {
    // A screen that goes away with its ad up (the program or a test ending) uncovers the game.
    if (format_ != AdFormat::None) Application::SetCovered(false);
}

void SampleAdScreen::SetCountdown(float secondsLeft) {
    // Rounds up, so 2.3 seconds shows 3 and 0.1 still shows 1; the count reaches 0 only when no
    // time is left. Negative values count as 0.
    const int whole = secondsLeft > 0 ? static_cast<int>(std::ceil(secondsLeft)) : 0;
    if (whole == shownSeconds_) return;
    shownSeconds_ = whole;
    if (whole > 0) {
        countdown_->text =
            (format_ == AdFormat::Rewarded ? "Reward in " : "Close in ") + std::to_string(whole);
    } else {
        countdown_->text = format_ == AdFormat::Rewarded ? "Reward earned" : "You can close the ad";
    }
    // Set on every change of the whole second, so raising the count again after 0 disables the
    // button once more.
    closeButton_->interactable = whole == 0;
    // Greyed out until it can be pressed.
    closeImage_->color = whole == 0 ? CLOSE_READY : CLOSE_WAITING;
}

// Independent of the full-screen ad: it leaves the covered state alone, so the game runs on above
// a banner.
void SampleAdScreen::SetBannerShown(bool shown) {
    banner_->SetActive(shown);
}

bool SampleAdScreen::fullScreenShown() const {
    return fullScreen_->activeSelf();
}

bool SampleAdScreen::bannerShown() const {
    return banner_->activeSelf();
}

}  // namespace vx
