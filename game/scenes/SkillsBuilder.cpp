// The skills' HUD (picker, skill bar, icon row) and the skills' pooled objects, built in code in
// reference pixels (1080 x 1920).
#include "game/scenes/SkillsBuilder.h"

#include <fmt/format.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/battle/GameController.h"
#include "game/battle/UIController.h"
#include "game/core/ObjectPooling.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/skills/AddSkillButton.h"
#include "game/skills/FlyingSkill.h"
#include "game/skills/SkillButton.h"
#include "game/skills/SkillsController.h"

namespace vx {
namespace {

// The positions and sizes in the builders below are in reference pixels, while colours are RGBA
// from 0 to 1, so an alpha below 1 lets what lies beneath show through.
constexpr Color PANEL_DARK{0.10f, 0.12f, 0.18f, 0.95f};
constexpr Color CARD_BLUE{0.18f, 0.24f, 0.40f, 1};
constexpr Color ACTIVE_ORANGE{0.95f, 0.55f, 0.15f, 1};
constexpr Color PASSIVE_PURPLE{0.55f, 0.35f, 0.85f, 1};
constexpr Color AD_GREEN{0.22f, 0.70f, 0.32f, 1};
constexpr Color TITLE_GOLD{1.0f, 0.80f, 0.20f, 1};
constexpr Color BUTTON_GREY{0.35f, 0.37f, 0.42f, 1};
constexpr Color SLOT_DARK{0.08f, 0.09f, 0.14f, 0.9f};
constexpr Color EMPTY_SLOT{0.08f, 0.09f, 0.14f, 0.45f};  // a place in the owned-skill row
constexpr int MAX_PIPS = 5;                              // more levels than any skill sheet holds
// The loops in BuildSkillHud place cards and bar buttons at `i - 1` steps from the middle, which
// centres them only for three. Changing either count means changing that offset too.
constexpr int CARD_COUNT = 3;
constexpr int BAR_BUTTONS = 3;
constexpr int ICON_SLOTS = 6;
constexpr float CARD_W = 320, CARD_H = 640;

// Lays out one picker card centred on (x, y) and hands its pieces to the AddSkillButton on the
// same object. Children are placed in the same reference space as the card, not relative to it, so
// each position starts again from x and y. The icon and the texts start blank.
AddSkillButton* MakeCard(Scene& scene, Transform* row, int index, float x, float y) {
    Button* button = kit::MakeButton(scene, row, fmt::format("SkillCard{}", index), {x, y}, {CARD_W, CARD_H},
                                     "", CARD_BLUE);
    Transform* t = button->transform;
    auto* card = button->gameObject->AddComponent<AddSkillButton>();
    button->AddListener([card] { card->OnClick(); });

    // Both tabs take the same spot near the card's top edge, and neither is hidden here. The
    // lambda returns the background's object, so switching it takes the label along.
    auto tab = [&](const char* name, const char* text, Color color) {
        Image* bg = kit::Panel(scene, t, name, {x, y + 270}, {220, 54}, color, "button");
        kit::Text(scene, bg->transform, "Label", {x, y + 270}, {220, 54}, text, 30)->bold = true;
        return bg->gameObject;
    };
    card->activeNameTab = tab("ActiveTab", "ACTIVE", ACTIVE_ORANGE);
    card->passiveNameTab = tab("PassiveTab", "PASSIVE", PASSIVE_PURPLE);
    kit::Panel(scene, t, "IconBack", {x, y + 120}, {210, 210}, SLOT_DARK, "circle");
    card->iconImg = kit::Panel(scene, t, "Icon", {x, y + 120}, {170, 170}, Color::White());
    card->nameText = kit::Text(scene, t, "Name", {x, y - 30}, {300, 60}, "", 40);
    card->nameText->bold = true;
    card->descriptionText =
        kit::Text(scene, t, "Description", {x, y - 120}, {296, 100}, "", 28, {0.85f, 0.88f, 0.95f, 1});
    for (int p = 0; p < MAX_PIPS; ++p) {
        // Centres the pips on the card 44 apart: with five of them, p = 0 lands at x - 88, p = 2
        // at x and p = 4 at x + 88.
        const float px = x + (static_cast<float>(p) - (MAX_PIPS - 1) * 0.5f) * 44;
        card->levelSprites.push_back(
            kit::Panel(scene, t, fmt::format("Pip{}", p), {px, y - 205}, {34, 34}, Color::White()));
    }
    card->activeLevelSprite = "pip-on";
    card->unactiveLevelSprite = "pip-off";
    // The badge's icon and label are its children, so the single object kept in adButton shows or
    // hides all three. Its lower edge is at y - 304, just inside the card's at y - 320.
    Image* ad = kit::Panel(scene, t, "AdBadge", {x, y - 272}, {200, 64}, AD_GREEN, "button");
    kit::Panel(scene, ad->transform, "Icon", {x - 58, y - 272}, {44, 44}, Color::White(), "icon-video");
    kit::Text(scene, ad->transform, "Label", {x + 22, y - 272}, {110, 56}, "FREE", 34)->bold = true;
    card->adButton = ad->gameObject;
    return card;
}

// Lays out one button of the fight's skill bar around (x, y), in the same absolute coordinates as
// a card. The pieces are stacked in the order they are made: state disc, icon back, icon, then the
// cooldown shade over them.
SkillButton* MakeBarButton(Scene& scene, Transform* bar, int index, float x, float y) {
    Button* button = kit::MakeButton(scene, bar, fmt::format("SkillButton{}", index), {x, y}, {250, 200}, "",
                                     {0.12f, 0.14f, 0.22f, 0.92f});
    Transform* t = button->transform;
    auto* sb = button->gameObject->AddComponent<SkillButton>();
    button->AddListener([sb] { sb->Use(); });
    // The ready and cooling discs share one place and are 150 across, while the icon back over
    // them is 136, so what remains visible of either is a ring 7 wide.
    Image* ready =
        kit::Panel(scene, t, "ActiveTab", {x, y + 14}, {150, 150}, {1.0f, 0.85f, 0.3f, 0.9f}, "circle");
    Image* cooling =
        kit::Panel(scene, t, "UnactiveTab", {x, y + 14}, {150, 150}, {0.3f, 0.32f, 0.4f, 0.9f}, "circle");
    kit::Panel(scene, t, "IconBack", {x, y + 14}, {136, 136}, SLOT_DARK, "circle");
    sb->activeTab = ready->gameObject;
    sb->unactiveTab = cooling->gameObject;
    sb->iconImg = kit::Panel(scene, t, "Icon", {x, y + 14}, {110, 110}, Color::White());
    // The shade drains clockwise as the skill cools down.
    sb->cooldownImg = kit::Panel(scene, t, "Cooldown", {x, y + 14}, {136, 136}, {0, 0, 0, 0.62f}, "circle");
    sb->cooldownImg->fillMethod = Image::FillMethod::Radial;
    // Zero leaves the icon unshaded, so a button starts out looking ready.
    sb->cooldownImg->fillAmount = 0;
    sb->nameText = kit::Text(scene, t, "Name", {x, y - 78}, {240, 40}, "", 28);
    for (int s = 0; s < MAX_PIPS; ++s) {
        // Same centring as the card's pips but 40 apart, from sx = x - 80 to x + 80. At y + 112
        // the stars straddle the button's top edge, which is at y + 100.
        const float sx = x + (static_cast<float>(s) - (MAX_PIPS - 1) * 0.5f) * 40;
        sb->levelStars.push_back(
            kit::Panel(scene, t, fmt::format("Star{}", s), {sx, y + 112}, {38, 38}, Color::White()));
    }
    sb->fillStar = "star-full";
    sb->emptyStar = "star-empty";
    button->gameObject->SetActive(false);  // shown once it holds a skill
    return sb;
}

ObjectTemplate FlyingSkillTemplate() {
    ObjectTemplate t;
    t.name = "FlyingSkill";
    // Must stay true: the build function casts the object's transform to RectTransform without a
    // check.
    t.rectTransform = true;
    t.build = [](GameObject& go) {
        auto* rt = static_cast<RectTransform*>(go.transform);
        rt->sizeDelta = {150, 150};
        auto* img = go.AddComponent<Image>();
        auto* fly = go.AddComponent<FlyingSkill>();
        fly->img = img;
        fly->tr = rt;
        fly->flySpeed = 2.5f;  // 20 frames at the 0.02 s fixed step
    };
    return t;
}

/// A skill effect drawn by `effect` for `duration` seconds; `selfOff` makes it give itself back
/// to the pool when it has played.
ObjectTemplate SkillEffect(const char* name, const char* effect, float duration, Color color, bool selfOff) {
    ObjectTemplate t;
    t.name = name;
    // The values are captured by copy because the function runs after SkillEffect has returned.
    // For `effect` only the pointer is copied, so the text must outlive the template, as the
    // string literals passed below do.
    t.build = [effect, duration, color, selfOff](GameObject& go) {
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->effect = effect;
        ps->duration = duration;
        ps->color = color;
        ps->playOnEnable = true;
        // One flag drives both settings, keeping them opposite: an effect either loops until
        // something else puts it away, or plays once and disables itself.
        ps->loop = !selfOff;
        ps->disableWhenDone = selfOff;
    };
    return t;
}

}  // namespace

// Creates the parts in covering order, bar and icon row first, then the picker, then the flying
// layer. It only collects pointers; nothing reacts to the controllers until AttachSkillHud has
// run.
SkillHud BuildSkillHud(Scene& scene, Hud& hud) {
    SkillHud parts;
    Transform* root = hud.canvas->transform;

    // The skill bar, shown during fights.
    for (int i = 0; i < BAR_BUTTONS; ++i)
        parts.skillButtons.push_back(
            MakeBarButton(scene, hud.skillButtons->transform, i, 540 + static_cast<float>(i - 1) * 290, 250));

    // The row of owned skills in the top bar's lowest strip, above the room's crowd; taken
    // skills fly to it.
    GameObject* row = kit::Group(scene, hud.topPanel->transform, "SkillIcons", {215, 1708}, {410, 52});
    // Kept as the row itself rather than a single slot, since AttachSkillHud passes it on as the
    // flight's destination.
    parts.iconRow = static_cast<RectTransform*>(row->transform);
    for (int i = 0; i < ICON_SLOTS; ++i) {
        // Slots sit at 40, 110, up to 390, which fills the 410 wide group centred on 215. The dark
        // back of each slot stays visible while its icon is hidden, so empty places can still be
        // seen.
        const float x = 40 + static_cast<float>(i) * 70;
        kit::Panel(scene, row->transform, fmt::format("IconBack{}", i), {x, 1708}, {52, 52}, EMPTY_SLOT,
                   "circle");
        Image* icon =
            kit::Panel(scene, row->transform, fmt::format("Icon{}", i), {x, 1708}, {44, 44}, Color::White());
        icon->gameObject->SetActive(false);
        parts.skillIcons.push_back(icon);
    }

    // The picker: a dimmed overlay with the heading, a row of three cards and the decline.
    Image* window = kit::ModalWindow(scene, root, "AddSkillPanel", {540, 980}, {1060, 1160}, PANEL_DARK);
    // The window's parent is the dimmed overlay. Keeping that one makes hiding the picker remove
    // the dimming as well as the window.
    parts.picker = window->transform->parent()->gameObject;
    GameObject* title = kit::Group(scene, window->transform, "NewLevelTitle", {540, 1480}, {900, 160});
    kit::Text(scene, title->transform, "Heading", {540, 1500}, {900, 110}, "NEW LEVEL!", 92, TITLE_GOLD)
        ->bold = true;
    kit::Text(scene, title->transform, "Hint", {540, 1420}, {900, 60}, "Choose a skill", 44);
    parts.newLevelTitle = title;
    GameObject* cardRow = kit::Group(scene, window->transform, "SkillCards", {540, 1000}, {1020, CARD_H});
    parts.cardRow = cardRow->AddComponent<HorizontalLayoutGroup>();
    parts.cardRow->childForceExpandWidth = true;
    parts.cardRow->spacing = 15;
    // Card centres are 205, 540 and 875. With cards 320 wide that leaves gaps of 15, the same as
    // the layout group's spacing.
    for (int i = 0; i < CARD_COUNT; ++i)
        parts.cards.push_back(
            MakeCard(scene, cardRow->transform, i, 540 + static_cast<float>(i - 1) * 335, 1000));
    Button* noThanks = kit::MakeButton(scene, window->transform, "SkillNoThanksButton", {540, 530},
                                       {420, 110}, "NO, THANKS", BUTTON_GREY);
    parts.noThanksButton = noThanks->gameObject;
    // Hidden last, as a whole, so the title, cards and decline button stay active inside it and
    // appear together when the overlay is switched on.
    parts.picker->SetActive(false);

    // Placed under the canvas root rather than in the picker, so an icon in flight stays visible
    // after the picker closes. It is made last to lie over the other parts.
    parts.flyingLayer = kit::Group(scene, root, "FlyingSkillLayer");
    return parts;
}

// Copies the pointers and lists into the controllers, so later changes to `parts` do not reach
// them. Each call also adds a NoThanks listener to the decline button, so call it once per built
// HUD.
void AttachSkillHud(const SkillHud& parts, SkillsController& skills, UIController& ui) {
    skills.addSkillPanel = parts.picker;
    skills.newLevelTitle = parts.newLevelTitle;
    skills.noThanksButton = parts.noThanksButton;
    skills.horizontalLayoutGroup = parts.cardRow;
    skills.allAddSkillButtons = parts.cards;
    skills.allSkillButtons = parts.skillButtons;
    skills.skillIcons = parts.skillIcons;
    skills.flyingLayer = parts.flyingLayer ? parts.flyingLayer->transform : nullptr;
    // Tolerates a HUD without a decline button or without a Button on it; then no listener is
    // added. The listener holds a plain pointer, so the skills controller must live as long as the
    // button can be pressed.
    if (Button* b = parts.noThanksButton ? parts.noThanksButton->GetComponent<Button>() : nullptr) {
        SkillsController* controller = &skills;
        b->AddListener([controller] { controller->NoThanks(); });
    }
    // Despite its name, this field receives the row of owned-skill icons, the place a taken skill
    // flies to.
    ui.flyingSkill = parts.iconRow;
}

// Appends to the pool's list and leaves existing entries alone. Each entry's key repeats its
// template's name, so rename both together.
void AddSkillPoolEntries(ObjectPooling& pool) {
    pool._objectToPool.push_back({"FlyingSkill", FlyingSkillTemplate(), 3, {}});
    // The bolt stays until its skill puts it away; the others switch themselves off.
    pool._objectToPool.push_back({"LightingChainVFX",
                                  SkillEffect("LightingChainVFX", "bolt", 0.6f, {0.75f, 0.85f, 1, 1}, false),
                                  3,
                                  {}});
    // With selfOff true this one plays for 0.5 seconds without looping and then disables its
    // object.
    pool._objectToPool.push_back({"LightingStrikeVFX",
                                  SkillEffect("LightingStrikeVFX", "strike", 0.5f, {0.8f, 0.9f, 1, 1}, true),
                                  3,
                                  {}});
    pool._objectToPool.push_back({"FrostBreath_VFX",
                                  SkillEffect("FrostBreath_VFX", "frost", 2.0f, {0.6f, 0.85f, 1, 1}, true),
                                  10,
                                  {}});
    pool._objectToPool.push_back(
        {"Heal_VFX", SkillEffect("Heal_VFX", "heal", 1.2f, {0.35f, 1, 0.45f, 1}, true), 8, {}});
    pool._objectToPool.push_back(
        {"Invulnerability_VFX",
         SkillEffect("Invulnerability_VFX", "shield", 2.0f, {0.55f, 0.8f, 1, 1}, true),
         8,
         {}});
    pool._objectToPool.push_back(
        {"MeteorVFX", SkillEffect("MeteorVFX", "meteor", 1.1f, {1, 0.55f, 0.2f, 1}, true), 2, {}});
    pool._objectToPool.push_back(
        {"RPG_VFX", SkillEffect("RPG_VFX", "rocket", 1.7f, {1, 0.7f, 0.3f, 1}, true), 6, {}});
}

}  // namespace vx
