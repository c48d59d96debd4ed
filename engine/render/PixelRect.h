#pragma once
#include <algorithm>
#include <cmath>

namespace vx {

/// A rectangle of whole pixels of a render target, [left, right) × [top, bottom), y down: where a
/// part of a frame drew, and the part of the picture drawn and shown again. Empty when it covers
/// no pixel.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    long long area() const { return empty() ? 0 : static_cast<long long>(right - left) * (bottom - top); }
    int width() const { return empty() ? 0 : right - left; }
    int height() const { return empty() ? 0 : bottom - top; }
    bool operator==(const PixelRect&) const = default;

    /// The smallest rectangle holding both (an empty one adds nothing).
    void Add(const PixelRect& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
    }
    PixelRect Intersect(const PixelRect& o) const {
        PixelRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                    std::min(bottom, o.bottom)};
        return r.empty() ? PixelRect{} : r;
    }
    bool Overlaps(const PixelRect& o) const { return !Intersect(o).empty(); }

    /// Every pixel that anything drawn inside the float rectangle [x0, x1) × [y0, y1) can touch,
    /// however the renderer rounds its edges: a pixel of margin on each side.
    static PixelRect Around(float x0, float y0, float x1, float y1) {
        if (!(x1 >= x0) || !(y1 >= y0)) return {};
        // Far outside any target nothing is drawn; the clamp keeps the arithmetic in range.
        static constexpr float FAR = 1e7f;
        auto low = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -FAR, FAR))) - 1; };
        auto high = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -FAR, FAR))) + 1; };
        return {low(x0), low(y0), high(x1), high(y1)};
    }
};

}  // namespace vx
