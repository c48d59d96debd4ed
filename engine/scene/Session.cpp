/*
 * Sets up and tears down a game session and switches which one the static accessors reach. The
 * current session and the current SessionLocals are separate pointers, so MakeCurrent, Scope and
 * the destructor change them together.
 */
#include "engine/scene/Session.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

namespace vx {

Session::Session() {
    MakeCurrent();
    new Engine();  // sets engine_
}

Session::~Session() {
    Session* previous = current_ == this ? nullptr : current_;
    SessionLocals* previousLocals = previous ? &previous->locals_ : nullptr;
    MakeCurrent();
    delete engine_;                           // clears engine_
    while (!kept_.empty()) kept_.pop_back();  // the newest first
    locals_.Clear();
    current_ = previous;
    SessionLocals::MakeCurrent(previousLocals);
}

void Session::MakeCurrent() {
    current_ = this;
    SessionLocals::MakeCurrent(&locals_);
}

// Installing the new locals also returns the previous ones for the destructor to restore, so
// nested scopes must end in reverse order.
Session::Scope::Scope(Session& session)
    : previous_(Session::current_), previousLocals_(SessionLocals::MakeCurrent(&session.locals_)) {
    Session::current_ = &session;
}

Session::Scope::~Scope() {
    Session::current_ = previous_;
    SessionLocals::MakeCurrent(previousLocals_);
}

void Session::RunFrame(double realSeconds) {
    Scope scope(*this);
    engine_->RunFrame(realSeconds);
    Input::NewFrame();
}

}  // namespace vx
