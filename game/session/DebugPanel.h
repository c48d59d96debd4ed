#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/InputField.h"

namespace vx {

/// A tester's panel: sets the gold directly.
class DebugPanel : public Behaviour {
public:
    /// The money field's text (the debug build's text input).
    InputField* debugMoneyInputField = nullptr;

    /// Parses the field as a decimal integer and makes it the gold; text that is not an integer
    /// changes nothing.
    void SetMoneyDebug();
};

}  // namespace vx
