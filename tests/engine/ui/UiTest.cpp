/*
 * Tests clicks, toggles, horizontal layout and hit testing on objects in a real scene. The fixture
 * loads a scene with one canvas, and Rect and MakeButton add objects to it. A position under the
 * canvas is the centre of the rectangle in screen pixels, with y growing upwards; a position under
 * another rectangle counts from that parent's centre. Clicks are either sent straight to a widget
 * or looked up by point through UiHit, which only finds the target and does not click it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiHit.h"

namespace vx {
namespace {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback runs during LoadScene and fills in canvas, so tests may use both pointers
        // once SetUp is done.
        engine.scenes().Register("S", [this](Scene& s) {
            canvas = s.CreateObject("Canvas", nullptr, true);
            canvas->AddComponent<Canvas>();
        });
        scene = engine.scenes().LoadScene("S");
    }
    RectTransform* Rect(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        // The cast is unchecked and relies on objects created with true as the last argument
        // having a RectTransform.
        auto* rt = static_cast<RectTransform*>(scene->CreateObject(name, parent, true)->transform);
        rt->SetAnchoredPosition(at);
        rt->sizeDelta = size;
        return rt;
    }
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 at, Vector2 size = {200, 100}) {
        return Rect(name, parent, at, size)->gameObject->AddComponent<Button>();
    }

    Session session;

    // Members are initialised in the order they are declared, so session has to stay above this
    // reference into it.
    Engine& engine = session.engine();
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UiTest, ButtonClickNeedsInteractableEnabledAndActive) {
    struct Case {
        const char* name;
        std::function<void(Button&)> change;
        bool fires;
    };
    const Case cases[] = {
        {"plain", nullptr, true},
        {"not interactable", [](Button& b) { b.interactable = false; }, false},
        {"disabled", [](Button& b) { b.SetEnabled(false); }, false},
        {"inactive", [](Button& b) { b.gameObject->SetActive(false); }, false},
        {"inactive parent", [](Button& b) { b.transform->parent()->gameObject->SetActive(false); }, false},
        {"hidden and shown again",
         [](Button& b) {
             b.transform->parent()->gameObject->SetActive(false);
             b.transform->parent()->gameObject->SetActive(true);
         },
         true},
    };
    for (const Case& c : cases) {
        RectTransform* panel = Rect("Panel", canvas->transform, {540, 960}, {800, 800});
        Button* button = MakeButton("Button", panel, {0, 0});
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        // The listeners add 1 and 10, so a total of 11 shows that each ran exactly once.
        button->onClick.AddListener([&] { clicks += 10; });
        // The plain case has no change, and calling an empty std::function would throw.
        if (c.change) c.change(*button);
        EXPECT_EQ(button->Click(), c.fires) << c.name;
        EXPECT_EQ(clicks, c.fires ? 11 : 0) << c.name;
        panel->gameObject->SetActive(false);
    }
}

TEST_F(UiTest, ListenerMayRebindItsButtonDuringAClick) {
    Button* button = MakeButton("Button", canvas->transform, {540, 960});
    std::vector<std::string> calls;
    // The first click runs the listeners it started with: "second" still follows although this one
    // has removed it, and "rebound" waits for the next click. The lambda goes on using its
    // captures after removing itself, so it must stay alive until it returns.
    button->onClick.AddListener([&] {
        calls.push_back("first");
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&] { calls.push_back("rebound"); });
    });
    button->onClick.AddListener([&] { calls.push_back("second"); });
    EXPECT_TRUE(button->Click());
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "rebound"}));
    button->onClick.RemoveAllListeners();
    EXPECT_TRUE(button->Click()) << "a clickable button takes the click even with no listener";
}

TEST_F(UiTest, ToggleReportsChangesOnlyAndDrivesItsGraphic) {
    Toggle* toggle =
        Rect("Sound", canvas->transform, {540, 960}, {100, 100})->gameObject->AddComponent<Toggle>();
    Image* check = Rect("Check", toggle->transform, {0, 0}, {60, 60})->gameObject->AddComponent<Image>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    toggle->SetIsOn(false);  // unchanged
    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // unchanged
    EXPECT_TRUE(toggle->Click());
    // The click before this turned the toggle off. Turning it on again here is not reported, but
    // the graphic must still follow.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    toggle->interactable = false;
    EXPECT_FALSE(toggle->Click());
    // Only the change to on and the click back to off were reported; the repeated values, the
    // silent change and the refused click left no trace.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiTest, HorizontalLayoutLinesUpActiveChildrenByWidth) {
    RectTransform* row = Rect("Row", canvas->transform, {540, 960}, {1000, 200});  // spans x 40..1040
    auto* group = row->gameObject->AddComponent<HorizontalLayoutGroup>();
    group->paddingLeft = 20;
    group->paddingRight = 30;
    group->spacing = 10;
    // The children start far off at 999, so a right position can only come from the layout.
    RectTransform* a = Rect("A", row, {999, 999}, {100, 80});
    RectTransform* hidden = Rect("Hidden", row, {999, 999}, {200, 80});
    hidden->gameObject->SetActive(false);
    RectTransform* b = Rect("B", row, {999, 999}, {150, 120});
    RectTransform* c = Rect("C", row, {999, 999}, {50, 40});
    c->pivot = {0, 1};  // laid out by its edges, whatever the pivot
    engine.RunFrame(1.0 / 60);

    struct Expect {
        RectTransform* rt;
        float left, bottom;
    };
    // The row starts at 40 and has 20 of padding, so A is at 60, B at 60 + 100 + 10 = 170 and C at
    // 170 + 150 + 10 = 330. The hidden child takes neither width nor spacing. Bottoms follow from
    // the centre line at 960: 960 - 80 / 2 = 920 for A.
    const Expect expected[] = {{a, 60, 920}, {b, 170, 900}, {c, 330, 940}};
    for (const Expect& e : expected) {
        float x, y, w, h;
        e.rt->ScreenRect(x, y, w, h);
        EXPECT_FLOAT_EQ(x, e.left) << e.rt->gameObject->name;
        EXPECT_FLOAT_EQ(y, e.bottom) << e.rt->gameObject->name << " is centred vertically";
    }
    // Three active children have two gaps, and both paddings count: 370 in all.
    EXPECT_FLOAT_EQ(group->PreferredWidth(), 20 + 100 + 10 + 150 + 10 + 50 + 30);

    hidden->gameObject->SetActive(true);
    group->childAlignment = VerticalAlignment::Lower;
    // Called directly because no frame has run since the changes. The child shown again now pushes
    // B to 380, and lower alignment puts B on the row's bottom edge, 960 - 100 = 860.
    group->Layout();
    float x, y, w, h;
    b->ScreenRect(x, y, w, h);
    EXPECT_FLOAT_EQ(x, 60 + 100 + 10 + 200 + 10);
    EXPECT_FLOAT_EQ(y, 860);
}

TEST_F(UiTest, ExpandingHorizontalLayoutSharesOutTheSpareWidth) {
    RectTransform* row = Rect("Row", canvas->transform, {540, 960}, {1000, 200});  // spans x 40..1040
    auto* group = row->gameObject->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = true;
    RectTransform* a = Rect("A", row, {999, 999}, {300, 80});
    RectTransform* b = Rect("B", row, {999, 999}, {300, 80});
    auto left = [](RectTransform* rt) {
        float x, y, w, h;
        rt->ScreenRect(x, y, w, h);
        return x;
    };
    // Spare 400 px: each child's slot is 500 wide and the child sits in its middle.
    group->Layout();
    // Each child gets half of the 400 on top of its 300, and (500 - 300) / 2 leaves 100 in front
    // of it.
    EXPECT_FLOAT_EQ(left(a), 40 + 100);
    EXPECT_FLOAT_EQ(left(b), 540 + 100);
    // Spare 600 px with a spacing of -200: the slots overlap, the pair stays centred on the row.
    group->spacing = -200;
    group->Layout();
    // The spare width is 1000 - 600 + 200, so each slot is 600 wide with 150 in front of the
    // child. The second slot starts at 40 + 600 - 200 = 440, which puts B at 590.
    EXPECT_FLOAT_EQ(left(a), 40 + 150);
    EXPECT_FLOAT_EQ(left(b), 40 + 600 - 200 + 150);
    // The middle between A's left edge and B's right edge: (190 + 590 + 300) / 2 = 540.
    EXPECT_FLOAT_EQ((left(a) + left(b) + 300) / 2, 540);
}

TEST_F(UiTest, FindButtonAtPicksTheTopMostClickableButton) {
    Button* under = MakeButton("Under", canvas->transform, {500, 500});
    Button* over = MakeButton("Over", canvas->transform, {550, 500});  // later: drawn on top
    // The buttons are 200 wide, so Under covers x 400 to 600 and Over 450 to 650: 525 lies in
    // both, 420 only in Under.
    const Vector2 both{525, 500}, underOnly{420, 500}, nothing{100, 100};
    EXPECT_EQ(UiHit::FindButtonAt(*scene, both), over);
    EXPECT_EQ(UiHit::FindButtonAt(*scene, underOnly), under);
    EXPECT_EQ(UiHit::FindButtonAt(*scene, nothing), nullptr);

    // A button that cannot be clicked is passed over and does not shield the one below it.
    over->interactable = false;
    EXPECT_EQ(UiHit::FindButtonAt(*scene, both), under);
    over->interactable = true;

    GameObject* popupCanvas = scene->CreateObject("Popup", nullptr, true);
    popupCanvas->AddComponent<Canvas>()->sortingOrder = 5;
    Button* popup = MakeButton("Close", popupCanvas->transform, {525, 520});
    GameObject* hud = scene->CreateObject("Hud", nullptr, true);  // created later, sorted lower
    hud->AddComponent<Canvas>()->sortingOrder = 1;
    MakeButton("HudButton", hud->transform, {525, 500});
    EXPECT_EQ(UiHit::FindButtonAt(*scene, both), popup) << "higher sorting order wins over later objects";

    popupCanvas->SetActive(false);
    // With the popup hidden, the Hud canvas at order 1 comes before the buttons on the first
    // canvas.
    EXPECT_EQ(UiHit::FindButtonAt(*scene, both)->gameObject->name, "HudButton");

    Toggle* toggle = Rect("Toggle", hud->transform, {525, 500}, {50, 50})->gameObject->AddComponent<Toggle>();
    // The toggle lies on top of HudButton, yet a search for buttons looks past it; only the search
    // for selectables returns it.
    EXPECT_EQ(UiHit::FindButtonAt(*scene, both)->gameObject->name, "HudButton");
    EXPECT_EQ(UiHit::FindSelectableAt(*scene, both), toggle);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

TEST_F(UiTest, ClickTakingBackdropBlocksButtonsBeneathButNotItsOwn) {
    Button* beneath = MakeButton("Fight", canvas->transform, {540, 200});
    // Covers the whole 1080 by 1920 screen and is created after the Fight button, so it lies above
    // it.
    RectTransform* backdrop = Rect("Overlay", canvas->transform, {540, 960}, {1080, 1920});
    Image* dim = backdrop->gameObject->AddComponent<Image>();
    Button* close = MakeButton("Close", backdrop, {0, -260});  // at (540, 700) on the screen
    EXPECT_EQ(UiHit::FindButtonAt(*scene, {540, 200}), beneath) << "a plain image lets clicks through";
    // From here on the image takes the click itself, so the search ends at it with no button
    // found. Close is a child of the backdrop, lies above it and is still reached.
    dim->raycastTarget = true;
    EXPECT_EQ(UiHit::FindButtonAt(*scene, {540, 200}), nullptr);
    EXPECT_EQ(UiHit::FindButtonAt(*scene, {540, 700}), close);
    backdrop->gameObject->SetActive(false);
    // A hidden backdrop no longer blocks, even with raycastTarget still set.
    EXPECT_EQ(UiHit::FindButtonAt(*scene, {540, 200}), beneath);
}

}  // namespace
}  // namespace vx
