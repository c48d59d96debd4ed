/*
 * Drives a settings switch through real clicks and frames and checks that its stored value, its
 * handle position and its sprite agree. The fixture builds the switch under a hidden panel, so
 * each test shows the panel before using it. A click stores the value at once while the handle
 * slides over later frames; opening the panel puts the handle straight in place. Preferences
 * outlive a scene rebuild, which lets one test open the switch with several stored values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/scenery/SwitchToggle.h"

namespace vx {
namespace {

// A settings panel, hidden at first as in the game, holding one switch laid out off with its
// handle at (-60, 0).
class SwitchToggleTest : public ::testing::Test {
protected:
    void SetUp() override { PreferenceStore::Instance().Open(PreferenceStore::IN_MEMORY); }
    // A fresh scene in the same session, so the stored switches are kept.
    void Build(const std::string& key) {
        // The key is captured by value because the builder is stored by the scene manager and runs
        // only on loading.
        engine->scenes().Register("S", [this, key](Scene& s) {
            GameObject* canvas = s.CreateObject("Canvas", nullptr, true);
            canvas->AddComponent<Canvas>();
            panel = s.CreateObject("Panel", canvas->transform, true);
            // Hidden before the switch is added, so its fields below are all filled in by the time
            // the panel is first shown.
            panel->SetActive(false);
            GameObject* toggleObj = s.CreateObject("Toggle", panel->transform, true);
            toggle = toggleObj->AddComponent<Toggle>();
            GameObject* handleObj = s.CreateObject("Handle", toggleObj->transform, true);
            handle = static_cast<RectTransform*>(handleObj->transform);
            handle->SetAnchoredPosition({-60, 0});
            handleImg = handleObj->AddComponent<Image>();
            handleImg->sprite = "off";
            sw = toggleObj->AddComponent<SwitchToggle>();
            sw->_toggleName = key;
            sw->_handleRectTransform = handle;
            sw->_activeSprite = "on";
            sw->_unactiveSprite = "off";
            // Records what the store holds at the moment of the call, not the argument. A listener
            // called too early would record the old value, or -1 if there was none.
            sw->onStored = [this](bool) {
                stored.push_back(PreferenceStore::Instance().GetInt(sw->_toggleName, -1));
            };
        });
        engine->scenes().LoadScene("S");
        engine->RunFrame(DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(DT);
    }

    static constexpr double DT = 1.0 / 60;
    Session session;
    // Taken from the session, so it has to stay declared after it.
    Engine* engine = &session.engine();
    GameObject* panel = nullptr;
    Toggle* toggle = nullptr;
    RectTransform* handle = nullptr;
    Image* handleImg = nullptr;
    SwitchToggle* sw = nullptr;
    std::vector<int> stored;
};

TEST_F(SwitchToggleTest, SwitchingOnStoresAtOnceAndSlidesTenUnitsAFrameChangingTheSpriteAtTheEnd) {
    PreferenceStore::Instance().SetInt("sound", 0);
    Build("sound");
    panel->SetActive(true);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(handle->anchoredPosition(), (Vector2{-60, 0}));
    EXPECT_EQ(sw->_handlePosition, (Vector2{-60, 0}));

    ASSERT_TRUE(toggle->Click());
    EXPECT_EQ(PreferenceStore::Instance().GetInt("sound", -1), 1) << "stored at once";
    EXPECT_EQ(stored, (std::vector<int>{1})) << "the listener runs after the value is stored";
    // The first step is taken in the click's frame, then one per frame: 120 units in 12 steps.
    for (int step = 1; step <= 11; ++step) {
        // Checked before the frame is run: step 1 sees -50 straight after the click and step 11
        // sees 50. The last frame of the loop then brings the handle to 60.
        EXPECT_FLOAT_EQ(handle->anchoredPosition().x, -60.0f + 10.0f * step) << "step " << step;
        EXPECT_EQ(handleImg->sprite, "off");
        Frames(1);
    }
    EXPECT_FLOAT_EQ(handle->anchoredPosition().x, 60.0f);
    EXPECT_EQ(handleImg->sprite, "on");

    ASSERT_TRUE(toggle->Click());
    EXPECT_EQ(PreferenceStore::Instance().GetInt("sound", -1), 0);
    // The click itself takes the first of the 12 steps, so 11 frames would do and one is spare.
    Frames(12);
    EXPECT_EQ(handle->anchoredPosition(), (Vector2{-60, 0}));
    EXPECT_EQ(handleImg->sprite, "off");
}

TEST_F(SwitchToggleTest, OpeningShowsTheStoredValueWithoutASlide) {
    struct Case {
        int stored;
        float x;
        const char* sprite;
    };
    for (const Case& c : {Case{0, -60, "off"}, Case{1, 60, "on"}}) {
        SCOPED_TRACE(c.stored);
        // Stored before building and opening, since the switch takes its state from here.
        PreferenceStore::Instance().SetInt("vibration", c.stored);
        Build("vibration");
        panel->SetActive(true);
        EXPECT_EQ(toggle->isOn(), c.stored == 1);
        EXPECT_FLOAT_EQ(handle->anchoredPosition().x, c.x) << "in place at once";
        EXPECT_EQ(handleImg->sprite, c.sprite);
        // Showing the switch must not write to the store.
        EXPECT_EQ(PreferenceStore::Instance().GetInt("vibration", -1), c.stored);
    }
}

TEST_F(SwitchToggleTest, ClosingMidSlideSnapsOnReopeningAndAQuickSecondClickTurnsBack) {
    Build("sound");
    panel->SetActive(true);
    toggle->Click();
    // At ten units a frame the handle goes from -50 to about -20, clearly between the two ends.
    // The checks below ask only that it is between them.
    Frames(3);
    panel->SetActive(false);  // the slide is cut off with the panel
    const float cut = handle->anchoredPosition().x;
    EXPECT_GT(cut, -60.0f);
    EXPECT_LT(cut, 60.0f);
    panel->SetActive(true);
    // The click had already stored 1 before the slide was cut off, so reopening shows the on
    // position without any further frame.
    EXPECT_FLOAT_EQ(handle->anchoredPosition().x, 60.0f);
    EXPECT_EQ(handleImg->sprite, "on");

    toggle->Click();
    // The handle has left 60 and reached about 30 on its way to off when the next click comes.
    Frames(2);
    toggle->Click();  // back on before the first slide ended
    // More than enough for the short way back. A slide to off still running would pull the handle
    // away from 60 in this time.
    Frames(12);
    EXPECT_FLOAT_EQ(handle->anchoredPosition().x, 60.0f) << "the handle does not stall half-way";
    EXPECT_EQ(handleImg->sprite, "on");
    // Three clicks in all: on, off, on.
    EXPECT_EQ(PreferenceStore::Instance().GetInt("sound", -1), 1);
}

}  // namespace
}  // namespace vx
