/*
 * Flattens the view and the shapes into a list of 32-bit words, with the badge texts joined in one
 * string beside it, and compares both with those of the previous Update. The Put overloads append
 * to next_, so the order of the calls is the layout of the signature. Each Update then becomes the
 * reference for the following one.
 */
#include "engine/render/WorldSignature.h"

#include <bit>
#include <cstring>

#include "engine/input/Camera.h"
#include "engine/render/MeshShape.h"
#include "engine/scene/Transform.h"

namespace vx {

void WorldSignature::Put(float v) {
    // Bit for bit: the same bits prepare the same vertices (-0 and +0, NaNs, all told apart).
    next_.push_back(std::bit_cast<uint32_t>(v));
}

void WorldSignature::Put(const void* p) {
    // Widened to 64 bits before the shift, since shifting a 32-bit value by 32 is undefined. Only
    // the address is recorded, not what it points at.
    const auto bits = reinterpret_cast<uintptr_t>(p);
    next_.push_back(static_cast<uint32_t>(bits));
    next_.push_back(static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32));
}

void WorldSignature::Put(Vector3 v) {
    Put(v.x);
    Put(v.y);
    Put(v.z);
}

void WorldSignature::Put(Quaternion q) {
    Put(q.x);
    Put(q.y);
    Put(q.z);
    Put(q.w);
}

void WorldSignature::Put(Color c) {
    Put(c.r);
    Put(c.g);
    Put(c.b);
    Put(c.a);
}

void WorldSignature::Clear() {
    valid_ = false;
    last_.clear();
    lastBadges_.clear();
}

bool WorldSignature::Update(const WorldPass::View& view, const std::vector<const MeshShape*>& shapes) {
    next_.clear();
    nextBadges_.clear();
    Put(view.camera);
    // Without a camera, the null pointer's two zero words stand alone.
    if (const Camera* cam = view.camera) {
        Put(cam->transform->position());
        Put(cam->transform->rotation());
        Put(cam->fieldOfView);
        Put(cam->aspect());
        Put(cam->nearClip);
        Put(cam->farClip);
        Put(static_cast<uint32_t>(cam->pixelWidth));
        Put(static_cast<uint32_t>(cam->pixelHeight));
    }
    Put(view.box.x);
    Put(view.box.y);
    Put(view.box.width);
    Put(view.box.height);
    Put(view.box.scale);
    Put(view.offset.x);
    Put(view.offset.y);
    Put(static_cast<uint32_t>(shapes.size()));
    for (const MeshShape* shape : shapes) {
        const Transform& tr = *shape->transform;
        Put(shape);
        Put(tr.position());
        Put(tr.rotation());
        Put(tr.lossyScale());
        Put(static_cast<uint32_t>(shape->primitive));
        Put(shape->size);
        Put(shape->offset);
        Put(shape->rotation);
        Put(shape->CurrentColor());
        Put(static_cast<uint32_t>(shape->drawGroup));
        Put(static_cast<uint32_t>(shape->sortAtPoint));
        Put(shape->sortPoint);
        // A hidden or empty badge adds just a 0, so recolouring it while hidden changes nothing
        // here.
        const bool badge = !shape->badge.empty() && shape->badgeVisible;
        Put(static_cast<uint32_t>(badge));
        if (badge) {
            // Lengths keep the joined texts apart: "ab" then "c" and "a" then "bc" both join to
            // "abc", but record 2, 1 and 1, 2.
            Put(static_cast<uint32_t>(shape->badge.size()));
            nextBadges_ += shape->badge;
            Put(shape->badgeColor);
            Put(shape->badgeBackground);
            Put(shape->badgeHeight);
            Put(shape->badgeSize);
        }
    }
    // The sizes are compared first, so memcmp stays within both lists.
    const bool same = valid_ && next_.size() == last_.size() && nextBadges_ == lastBadges_ &&
                      std::memcmp(next_.data(), last_.data(), next_.size() * sizeof(uint32_t)) == 0;
    // Swapping keeps both buffers' storage for reuse by later frames.
    std::swap(next_, last_);
    std::swap(nextBadges_, lastBadges_);
    valid_ = true;
    return !same;
}

}  // namespace vx
