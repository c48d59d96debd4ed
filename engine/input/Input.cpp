/*
 * Turns reports of touches, keys and typed text into state that the game reads frame by frame,
 * held separately for each session. The feed methods change touch slots and key flags at once;
 * NewFrame then ages them, dropping finished touches, applying postponed ends and presses, and
 * clearing what lasts a single frame. A finger has at most one slot, found by its id, and the
 * slots in use stay packed at the front of a fixed array.
 */
#include "engine/input/Input.h"

#include <array>

#include "engine/core/SessionLocals.h"

namespace vx {
namespace {
// Sizes the key arrays from the last enumerator, BackTab (10 keys); a key added after it would
// index past their end.
constexpr int KEY_COUNT = static_cast<int>(Key::BackTab) + 1;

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
    bool anyDown = false;  // some entry of `down` is set
    std::array<bool, KEY_COUNT> up{};
    std::array<char, Input::MAX_TYPED_BYTES + 1> typed{};
    int typedLength = 0;
};

// The current session's touches and keys.
State& Current() {
    return SessionLocals::Current().Get<State>();
}

bool Down(TouchPhase p) {
    return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary;
}

Slot* Find(int fingerId) {
    State& in = Current();
    for (int i = 0; i < in.count; ++i) {
        if (in.slots[i].touch.fingerId == fingerId) return &in.slots[i];
    }
    return nullptr;
}

// Shared end of a release and a cancel; a cancel keeps the last position, having none of its own.
// A touch still in Began only notes the end for NewFrame to show, while one in Moved or Stationary
// changes phase at once.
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
    return Current().count;
}

Touch Input::GetTouch(int index) {
    State& in = Current();
    if (index < 0 || index >= in.count) return Touch{};
    return in.slots[index].touch;
}

bool Input::GetKey(Key key) {
    return Current().held[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
    return Current().down[KeyIndex(key)];
}
bool Input::AnyKeyDown() {
    return Current().anyDown;
}
bool Input::GetKeyUp(Key key) {
    return Current().up[KeyIndex(key)];
}

// A tap within frame 1 stays Began with endPending set; the call for frame 2 turns it into Ended,
// and the call for frame 3 drops it.
void Input::NewFrame() {
    State& in = Current();
    in.typedLength = 0;
    int kept = 0;
    for (int i = 0; i < in.count; ++i) {
        // A copy, since kept slots move forward; `kept` never passes `i`, so no unread slot is
        // overwritten.
        Slot s = in.slots[i];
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
        in.slots[kept++] = s;
    }
    in.count = kept;
    in.down.fill(false);
    in.anyDown = false;
    in.up.fill(false);
}

void Input::PressTouch(int fingerId, Vector2 position) {
    State& in = Current();
    if (Slot* s = Find(fingerId)) {
        if (!Down(s->touch.phase)) {
            // The slot still shows the old touch's end in this frame, so the new press waits for
            // NewFrame.
            s->pressPending = true;
            s->pressPosition = position;
        }
        return;
    }
    // An eleventh finger is dropped, and its later moves and release find no slot and do nothing.
    if (in.count == MAX_TOUCHES) return;
    Slot& s = in.slots[in.count++];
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
    // Began is left alone so that the frame still shows the press.
    if (s->touch.phase == TouchPhase::Stationary) s->touch.phase = TouchPhase::Moved;
}

void Input::ReleaseTouch(int fingerId, Vector2 position) {
    Lift(fingerId, position, false, TouchPhase::Ended);
}

void Input::CancelTouch(int fingerId) {
    Lift(fingerId, {}, true, TouchPhase::Canceled);
}

void Input::PressKey(Key key) {
    State& in = Current();
    int k = KeyIndex(key);
    if (in.held[k]) return;
    in.held[k] = true;
    in.down[k] = true;
    in.anyDown = true;
}

void Input::ReleaseKey(Key key) {
    State& in = Current();
    int k = KeyIndex(key);
    if (!in.held[k]) return;
    // `down` stays set, so a key tapped within one frame reports both its press and its release.
    in.held[k] = false;
    in.up[k] = true;
}

std::string_view Input::TypedText() {
    State& in = Current();
    return {in.typed.data(), static_cast<size_t>(in.typedLength)};
}

void Input::TypeText(std::string_view utf8) {
    State& in = Current();
    for (char c : utf8) {
        if (in.typedLength >= MAX_TYPED_BYTES) return;
        in.typed[static_cast<size_t>(in.typedLength++)] = c;
    }
}

void Input::Reset() {
    Current() = State{};
}

}  // namespace vx
