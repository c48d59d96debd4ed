/*
 * Edits a line of text from the keyboard and mirrors it into a label. Click makes a field the
 * session's focused one, Update then passes typed text through Append, and Return or disabling the
 * field ends the editing through Deactivate. The focus is one pointer per session, so a field that
 * takes it must also redraw the one that lost it.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SessionLocals.h"
#include "engine/input/Input.h"

namespace vx {

namespace {
// Shown after the text while the field takes typing, so the player sees where it goes.
constexpr const char* CARET = "_";
struct FocusedField {
    InputField* field = nullptr;
};
}  // namespace

InputField*& InputField::Focused() {
    return SessionLocals::Current().Get<FocusedField>().field;
}

// Clears the shared pointer, or the next Click on another field would refresh a destroyed one.
InputField::~InputField() {
    if (Focused() == this) Focused() = nullptr;
}

void InputField::SetText(std::string_view value) {
    text_.clear();
    Append(value);
    Refresh();
}

bool InputField::Click() {
    if (!IsClickable()) return false;
    InputField* previous = Focused();
    // The focus moves before either Refresh, because Refresh asks isFocused whether to add the
    // caret.
    Focused() = this;
    if (previous && previous != this) previous->Refresh();  // its caret goes
    Refresh();
    return true;
}

void InputField::Deactivate() {
    if (Focused() != this) return;
    Focused() = nullptr;
    Refresh();
}

void InputField::OnDisable() {
    Deactivate();
}

void InputField::Append(std::string_view typed) {
    for (char c : typed) {
        if (characterLimit > 0 && static_cast<int>(text_.size()) >= characterLimit) return;
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = c >= '0' && c <= '9';
            // A minus is taken only as the first character, so "1-2" becomes "12".
            const bool sign = c == '-' && text_.empty();
            if (!digit && !sign) continue;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            continue;  // no control characters in a one-line field
        }
        text_ += c;
    }
}

void InputField::Update() {
    if (!isFocused()) return;
    const std::string_view typed = Input::TypedText();
    bool changed = !typed.empty();
    Append(typed);
    if (Input::GetKeyDown(Key::Backspace) && !text_.empty()) {
        // Whole UTF-8 characters: drop continuation bytes along with their lead byte.
        while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
        // The lead byte or a plain ASCII character: for "é" (C3 A9) the loop removes A9 and this
        // removes C3.
        if (!text_.empty()) text_.pop_back();
        changed = true;
    }
    if (Input::GetKeyDown(Key::Return)) {
        Deactivate();
        return;
    }
    if (changed) Refresh();
}

void InputField::Refresh() {
    if (!textComponent) return;
    textComponent->text = isFocused() ? text_ + CARET : text_;
}

}  // namespace vx
