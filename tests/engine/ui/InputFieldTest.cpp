#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Session.h"
#include "engine/ui/InputField.h"

namespace vx {
namespace {

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        engine.scenes().Register("S", [this](Scene& s) {
            money = Make(s, "Money", InputField::ContentType::IntegerNumber);
            name = Make(s, "Name", InputField::ContentType::Standard);
        });
        engine.scenes().LoadScene("S");
    }
    void TearDown() override { Input::Reset(); }
    static InputField* Make(Scene& s, const char* objectName, InputField::ContentType type) {
        GameObject* go = s.CreateObject(objectName, nullptr, true);
        auto* field = go->AddComponent<InputField>();
        field->textComponent = go->AddComponent<Label>();
        field->contentType = type;
        field->characterLimit = 6;
        return field;
    }
    /// One frame in which the keyboard types `text` and maybe presses a key.
    void Frame(std::string_view text, bool backspace = false, bool enter = false) {
        Input::NewFrame();
        Input::TypeText(text);
        if (backspace) Input::PressKey(Key::Backspace);
        if (enter) Input::PressKey(Key::Return);
        engine.RunFrame(1.0 / 60);
        Input::ReleaseKey(Key::Backspace);
        Input::ReleaseKey(Key::Return);
    }

    Session session;

    Engine& engine = session.engine();
    InputField* money = nullptr;
    InputField* name = nullptr;
};

TEST_F(InputFieldTest, TypingGoesIntoTheFocusedFieldOnly) {
    Frame("12");
    EXPECT_EQ(money->text(), "") << "nothing is typed before a click";
    EXPECT_TRUE(money->Click());
    Frame("-4x2");  // a minus sign only in front; letters are no number
    EXPECT_EQ(money->text(), "-42");
    EXPECT_EQ(money->textComponent->text, "-42_");
    Frame("9-", true);  // typed, then Backspace removes the last character
    EXPECT_EQ(money->text(), "-42");
    Frame("123456");  // the limit cuts it
    EXPECT_EQ(money->text(), "-42123");

    name->Click();  // the other field takes the typing now
    EXPECT_FALSE(money->isFocused());
    EXPECT_EQ(money->textComponent->text, "-42123");
    Frame("ab\x01\xC3\xA9");  // control characters are dropped, UTF-8 kept
    EXPECT_EQ(name->text(), "ab\xC3\xA9");
    Frame("", true);  // Backspace removes the whole two-byte character
    EXPECT_EQ(name->text(), "ab");
    Frame("", false, true);  // Return ends the editing
    EXPECT_FALSE(name->isFocused());
    Frame("zz");
    EXPECT_EQ(name->text(), "ab");
}

TEST_F(InputFieldTest, HiddenOrNotInteractableFieldsTakeNoTyping) {
    money->interactable = false;
    EXPECT_FALSE(money->Click());
    money->interactable = true;
    money->Click();
    money->gameObject->SetActive(false);
    EXPECT_FALSE(money->isFocused());
    money->gameObject->SetActive(true);
    Frame("5");
    EXPECT_EQ(money->text(), "");
    money->SetText("7a8");
    EXPECT_EQ(money->text(), "78");
}

}  // namespace
}  // namespace vx
