#include "game/automation/AutomationSession.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/input/Camera.h"
#include "engine/input/GamePads.h"
#include "engine/input/Input.h"
#include "engine/net/Json.h"
#include "engine/platform/Application.h"
#include "engine/platform/MediationSdk.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiHit.h"
#include "game/automation/GameStateJson.h"
#include "game/automation/ProtocolWords.h"
#include "game/automation/StateCheck.h"
#include "game/board/MergeGrid.h"
#include "game/board/RecycleSlot.h"

namespace vx {
namespace {

using protocol::Matches;
using protocol::MAX_FRAMES;
using protocol::MAX_WAIT_SECONDS;
using protocol::ParseNumber;
using protocol::ParseSeconds;
using protocol::RestAfterWords;
using protocol::Words;

constexpr int FINGER = 0;
constexpr int DRAG_STEPS = 12;

}  // namespace

AutomationSession::AutomationSession(std::function<void()> runFrame) : runFrame_(std::move(runFrame)) {}

void AutomationSession::Frames(int count) {
    for (int i = 0; i < count && !quit_; ++i) {
        runFrame_();
        if (Application::quitRequested()) quit_ = true;
    }
}

std::optional<std::string> AutomationSession::Execute(const std::string& line) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') return std::nullopt;
    // An error answer may echo what it was sent; the answer line stays valid UTF-8 whatever
    // bytes came in.
    std::string answer = ValidUtf8(Run(line.substr(start)));
    if (answer.rfind("error", 0) == 0) ++errors_;
    return answer;
}

std::string AutomationSession::Run(const std::string& line) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) return "error: empty command";
    const std::string& cmd = w[0];
    auto argc = w.size() - 1;
    if (cmd == "wait" && argc == 1) {
        double seconds = 0;
        if (!ParseSeconds(w[1], seconds))
            return "error: wait needs seconds (0 to " + std::to_string(MAX_WAIT_SECONDS) + ")";
        if (waitRealSeconds) {
            if (!quit_) waitRealSeconds(seconds);
            if (Application::quitRequested()) quit_ = true;
        } else {
            Frames(static_cast<int>(std::lround(seconds * FRAMES_PER_SECOND)));
        }
        return "ok";
    }
    if (cmd == "frames" && argc == 1) {
        int n = 0;
        if (!protocol::ParseFrameCount(w[1], n))
            return "error: frames needs a count (0 to " + std::to_string(MAX_FRAMES) + ")";
        Frames(n);
        return "ok";
    }
    if (cmd == "wait-for" && (argc == 2 || argc == 3)) {
        double seconds = 120;
        if (argc == 3 && !ParseSeconds(w[3], seconds))
            return "error: wait-for needs seconds (0 to " + std::to_string(MAX_WAIT_SECONDS) + ")";
        return WaitFor(w[1], w[2], seconds);
    }
    if (cmd == "touch" && argc == 3) {
        float x = 0, y = 0;
        if (!ParseNumber(w[2], x) || !ParseNumber(w[3], y)) return "error: touch needs X Y";
        return Touch(w[1], x, y);
    }
    if (cmd == "drag" && argc == 2) {
        int a = 0, b = 0;
        // "recycle" is the recycle slot beside the board, the drop target after the cells.
        if (w[2] == "recycle" && MergeGrid::Instante)
            b = MergeGrid::Instante->RecycleTargetIndex();
        else if (!ParseNumber(w[2], b))
            return "error: drag needs two cell numbers, or a cell and recycle";
        if (!ParseNumber(w[1], a)) return "error: drag needs two cell numbers, or a cell and recycle";
        return Drag(a, b);
    }
    if (cmd == "press" && argc == 1) return Press(w[1]);
    if (cmd == "key" && argc == 1) return KeyPress(w[1]);
    if (cmd == "pad" && argc == 1) return Pad(w[1]);
    if (cmd == "text" && argc >= 1) return TypeInto(w[1], argc >= 2 ? RestAfterWords(line, 2) : "");
    if (cmd == "ad" && argc == 1 && (w[1] == "complete" || w[1] == "close")) {
        // As if the player watched the ad on screen to the end, or closed it early.
        if (!MediationSdk::Agent().EndAdOnScreen(w[1] == "complete")) return "error: no ad on screen";
        Frames(1);
        return "ok";
    }
    if (cmd == "state" && argc == 0) return DumpJson(BuildGameState());
    if (cmd == "pref-get" && argc == 1) return PrefGet(w[1]);
    if (cmd == "pref-set" && argc >= 3) {
        // The value is the rest of the line, so texts may hold spaces.
        return PrefSet(w[1], w[2], RestAfterWords(line, 3));
    }
    if (cmd == "pref-delete" && argc == 1) {
        // "ok" means kept: the writes held back since the start are committed first.
        PreferenceStore::Instance().EndBatch();
        return PreferenceStore::Instance().DeleteKey(w[1])
                   ? "ok"
                   : "error: the preference store did not keep the delete (see the log)";
    }
    if (cmd == "screenshot" && argc >= 1) {
        std::string file = RestAfterWords(line, 1);
        return SaveScreenshot(file) ? "ok" : "error: cannot write the screenshot " + file;
    }
    if (cmd == "quit" && argc == 0) {
        quit_ = true;
        return "ok";
    }
    return "error: unknown command or wrong arguments: " + line;
}

std::string AutomationSession::WaitFor(const std::string& path, const std::string& value, double seconds) {
    const long limit = std::lround(seconds * FRAMES_PER_SECOND);
    // Compiled once; each frame only looks at the one value.
    const StateCheck check(path, value);
    for (long frame = 0;; ++frame) {
        if (check.Holds()) return "ok";
        if (frame >= limit || quit_) {
            const nlohmann::json state = BuildGameStateField(path.substr(0, path.find('.')));
            const nlohmann::json* v = FindStatePath(state, path);
            return fmt::format("error: {} is {} after {} s, not {}", path, v ? DumpJson(*v) : "absent",
                               seconds, value);
        }
        Frames(1);
    }
}

std::string AutomationSession::Touch(const std::string& phase, float x, float y) {
    if (phase == "began") {
        Input::PressTouch(FINGER, {x, y});
        touching_ = true;
    } else if (phase == "moved") {
        if (!touching_) return "error: no touch in progress";
        Input::MoveTouch(FINGER, {x, y});
    } else if (phase == "ended") {
        if (!touching_) return "error: no touch in progress";
        Input::ReleaseTouch(FINGER, {x, y});
        touching_ = false;
    } else {
        return "error: touch phase must be began, moved or ended";
    }
    Frames(1);
    return "ok";
}

std::string AutomationSession::KeyPress(const std::string& name) {
    static constexpr std::pair<std::string_view, Key> KEYS[] = {
        {"up", Key::Up},         {"down", Key::Down},   {"left", Key::Left},
        {"right", Key::Right},   {"tab", Key::Tab},     {"backtab", Key::BackTab},
        {"enter", Key::Return},  {"space", Key::Space}, {"backspace", Key::Backspace},
        {"escape", Key::Escape},
    };
    for (const auto& [keyName, key] : KEYS) {
        if (keyName != name) continue;
        auto feed = [this, key = key](bool down) {
            if (keyFeed) {
                keyFeed(key, down);
            } else if (down) {
                Input::PressKey(key);
            } else {
                Input::ReleaseKey(key);
            }
        };
        feed(true);
        Frames(1);
        feed(false);
        Frames(1);
        return "ok";
    }
    return "error: key must be up, down, left, right, tab, backtab, enter, space, backspace or escape";
}

std::string AutomationSession::Pad(const std::string& what) {
    if (!pads) return "error: game controllers need the window build";
    if (what == "attach" || what == "detach") {
        if (!(what == "attach" ? pads->AttachVirtual() : pads->DetachVirtual()))
            return "error: cannot " + what + " the virtual game controller";
        Frames(2);  // the controller arrives (or leaves) as an event, as a real one does
        return "ok";
    }
    PadButton button;
    if (!GamePads::ButtonNamed(what, button))
        return "error: pad needs attach, detach or a button: a, b, up, down, left, right, lb, rb";
    if (!pads->SetVirtualButton(button, true)) return "error: no virtual game controller (pad attach)";
    Frames(1);
    pads->SetVirtualButton(button, false);
    Frames(1);
    return "ok";
}

std::optional<Vector2> AutomationSession::CellScreenPoint(int cell) const {
    MergeGrid* grid = MergeGrid::Instante;
    Camera* cam = Camera::main();
    if (grid && grid->recycleSlot && cell == grid->RecycleTargetIndex())
        return grid->recycleSlot->ScreenPoint();
    if (!grid || !cam || cell < 0 || cell >= static_cast<int>(grid->_allGridSlots.size()) ||
        !grid->_allGridSlots[static_cast<size_t>(cell)])
        return std::nullopt;
    Vector3 p =
        cam->WorldToScreenPoint(grid->_allGridSlots[static_cast<size_t>(cell)]->transform->position());
    return Vector2{p.x, p.y};
}

std::string AutomationSession::Drag(int from, int to) {
    auto a = CellScreenPoint(from);
    auto b = CellScreenPoint(to);
    if (!a || !b) return "error: no board cell " + std::to_string(a ? to : from);
    // As a finger would: down on the unit, a steady slide, a short rest, up over the target.
    Input::PressTouch(FINGER, *a);
    Frames(1);
    for (int i = 1; i <= DRAG_STEPS; ++i) {
        float t = static_cast<float>(i) / DRAG_STEPS;
        Input::MoveTouch(FINGER, *a + (*b - *a) * t);
        Frames(1);
    }
    Frames(3);
    Input::ReleaseTouch(FINGER, *b);
    Frames(1);
    // Let the drop animation finish so the next command sees the result.
    MergeGrid* grid = MergeGrid::Instante;
    for (int i = 0; i < FRAMES_PER_SECOND && grid && !grid->canMove; ++i) Frames(1);
    return "ok";
}

std::string AutomationSession::Press(const std::string& name) {
    SceneManager* sm = SceneManager::Current();
    GameObject* target = nullptr;
    // Buttons and toggles (the settings switches) are pressed alike.
    auto clickable = [](GameObject* o) -> Selectable* {
        if (Button* b = o->GetComponent<Button>()) return b;
        return o->GetComponent<Toggle>();
    };
    // The active scene's buttons, then those that survive scene changes (the ads' own).
    for (Scene* scene : {sm ? sm->activeScene() : nullptr, sm ? sm->persistentScene() : nullptr}) {
        if (!scene) continue;
        // Prefer an active button of that name; several objects may share a name.
        for (auto& o : scene->objects()) {
            if (o->name != name || !clickable(o.get())) continue;
            if (!target || (o->activeInHierarchy() && !target->activeInHierarchy())) target = o.get();
        }
    }
    if (!target) return "error: no button named " + name;
    Selectable* button = clickable(target);
    if (!target->activeInHierarchy()) return "error: " + name + " is not active";
    if (!button->interactable) {
        // As a finger's press would, the locked button still says why it does nothing.
        button->Refuse();
        return "error: " + name + " is not interactable";
    }
    // As a finger would: the press lands only where the button is the top-most clickable thing,
    // so a button under a modal backdrop or a full-screen ad cannot be pressed through it.
    if (auto* rect = dynamic_cast<RectTransform*>(target->transform)) {
        float x = 0, y = 0, w = 0, h = 0;
        rect->ScreenRect(x, y, w, h);
        Selectable* top = UiHit::FindSelectableAt(
            {sm ? sm->activeScene() : nullptr, sm ? sm->persistentScene() : nullptr}, {x + w / 2, y + h / 2});
        if (top != button)
            return "error: " + name + " is covered" + (top ? " by " + top->gameObject->name : std::string());
    }
    button->Click();
    Frames(1);
    return "ok";
}

std::string AutomationSession::TypeInto(const std::string& name, const std::string& value) {
    SceneManager* sm = SceneManager::Current();
    Scene* scene = sm ? sm->activeScene() : nullptr;
    InputField* field = nullptr;
    if (scene) {
        for (auto& o : scene->objects()) {
            if (o->name != name) continue;
            if (InputField* f = o->GetComponent<InputField>(); f && (!field || o->activeInHierarchy()))
                field = f;
        }
    }
    if (!field) return "error: no text field named " + name;
    if (!field->gameObject->activeInHierarchy()) return "error: " + name + " is not active";
    if (!field->Click()) return "error: " + name + " is not interactable";
    // As a player would: focus the field, replace what it holds, and leave it.
    field->SetText(value);
    field->Deactivate();
    Frames(1);
    return "ok";
}

std::string AutomationSession::PrefGet(const std::string& key) {
    PreferenceStore& prefs = PreferenceStore::Instance();
    if (!prefs.HasKey(key)) return "null";
    // An int key answers its number, a text key its text as a JSON string.
    const std::string sentinel = "\x01";
    std::string text = prefs.GetString(key, sentinel);
    if (text != sentinel) return DumpJson(nlohmann::json(text));
    return std::to_string(prefs.GetInt(key));
}

std::string AutomationSession::PrefSet(const std::string& key, const std::string& kind,
                                       const std::string& value) {
    PreferenceStore& prefs = PreferenceStore::Instance();
    // "ok" means kept: the writes held back since the start are committed first, and this one on
    // its own.
    prefs.EndBatch();
    if (kind == "int") {
        int v = 0;
        if (!ParseNumber(value, v)) return "error: not an int: " + value;
        return prefs.SetInt(key, v) ? "ok"
                                    : "error: the preference store did not keep the write (see the log)";
    }
    if (kind == "text") {
        return prefs.SetString(key, value)
                   ? "ok"
                   : "error: the preference store did not keep the write (see the log)";
    }
    return "error: kind must be int or text";
}

}  // namespace vx
