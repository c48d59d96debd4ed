#pragma once
#include <memory>
#include <vector>

#include "engine/core/SessionLocals.h"

namespace vx {

class Engine;

/// One running game: its engine (the frame loop, the scene manager, the routines) and every piece
/// of state that was once process-wide, in its SessionLocals: the clock, the input, the random
/// generator, the HTTP client, the preference store, the application's quit, pause and covered
/// state, the screen size, the focused text field, the platform services installed, the
/// registered managers and the game's own settings, data folder and save seam.
///
/// Code reaches the session that is running through one accessor, Session::Current(), and the
/// static-looking calls built on it (`Time::deltaTime()`, `Input::GetTouch`, `Random::Range`,
/// `PreferenceStore::Instance()`, `T::Instante`). A new session is made current; a Scope makes
/// another one current for a while, so two sessions can be alive at once on one thread with
/// their frames interleaved. A session starts fresh: nothing needs resetting by hand.
class Session {
public:
    /// A fresh session, with a new engine; it becomes the current one.
    Session();
    /// Unloads the scenes, then drops what the session kept and its state, with itself current;
    /// afterwards the session that was current before (if not this one) is current again.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// The session that runs now, or null.
    static Session* Current() { return current_; }

    /// Makes a session current for as long as it lives, then restores the one before.
    class Scope {
    public:
        explicit Scope(Session& session);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Session* previous_;
        SessionLocals* previousLocals_;
    };

    Engine& engine() { return *engine_; }
    SessionLocals& locals() { return locals_; }

    /// Runs one frame of `realSeconds` with this session current, then turns the input frame
    /// over (input reported between two frames belongs to the next one).
    void RunFrame(double realSeconds);

    /// Keeps `object` alive until the engine has gone (services the scenes use while they unload,
    /// such as the ad network), and destroys it before the session's state.
    void Keep(std::shared_ptr<void> object) { kept_.push_back(std::move(object)); }

private:
    static inline Session* current_ = nullptr;
    void MakeCurrent();

    friend class Engine;

    SessionLocals locals_;  // first made, last gone
    std::vector<std::shared_ptr<void>> kept_;
    // Owned. Set by the engine itself as its construction begins and cleared as its destruction
    // ends, so that Engine::Current() finds it while its scenes start and unload.
    Engine* engine_ = nullptr;
};

}  // namespace vx
