#include "game/board/DamageNumbers.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Label.h"
#include "game/board/Entity.h"

namespace vx {

namespace {
// Hits on the enemy are the player's: gold-white; hits on the player's units are red.
constexpr Color ON_ENEMY{1.0f, 0.95f, 0.70f, 1};
constexpr Color ON_PLAYER{1.0f, 0.42f, 0.36f, 1};
}  // namespace

void DamageNumbers::Show(const Entity& target, int damage) {
    if (numbers_.empty() || damage <= 0) return;
    const size_t i = next_;
    next_ = (next_ + 1) % numbers_.size();
    Number& n = numbers_[i];
    // Side by side in threes, so the numbers of quick blows do not sit on one another.
    const float across = (static_cast<float>(i % 3) - 1) * 0.35f;
    n.at = target.transform->position() + Vector3{across, HEIGHT, 0};
    n.age = 0;
    if (!n.live) ++live_;
    n.live = true;
    Label* label = labels[i];
    char digits[16];
    const auto end = fmt::format_to_n(digits, sizeof digits, "{}", damage);
    label->text.assign(digits, end.out);  // a short number fits the string's own buffer
    label->color = target.isEnemy ? ON_ENEMY : ON_PLAYER;
    label->color.a = 0;  // placed and shown by the next LateUpdate
}

void DamageNumbers::Start() {
    numbers_.assign(labels.size(), Number{});
    for (Label* label : labels) label->color.a = 0;
}

void DamageNumbers::LateUpdate() {
    if (live_ == 0) return;
    const Camera* cam = Camera::main();
    for (size_t i = 0; i < numbers_.size(); ++i) {
        Number& n = numbers_[i];
        if (!n.live) continue;
        Label* label = labels[i];
        n.age += Time::deltaTime();
        const float t = n.age / SECONDS;
        if (t >= 1 || !cam) {
            n.live = false;
            --live_;
            label->color.a = 0;
            continue;
        }
        const Vector3 s = cam->WorldToScreenPoint(n.at);
        if (s.z <= 0) {
            label->color.a = 0;
            continue;
        }
        if (auto* rt = dynamic_cast<RectTransform*>(label->transform))
            rt->SetPosition({s.x, s.y + RISE * (1 - (1 - t) * (1 - t)), 0});  // quick, then slowing
        label->color.a = t < 0.5f ? 1 : 1 - (t - 0.5f) * 2;
    }
}

int DamageNumbers::live() const {
    return live_;
}

}  // namespace vx
