/*
 * Holds an object's components and turns changes of its activity into lifecycle calls on the
 * behaviours below it. SetActive notes the effective state, flips the flag and lets
 * OnHierarchyChanged compare before and after. While the scene is building, both this path and
 * Attach hold the calls back, and the scene makes them later.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"

namespace vx {

GameObject::GameObject(Scene* scene, std::string name_, bool rectTransform)
    : name(std::move(name_)), scene_(scene) {
    std::unique_ptr<Transform> t;
    if (rectTransform) {
        t = std::make_unique<RectTransform>();
    } else {
        t = std::make_unique<Transform>();
    }
    transform = t.get();
    t->gameObject = this;
    t->transform = transform;
    // Added directly rather than through Attach, and first, which the destructor's order relies
    // on.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of attachment; the transform (first) goes last.
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    if (!activeSelf_ || !scene_ || !scene_->running()) return false;
    for (Transform* p = transform->parent(); p; p = p->parent()) {
        if (!p->gameObject->activeSelf_) return false;
    }
    return true;
}

size_t GameObject::ChildCount() const {
    return transform->childCount();
}
GameObject* GameObject::ChildObject(size_t index) const {
    return transform->GetChild(index)->gameObject;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Must be read before the flag changes, or the comparison would never see a difference.
    bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    if (scene_) scene_->StructureChanged();
    OnHierarchyChanged(wasActive);
}

void GameObject::OnHierarchyChanged(bool wasActive) {
    if (!scene_ || scene_->building()) return;
    bool now = activeInHierarchy();
    // Switching on a child of an inactive parent ends here: it was inactive before and still is.
    if (wasActive == now) return;
    BehaviourScratch scratch;
    std::vector<Behaviour*>& list = scratch.list();
    // Inactive objects are included because after a deactivation the whole subtree already counts
    // as inactive, and an active-only search would return nothing.
    CollectBehaviours(list, false);
    if (!now) {
        for (Behaviour* b : list) b->RunDisable();
        return;
    }
    Behaviour::RunActivation(list);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject = this;
    c->transform = transform;
    components_.push_back(std::move(component));
    if (scene_) scene_->StructureChanged();
    Behaviour* b = c->AsBehaviour();
    if (b && scene_ && !scene_->building() && activeInHierarchy()) {
        b->RunAwake();
        // Asked again because Awake may have disabled the behaviour or deactivated the object.
        if (b->enabled() && activeInHierarchy()) b->RunEnable();
    }
}

void GameObject::CollectBehaviours(std::vector<Behaviour*>& out, bool onlyActive) const {
    // An inactive object cuts off its whole branch; otherwise parents are listed before their
    // children, in order of attachment.
    if (onlyActive && !activeInHierarchy()) return;
    for (auto& c : components_) {
        if (Behaviour* b = c->AsBehaviour()) out.push_back(b);
    }
    for (Transform* child : transform->children()) child->gameObject->CollectBehaviours(out, onlyActive);
}

bool GameObject::SendMessage(std::string_view method) {
    return SendMessage(MethodId(method), method);
}

bool GameObject::SendMessage(uint32_t methodId, std::string_view method) {
    bool any = false;
    // Index loop: a called method may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The call stands left of the ||, so later behaviours are still called after one has
        // answered true.
        if (Behaviour* b = components_[i]->AsBehaviour()) any = b->CallMethod(methodId, method) || any;
    }
    return any;
}

}  // namespace vx
