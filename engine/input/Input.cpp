#include "engine/input/Input.h"

#include <array>

namespace vx {
namespace {
constexpr int KEY_COUNT = static_cast<int>(Key::Backspace) + 1;

struct Slot {
    Touch touch;
    Vector2 frameStart;       // position at the start of the frame, for deltaPosition
    bool endPending = false;  // lifted in the frame it began: shown Ended in the next frame
    TouchPhase pendingEnd = TouchPhase::Ended;
    bool pressPending = false;  // pressed again in the frame it ended: Began in the next frame
    Vector2 pressPosition;
};

// Fixed storage: reading and feeding input never touches the heap.
struct State {
    std::array<Slot, Input::MAX_TOUCHES> slots;
    int count = 0;
    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> down{};
    std::array<bool, KEY_COUNT> up{};
    std::array<char, Input::MAX_TYPED_BYTES + 1> typed{};
    int typedLength = 0;
};

State g_input;

bool Down(TouchPhase p) {
    return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary;
}

Slot* Find(int fingerId) {
    for (int i = 0; i < g_input.count; ++i) {
        if (g_input.slots[i].touch.fingerId == fingerId) return &g_input.slots[i];
    }
    return nullptr;
}

void Lift(int fingerId, Vector2 position, bool keepPosition, TouchPhase phase) {
    Slot* s = Find(fingerId);
    if (!s) return;
    if (!Down(s->touch.phase)) {
        s->pressPending = false;  // pressed and lifted again within one frame: too quick to show
        return;
    }
    if (s->endPending) return;
    if (!keepPosition) {
        s->touch.position = position;
        s->touch.deltaPosition = position - s->frameStart;
    }
    if (s->touch.phase == TouchPhase::Began) {
        s->endPending = true;
        s->pendingEnd = phase;
    } else {
        s->touch.phase = phase;
    }
}

int KeyIndex(Key key) {
    return static_cast<int>(key);
}
}  // namespace

int Input::touchCount() {
    return g_input.count;
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= g_input.count) return Touch{};
    return g_input.slots[index].touch;
}

bool Input::GetKey(Key key) {
    return g_input.held[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
    return g_input.down[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    return g_input.up[KeyIndex(key)];
}

void Input::NewFrame() {
    g_input.typedLength = 0;
    int kept = 0;
    for (int i = 0; i < g_input.count; ++i) {
        Slot s = g_input.slots[i];
        if (!Down(s.touch.phase)) {
            if (!s.pressPending) continue;
            s.touch = Touch{s.touch.fingerId, s.pressPosition, {}, TouchPhase::Began};
            s.pressPending = false;
        } else if (s.endPending) {
            s.touch.phase = s.pendingEnd;
            s.endPending = false;
        } else {
            s.touch.phase = TouchPhase::Stationary;
        }
        s.frameStart = s.touch.position;
        s.touch.deltaPosition = {};
        g_input.slots[kept++] = s;
    }
    g_input.count = kept;
    g_input.down.fill(false);
    g_input.up.fill(false);
}

void Input::PressTouch(int fingerId, Vector2 position) {
    if (Slot* s = Find(fingerId)) {
        if (!Down(s->touch.phase)) {
            s->pressPending = true;
            s->pressPosition = position;
        }
        return;
    }
    if (g_input.count == MAX_TOUCHES) return;
    Slot& s = g_input.slots[g_input.count++];
    s = Slot{};
    s.touch = Touch{fingerId, position, {}, TouchPhase::Began};
    s.frameStart = position;
}

void Input::MoveTouch(int fingerId, Vector2 position) {
    Slot* s = Find(fingerId);
    if (!s) return;
    if (!Down(s->touch.phase)) {
        if (s->pressPending) s->pressPosition = position;
        return;
    }
    if (s->endPending) return;
    s->touch.position = position;
    s->touch.deltaPosition = position - s->frameStart;
    if (s->touch.phase == TouchPhase::Stationary) s->touch.phase = TouchPhase::Moved;
}

void Input::ReleaseTouch(int fingerId, Vector2 position) {
    Lift(fingerId, position, false, TouchPhase::Ended);
}

void Input::CancelTouch(int fingerId) {
    Lift(fingerId, {}, true, TouchPhase::Canceled);
}

void Input::PressKey(Key key) {
    int k = KeyIndex(key);
    if (g_input.held[k]) return;
    g_input.held[k] = true;
    g_input.down[k] = true;
}

void Input::ReleaseKey(Key key) {
    int k = KeyIndex(key);
    if (!g_input.held[k]) return;
    g_input.held[k] = false;
    g_input.up[k] = true;
}

std::string_view Input::TypedText() {
    return {g_input.typed.data(), static_cast<size_t>(g_input.typedLength)};
}

void Input::TypeText(std::string_view utf8) {
    for (char c : utf8) {
        if (g_input.typedLength >= MAX_TYPED_BYTES) return;
        g_input.typed[static_cast<size_t>(g_input.typedLength++)] = c;
    }
}

void Input::Reset() {
    g_input = State{};
}

}  // namespace vx
