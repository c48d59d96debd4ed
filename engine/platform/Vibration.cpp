/*
 * Passes vibration requests to the session's handler and counts them, both kept in one
 * session-local struct.
 */
#include "engine/platform/Vibration.h"

#include "engine/core/SessionLocals.h"
#include "engine/store/PreferenceStore.h"

namespace vx {
namespace {
struct Vibrations {
    int count = 0;
    std::function<void(int milliseconds, int amplitude)> handler;
};
Vibrations& Current() {
    return SessionLocals::Current().Get<Vibrations>();
}
}  // namespace

void Vibration::Vibrate(int milliseconds, int amplitude) {
    // A preference that was never set reads as 1, so vibration starts out on. Requests stopped
    // here are not counted.
    if (PreferenceStore::Instance().GetInt("vibration", 1) == 0) return;
    Vibrations& v = Current();
    // Counted with or without a handler, so headless sessions count too.
    ++v.count;
    if (v.handler) v.handler(milliseconds, amplitude);
}

int Vibration::Count() {
    return Current().count;
}

std::function<void(int milliseconds, int amplitude)>& Vibration::handler() {
    return Current().handler;
}

}  // namespace vx
