#include "game/scenery/CustomerChanger.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace vx {

// Each draw is one of 0, 1, 2, 3 (the upper bound is excluded), so "even" is exactly half the
// outcomes and the four looks come up equally often.
void CustomerChanger::Start() {
    const int hairDraw = Random::Range(0, 4);
    const int glassesDraw = Random::Range(0, 4);
    if (hair) hair->SetActive(hairDraw % 2 == 0);
    if (glasses) glasses->SetActive(glassesDraw % 2 == 0);
}

}  // namespace vx
