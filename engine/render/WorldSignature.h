#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/WorldPass.h"

namespace vx {

class MeshShape;

/// Everything WorldPass::Prepare reads, written down frame by frame: the view (the camera's
/// placement and lens, the letterbox, the shake) and, for each shape in order, its object's world
/// placement and the shape's own primitive, size, turn, offset, colour, draw group, sort point
/// and badge. Two frames with equal signatures prepare the very same world, so a frame whose
/// world did not change (a lobby where only a button moves) need not transform and sort it again.
/// Keep it in step with what Prepare reads.
class WorldSignature {
public:
    /// Writes down this frame's world; true when it differs from the one written down last (or
    /// there was none).
    bool Update(const WorldPass::View& view, const std::vector<const MeshShape*>& shapes);
    /// Forgets the last world: the next Update differs.
    void Clear();

private:
    void Put(float v);
    void Put(uint32_t v) { next_.push_back(v); }
    void Put(const void* p);
    void Put(Vector3 v);
    void Put(Quaternion q);
    void Put(Color c);

    std::vector<uint32_t> last_, next_;
    std::string lastBadges_, nextBadges_;
    bool valid_ = false;
};

}  // namespace vx
