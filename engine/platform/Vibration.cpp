#include "engine/platform/Vibration.h"

#include "engine/store/PreferenceStore.h"

namespace vx {
namespace {
int g_count = 0;
}

void Vibration::Vibrate(int milliseconds, int amplitude) {
    if (PreferenceStore::Instance().GetInt("vibration", 1) == 0) return;
    ++g_count;
    if (handler) handler(milliseconds, amplitude);
}

int Vibration::Count() {
    return g_count;
}
void Vibration::ResetCount() {
    g_count = 0;
}

}  // namespace vx
