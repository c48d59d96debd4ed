#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"

namespace vx {

/// A one-line text field: a click focuses it, then typed text goes into it (Input::TypedText),
/// Backspace removes the last character and Return ends the editing. Its label shows the text.
/// Only one field of a session is focused at a time.
class InputField : public Selectable {
public:
    enum class ContentType {
        Standard,       // any text
        IntegerNumber,  // digits, with an optional leading minus sign
    };

    Label* textComponent = nullptr;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 16;  // bytes; 0 = no limit

    ~InputField() override;

    const std::string& text() const { return text_; }
    /// Replaces the text as typing it would (filtered by the content type, cut at the limit).
    void SetText(std::string_view value);
    bool isFocused() const { return Focused() == this; }
    /// Whether any field takes the keyboard now (Return and Backspace are its own then).
    static bool AnyFocused() { return Focused() != nullptr; }
    /// Focuses the field (and unfocuses any other one).
    bool Click() override;
    void Deactivate();

    void Update() override;
    void OnDisable() override;

private:
    void Append(std::string_view typed);
    void Refresh();

    /// The current session's focused field.
    static InputField*& Focused();

    std::string text_;
};

}  // namespace vx
