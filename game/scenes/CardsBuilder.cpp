// The card collection and the bonus offers on the HUD, in reference pixels (1080 x 1920).
#include "game/scenes/CardsBuilder.h"

#include <fmt/format.h>

#include <cctype>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/battle/GameController.h"
#include "game/progression/BonusEntityPanel.h"
#include "game/progression/BonusEntityReward.h"
#include "game/progression/BonusEntityRewardButton.h"
#include "game/progression/BonusStartChecker.h"
#include "game/progression/CardInfoPanel.h"
#include "game/progression/CollectionCard.h"
#include "game/progression/CollectionPanel.h"
#include "game/scenes/PoolBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/UiMotion.h"

namespace vx {
namespace {

constexpr Color PANEL_DARK{0.10f, 0.12f, 0.18f, 0.95f};
constexpr Color CARD_BACK{0.20f, 0.23f, 0.32f, 1};
constexpr Color BUTTON_GREEN{0.22f, 0.70f, 0.32f, 1};
constexpr Color BUTTON_BLUE{0.20f, 0.45f, 0.85f, 1};
constexpr Color BUTTON_GREY{0.35f, 0.37f, 0.42f, 1};
constexpr Color BADGE_RED{0.92f, 0.22f, 0.22f, 1};
constexpr Color TEXT_GREY{0.72f, 0.74f, 0.8f, 1};
constexpr Color GOLD = COIN_GOLD;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold.
std::string Lower(EntityType type) {
    std::string name = ToString(type);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A level 3 fighter gives "portrait-fighter-3". The panels below start with the literal
// "portrait-fighter-1", so a change of this pattern has to reach them too.
std::string PortraitSprite(EntityType type, int level) {
    return fmt::format("portrait-{}-{}", Lower(type), level);
}

// Same pattern with another prefix: a level 7 archer gives "card-archer-7".
std::string FlyingCardSprite(EntityType type, int level) {
    return fmt::format("card-{}-{}", Lower(type), level);
}

/// A red badge with a number (or, without a label to fill, an exclamation mark).
GameObject* Badge(Scene& scene, Transform* parent, const std::string& name, Vector2 at, Label** text) {
    // The knob and the label inside it get the same point: kit positions are screen coordinates,
    // not offsets from the parent. Whoever moves a parent in this file has to move its children's
    // numbers as well.
    Image* knob = kit::Panel(scene, parent, name, at, {60, 60}, BADGE_RED, "knob");
    Label* label = kit::Text(scene, knob->transform, "Count", at, {56, 56}, text ? "0" : "!", 36);
    label->bold = true;
    if (text) *text = label;
    // Hidden from the start, and the label goes with it as its child. Whoever holds the returned
    // object switches the badge on.
    knob->gameObject->SetActive(false);
    return knob->gameObject;
}

/// A labelled number row: "ATTACK 12".
Label* StatRow(Scene& scene, Transform* parent, const std::string& name, const char* caption, Vector2 at,
               float fontSize) {
    // Both offsets grow with the font size. At size 50 and x 540 the caption is centred at 430 in
    // size 35 and the number at 620; each box is 200 wide, so they meet near x 525. Only the
    // number's label is returned, since the caption stays fixed.
    kit::Text(scene, parent, name + "Caption", {at.x - fontSize * 2.2f, at.y},
              {fontSize * 4, fontSize * 1.3f}, caption, fontSize * 0.7f, TEXT_GREY);
    return kit::Text(scene, parent, name, {at.x + fontSize * 1.6f, at.y}, {fontSize * 4, fontSize * 1.3f},
                     "0", fontSize);
}

/// One card of the collection: frame, portrait, level, attack and health, and its lock.
CollectionCard* Card(Scene& scene, Transform* parent, EntityType type, int level, Vector2 at) {
    // The object name joins type and level, as in "FighterCard3", which keeps it unique across
    // both tabs.
    const std::string name = fmt::format("{}Card{}", ToString(type), level);
    Button* button = kit::MakeButton(scene, parent, name, at, {180, 310}, "", CARD_BACK);
    Transform* tr = button->transform;
    auto* card = button->gameObject->AddComponent<CollectionCard>();
    card->entityType = type;
    card->entityLevel = level;
    // The same sprite name serves the card's own portrait below, so the two show the same picture.
    card->infoSprite = PortraitSprite(type, level);
    card->flyCardSprite = FlyingCardSprite(type, level);
    kit::Text(scene, tr, "Level", {at.x, at.y + 125}, {160, 40}, "LVL " + std::to_string(level), 32, GOLD);
    kit::Panel(scene, tr, "Portrait", {at.x, at.y + 35}, {150, 150}, Color::White(), card->infoSprite);
    // Made after the portrait and over the same square, so it lies on top; its alpha of 0.72 lets
    // the figure show through as a dim shape. The padlock is its child, so switching lockedPanel
    // off removes shade and padlock together.
    Image* lock =
        kit::Panel(scene, tr, "Locked", {at.x, at.y + 35}, {150, 150}, {0.05f, 0.06f, 0.1f, 0.72f}, "knob");
    kit::Panel(scene, lock->transform, "Lock", {at.x, at.y + 35}, {80, 80}, {0.8f, 0.8f, 0.85f, 1}, "lock");
    card->lockedPanel = lock->gameObject;
    kit::Text(scene, tr, "AttackCaption", {at.x - 45, at.y - 75}, {80, 36}, "ATK", 26, TEXT_GREY);
    card->damageText = kit::Text(scene, tr, "Attack", {at.x + 30, at.y - 75}, {100, 40}, "???", 32);
    kit::Text(scene, tr, "HealthCaption", {at.x - 45, at.y - 120}, {80, 36}, "HP", 26, TEXT_GREY);
    card->healthText = kit::Text(scene, tr, "Health", {at.x + 30, at.y - 120}, {100, 40}, "???", 32);
    // The raw pointer can be captured because the card is a component of the button's own object
    // and lives as long as the button does.
    button->AddListener([card] { card->OnClick(); });
    return card;
}

/// A side button keeping a declined offer: the unit's picture, its level and "FREE".
BonusEntityRewardButton* SideButton(Scene& scene, Transform* parent, const char* name, EntityType type,
                                    Vector2 at) {
    Button* button = kit::MakeButton(scene, parent, name, at, {136, 200}, "", {0.95f, 0.66f, 0.18f, 1});
    Transform* tr = button->transform;
    // The animator comes first: shown again, it restarts in its default state before the button
    // sets the trigger that slides it in.
    auto* anim = button->gameObject->AddComponent<Animator>();
    anim->controller = UiAttentionController();
    auto* side = button->gameObject->AddComponent<BonusEntityRewardButton>();
    // The motion component further down reads side->anim, so the field has to be set before it.
    side->type = type;
    side->anim = anim;
    button->gameObject->AddComponent<UiStateMotion>()->animator = side->anim;
    kit::Text(scene, tr, "Free", {at.x, at.y + 80}, {130, 44}, "FREE", 32)->bold = true;
    side->img = kit::Panel(scene, tr, "Picture", {at.x, at.y + 3}, {110, 110}, Color::White(),
                           PortraitSprite(type, 1));
    // Level 1 here and in the picture above are starting values; img and levelText are kept so
    // that both can be changed to the unit on offer.
    side->levelText = kit::Text(scene, tr, "Level", {at.x, at.y - 78}, {130, 40}, "LVL 1", 30);
    button->AddListener([side] { side->OnClick(); });
    button->gameObject->SetActive(false);  // until an offer is declined
    return side;
}

}  // namespace

// Has to run before the other two builders: BuildCardOverlays works on cards.collection and
// BuildBonusReminder on cards.bonusReward, and both are set here.
void BuildLobbyCards(Scene& scene, Transform* lobby, CardsHud& cards) {
    Button* entry =
        kit::MakeButton(scene, lobby, "CollectionButton", {950, 420}, {180, 120}, "CARDS", BUTTON_BLUE);
    // The collection's controller sits on the lobby button rather than on its window. The window
    // starts hidden, and the controller has to be there to open it; BuildCardOverlays hands it the
    // window later.
    auto* collection = entry->gameObject->AddComponent<CollectionPanel>();
    entry->AddListener([collection] { collection->OpenCollectionPanel(); });
    cards.collection = collection;
    cards.collectionButton = entry;
    // The button spans 860 to 1040 across and 360 to 480 up, so this point lies on its upper right
    // corner. With no label asked for, the badge shows "!".
    cards.cardsKnob = Badge(scene, entry->transform, "NewCardMarker", {1025, 465}, nullptr);
    collection->cardsKnob = cards.cardsKnob;

    GameObject* rewardObj = kit::Group(scene, lobby, "BonusEntityReward");
    auto* reward = rewardObj->AddComponent<BonusEntityReward>();
    // The two buttons mirror each other: 78 and 1002 add up to the screen width of 1080. At 136
    // wide, each keeps 10 pixels from its edge.
    reward->fighterButton = SideButton(scene, lobby, "BonusFighterButton", EntityType::Fighter, {78, 1250});
    reward->archerButton = SideButton(scene, lobby, "BonusArcherButton", EntityType::Archer, {1002, 1250});
    // Level 1 lands at index 0, so the sprite for a level is at level - 1.
    for (int level = 1; level <= GameController::MAX_ENTITY_LEVEL; ++level) {
        reward->fighterSprites.push_back(PortraitSprite(EntityType::Fighter, level));
        reward->archerSprites.push_back(PortraitSprite(EntityType::Archer, level));
    }
    cards.bonusReward = reward;
    // static_cast checks nothing here: it relies on kit buttons having a RectTransform as their
    // transform.
    cards.leftAdEntity = static_cast<RectTransform*>(reward->fighterButton->transform);
    cards.rightAdEntity = static_cast<RectTransform*>(reward->archerButton->transform);
}

// Builds three modal windows, each hidden once it is complete. The collection comes first because
// the bonus offer at the end takes over its list of cards.
void BuildCardOverlays(Scene& scene, Transform* root, CardsHud& cards) {
    CollectionPanel* collection = cards.collection;

    // The collection window.
    Image* window = kit::ModalWindow(scene, root, "CollectionPanel", {540, 980}, {1000, 1500}, PANEL_DARK);
    // ModalWindow returns the window, whose parent is the overlay. Showing and hiding go through
    // that parent, so that nothing of the overlay is left on screen without its window.
    GameObject* overlay = window->transform->parent()->gameObject;
    Transform* wt = window->transform;
    kit::Text(scene, wt, "Title", {540, 1660}, {600, 100}, "CARDS", 72, GOLD)->bold = true;
    Button* fighterTab = kit::MakeButton(scene, wt, "FighterTabButton", {300, 1530}, {400, 110}, "FIGHTERS",
                                         BUTTON_BLUE, [collection] { collection->OpenFighterCollection(); });
    Button* archerTab = kit::MakeButton(scene, wt, "ArcherTabButton", {780, 1530}, {400, 110}, "ARCHERS",
                                        BUTTON_BLUE, [collection] { collection->OpenArcherCollection(); });
    // The image on the button itself is kept, so that a tab can be marked as chosen by swapping
    // its sprite.
    collection->fighterBtn = fighterTab->gameObject->GetComponent<Image>();
    collection->archerBtn = archerTab->gameObject->GetComponent<Image>();
    collection->fighterActive = collection->archerActive = "button";
    collection->fighterUnactive = collection->archerUnactive = "button-dim";
    // The starting sprites have to agree with the loop below, which leaves the fighters' cards
    // visible and hides the archers'.
    collection->fighterBtn->sprite = collection->fighterActive;
    collection->archerBtn->sprite = collection->archerUnactive;
    // Badge writes the new label straight into the collection's field through the pointer, so here
    // it shows a count, starting at "0", instead of "!".
    collection->fighterKnob =
        Badge(scene, fighterTab->transform, "FighterKnob", {485, 1580}, &collection->fighterKnobText);
    collection->archerKnob =
        Badge(scene, archerTab->transform, "ArcherKnob", {965, 1580}, &collection->archerKnobText);

    // Fills allCollectionCards with the fighters by rising level, then the archers: a fighter is
    // at level - 1, an archer at MAX_ENTITY_LEVEL + level - 1. Swapping the types would change
    // this order.
    for (EntityType type : {EntityType::Fighter, EntityType::Archer}) {
        GameObject* tab =
            kit::Group(scene, wt, std::string(ToString(type)) + "Collection", {540, 1060}, {960, 760});
        for (int level = 1; level <= GameController::MAX_ENTITY_LEVEL; ++level) {
            // Five cards to a row. Level 7 gives column 1 and row 1, centred at (340, 890). Cards
            // of 180 by 310 leave gaps of 20 across and 40 down. The layout holds two rows: a
            // third, from level 11, would span 385 to 695 and cover the count of opened cards and
            // the close button.
            const int column = (level - 1) % 5, row = (level - 1) / 5;
            const Vector2 at{140.0f + 200.0f * static_cast<float>(column),
                             1240.0f - 350.0f * static_cast<float>(row)};
            collection->allCollectionCards.push_back(Card(scene, tab->transform, type, level, at));
        }
        if (type == EntityType::Fighter) {
            collection->fighterCollection = tab;
        } else {
            collection->archerCollection = tab;
            tab->SetActive(false);  // the fighters' tab is the one shown first
        }
    }
    collection->openedCardsInfo =
        kit::Text(scene, wt, "OpenedCards", {540, 610}, {900, 70}, "you opened 2 cards out of 20", 44);
    kit::MakeButton(scene, wt, "CollectionCloseButton", {540, 400}, {360, 110}, "CLOSE", BUTTON_GREEN,
                    [collection] { collection->CloseCollectionPanel(); });
    // Hiding the overlay doesn't touch the controller, which lives on the lobby button and can
    // show it again through panel.
    overlay->SetActive(false);
    collection->panel = overlay;

    // The enlarged card view.
    Image* view = kit::ModalWindow(scene, root, "CardInfoPanel", {540, 1000}, {780, 1120}, PANEL_DARK);
    Transform* vt = view->transform;
    // The component sits on the overlay, so hiding its gameObject takes the whole view away,
    // window included.
    auto* info = view->transform->parent()->gameObject->AddComponent<CardInfoPanel>();
    Label* newTitle = kit::Text(scene, vt, "NewCardTitle", {540, 1480}, {700, 110}, "NEW CARD!", 84, GOLD);
    newTitle->bold = true;
    // Title and glow are kept as objects, not as label and image, so each can be switched on or
    // off apart from the rest of the view.
    info->newCardTitle = newTitle->gameObject;
    // The picture stands clear of the name under it: a figure reaches its square's lower edge.
    Image* glow = kit::Panel(scene, vt, "NewCardGlow", {540, 1185}, {640, 640}, {1, 0.85f, 0.35f, 1}, "glow");
    auto* glowAnim = glow->gameObject->AddComponent<Animator>();
    glowAnim->controller = UiAttentionController();
    glowAnim->SetTrigger("Active");
    glow->gameObject->AddComponent<UiStateMotion>()->animator = glowAnim;
    info->newCardParticle = glow->gameObject;
    // Made after the glow, so it is drawn in front; the glow's 640 square reaches 120 pixels past
    // it on each side. The picture ends at 985 and the name's box begins at 925, which leaves 60
    // pixels clear.
    info->infoImg =
        kit::Panel(scene, vt, "Picture", {540, 1185}, {400, 400}, Color::White(), "portrait-fighter-1");
    info->nameText = kit::Text(scene, vt, "Name", {540, 890}, {700, 70}, "", 50);
    info->damageText = StatRow(scene, vt, "Attack", "ATTACK", {540, 810}, 50);
    info->healthText = StatRow(scene, vt, "Health", "HEALTH", {540, 735}, 50);
    Button* ok = kit::MakeButton(scene, vt, "CardInfoButton", {540, 580}, {400, 120}, "OK", BUTTON_GREEN,
                                 [info] { info->CloseCardInfo(); });
    // MakeButton returns only the button, so its caption is looked up among the children; with it
    // kept, the text can change from "OK".
    info->buttonText = ok->gameObject->GetComponentInChildren<Label>(true);
    info->gameObject->SetActive(false);
    collection->cardInfoPanel = info;
    cards.cardInfo = info;

    // The bonus offer.
    Image* offer = kit::ModalWindow(scene, root, "BonusEntityPanel", {540, 1000}, {800, 1120}, PANEL_DARK);
    Transform* ot = offer->transform;
    // As with the card view, the component goes on the overlay, and its gameObject stands for the
    // entire offer.
    auto* bonus = offer->transform->parent()->gameObject->AddComponent<BonusEntityPanel>();
    kit::Text(scene, ot, "Title", {540, 1480}, {700, 110}, "FREE UNIT!", 84, GOLD)->bold = true;
    bonus->entityImage =
        kit::Panel(scene, ot, "Picture", {540, 1200}, {370, 370}, Color::White(), "portrait-fighter-1");
    bonus->nameText = kit::Text(scene, ot, "Name", {540, 930}, {700, 70}, "", 50);
    bonus->damageText = StatRow(scene, ot, "Attack", "ATTACK", {540, 845}, 50);
    bonus->healthText = StatRow(scene, ot, "Health", "HEALTH", {540, 770}, 50);
    Button* claim = kit::MakeButton(scene, ot, "BonusClaimButton", {540, 620}, {480, 130}, "\u25B6 CLAIM",
                                    BUTTON_GREEN, [bonus] { bonus->GetIt(); });
    // Image and animator belong to the claim button, but the panel holds both, so it can change
    // the button's look and set its motion going.
    bonus->claimBtn = claim->gameObject->GetComponent<Image>();
    bonus->claimBtnAnim = claim->gameObject->AddComponent<Animator>();
    bonus->claimBtnAnim->controller = UiAttentionController();
    claim->gameObject->AddComponent<UiStateMotion>()->animator = bonus->claimBtnAnim;
    kit::MakeButton(scene, ot, "BonusNoThanksButton", {540, 490}, {340, 90}, "NO THANKS", BUTTON_GREY,
                    [bonus] { bonus->NoThanks(); });
    // Needs the list the tab loop has filled; built before the collection, the offer would have no
    // cards to look up.
    bonus->allCollectionCards = collection->allCollectionCards;
    bonus->gameObject->SetActive(false);
    cards.bonusPanel = bonus;
}

// Runs after BuildLobbyCards, whose side buttons it reads. The strip runs from 160 to 920 at the
// buttons' own height of 1250; they end at 146 and begin again at 934, which leaves 14 pixels on
// either side.
void BuildBonusReminder(Scene& scene, Transform* root, const CardsHud& cards) {
    // Between the two side buttons it points at, clear of the notices in the middle of the screen
    // and of the collection's tabs; built before the overlays, whose backdrops cover it.
    Image* reminder = kit::Panel(scene, root, "BonusReminder", {540, 1250}, {760, 110}, PANEL_DARK);
    kit::Text(scene, reminder->transform, "Text", {540, 1250}, {740, 90}, "A free unit is waiting for you!",
              42, GOLD);
    reminder->gameObject->AddComponent<TimedHide>()->seconds = 4;
    reminder->gameObject->SetActive(false);
    // The checker gets an object of its own, which stays active while the reminder is hidden; on
    // the reminder itself it would be switched off along with it.
    auto* checker = kit::Group(scene, root, "BonusStartChecker")->AddComponent<BonusStartChecker>();
    checker->bonusPanel = reminder->gameObject;
    checker->bonusBtn_1 = cards.bonusReward->fighterButton->gameObject;
    checker->bonusBtn_2 = cards.bonusReward->archerButton->gameObject;
}

}  // namespace vx
