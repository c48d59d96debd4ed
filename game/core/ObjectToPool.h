#pragma once
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace vx {

/// One pool entry: the name callers ask for, the template copies are made from, how many are
/// made at start, and every copy ever made (in creation order; the list only grows).
struct ObjectToPool {
    std::string name;
    ObjectTemplate templateObject;
    int count = 0;
    std::vector<GameObject*> allObjects;
};

}  // namespace vx
