#include "game/board/DamageNumbers.h"

#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "engine/render/DrawPreparation.h"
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
    const Camera* cam = Camera::main();
    if (numbers_.empty() || damage <= 0 || !cam) return;
    const size_t i = next_;
    next_ = (next_ + 1) % numbers_.size();
    // Side by side in threes, so the numbers of quick blows do not sit on one another.
    const float across = (static_cast<float>(i % 3) - 1) * 0.35f;
    const Vector3 s = cam->WorldToScreenPoint(target.transform->position() + Vector3{across, HEIGHT, 0});
    if (s.z <= 0) return;  // behind the camera
    Number& n = numbers_[i];
    const Transform* parent = rects_[i] ? rects_[i]->parent() : nullptr;
    auto local = [parent](Vector3 screen) { return parent ? parent->InverseTransformPoint(screen) : screen; };
    n.start = local({s.x, s.y, 0});
    n.rise = local({s.x, s.y + RISE, 0}) - n.start;
    n.age = 0;
    n.aged = false;
    if (!n.live) liveSlots_.push_back(i);
    n.live = true;
    // The digits, written into the label's string in place (a short number fits its own buffer).
    char digits[12];
    int count = 0;
    for (unsigned v = static_cast<unsigned>(damage); v > 0 && count < 12; v /= 10)
        digits[11 - count++] = static_cast<char>('0' + v % 10);
    Label* label = labels[i];
    label->text.assign(digits + 12 - count, static_cast<size_t>(count));
    label->color = target.isEnemy ? ON_ENEMY : ON_PLAYER;
    label->color.a = 0;  // placed and shown by the next picture drawn
}

void DamageNumbers::Start() {
    numbers_.assign(labels.size(), Number{});
    liveSlots_.clear();
    liveSlots_.reserve(labels.size());
    rects_.clear();
    for (Label* label : labels) {
        label->color.a = 0;
        rects_.push_back(dynamic_cast<RectTransform*>(label->transform));
    }
}

DamageNumbers::~DamageNumbers() {
    DrawPreparation::Remove(this);
}

void DamageNumbers::OnEnable() {
    DrawPreparation::Add(this, [](Component& c) { static_cast<DamageNumbers&>(c).Place(); });
}

void DamageNumbers::OnDisable() {
    DrawPreparation::Remove(this);
}

void DamageNumbers::LateUpdate() {
    if (liveSlots_.empty()) return;
    const float dt = Time::deltaTime();
    for (size_t k = 0; k < liveSlots_.size();) {
        const size_t i = liveSlots_[k];
        Number& n = numbers_[i];
        n.age += dt;
        n.aged = true;
        if (n.age / SECONDS >= 1) {
            n.live = false;
            labels[i]->color.a = 0;
            liveSlots_[k] = liveSlots_.back();
            liveSlots_.pop_back();
        } else {
            ++k;
        }
    }
}

void DamageNumbers::Place() {
    for (const size_t i : liveSlots_) {
        const Number& n = numbers_[i];
        if (!n.aged) continue;
        const float t = n.age / SECONDS;
        if (RectTransform* rt = rects_[i]) rt->SetLocalPosition(n.start + n.rise * (1 - (1 - t) * (1 - t)));
        labels[i]->color.a = t < 0.5f ? 1 : 1 - (t - 0.5f) * 2;
    }
}

int DamageNumbers::live() const {
    return static_cast<int>(liveSlots_.size());
}

}  // namespace vx
