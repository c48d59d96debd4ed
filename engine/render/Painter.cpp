#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/SpanRaster.h"

namespace vx {
namespace {

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex Vertex(float x, float y, SDL_Color c) {
    SDL_Vertex v;
    v.position = {x, y};
    v.color = c;
    v.tex_coord = {0, 0};
    return v;
}

// Segments for a round edge of this radius in pixels: smooth enough, never wasteful.
int SegmentsFor(float radius, float sweepDeg) {
    int full = std::clamp(static_cast<int>(radius * 0.8f), 12, 64);
    return std::max(2, static_cast<int>(std::ceil(full * std::fabs(sweepDeg) / 360.0f)));
}

// Screen direction of an angle measured clockwise from up (y grows downward on screen).
Vector2 Direction(float deg) {
    float a = deg * DEG2RAD;
    return {std::sin(a), -std::cos(a)};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
    scratch_.reserve(1024);
    rim_.reserve(256);
}

Painter::~Painter() {
    if (stamp_) SDL_DestroyTexture(stamp_);
}

void Painter::Flush(const std::vector<SDL_Vertex>& vertices, bool translucent) {
    Flush(vertices.data(), vertices.size(), translucent);
}

namespace {

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void Painter::Spans(const SDL_Vertex* t) {
    // The pixels of the triangle (span::Rows) as rectangles one row tall: a row that continues
    // the one above at the same place makes it one row taller.
    span::Rows(t[0].position, t[1].position, t[2].position, INT_MIN, INT_MAX,
               [this](int row, int left, int right) { AddRow(row, left, right); });
}

void Painter::AddRow(int y, int left, int right) {
    if (!rects_.empty()) {
        SDL_Rect& above = rects_.back();
        if (above.x == left && above.w == right - left && above.y + above.h == y) {
            ++above.h;
            return;
        }
    }
    rects_.push_back({left, y, right - left, 1});
}

void Painter::DrawInto(SDL_Surface* surface) {
    direct_ = span::DirectFormat(surface) ? surface : nullptr;
}

bool Painter::Direct(span::PixelArea& area) {
    return span::TargetArea(renderer_, direct_, area);
}

namespace {

uint32_t Pack(SDL_Color c) {
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 |
           static_cast<uint32_t>(c.g) << 8 | c.b;
}

// Fills (or blends, with the rounding of the renderer's rectangles) rectangle r of the area.
void FillArea(const span::PixelArea& area, SDL_Rect r, SDL_Color c, bool blend) {
    const int x0 = std::max(r.x, area.left), x1 = std::min(r.x + r.w, area.left + area.width);
    const int y0 = std::max(r.y, area.top), y1 = std::min(r.y + r.h, area.top + area.height);
    if (x1 <= x0 || y1 <= y0) return;
    uint32_t* row = area.pixels + static_cast<ptrdiff_t>(y0 - area.top) * area.pitch + (x0 - area.left);
    const uint32_t packed = Pack(c);
    for (int y = y0; y < y1; ++y, row += area.pitch) {
        if (blend) {
            span::BlendRow(row, x1 - x0, c, span::Blend::Exact);
        } else {
            span::FillRow(row, x1 - x0, packed);
        }
    }
}

// Calls write(y, x, end) for every row of every triangle in `triangles` (three vertices each),
// clipped to the columns [left, right) and the rows [top, bottom); a pixel held by two
// triangles is visited twice.
template <class Write>
void ForEachClippedRow(const std::vector<SDL_Vertex>& triangles, int left, int right, int top, int bottom,
                       Write&& write) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        span::Rows(triangles[i].position, triangles[i + 1].position, triangles[i + 2].position, top, bottom,
                   [&](int y, int x, int end) {
                       x = std::max(x, left);
                       end = std::min(end, right);
                       if (end > x) write(y, x, end);
                   });
    }
}

}  // namespace

void Painter::FlushRects(SDL_Color c, bool blend) {
    if (rects_.empty()) return;
    span::PixelArea area;
    if (Direct(area)) {
        for (const SDL_Rect& r : rects_) FillArea(area, r, c, blend && c.a != 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRects(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    }
    rects_.clear();
}

void Painter::BeginBounds(bool draw) {
    gathering_ = true;
    drawing_ = draw;
    minX_ = minY_ = 1;
    maxX_ = maxY_ = 0;
}

void Painter::AddBounds(float x, float y, float w, float h) {
    if (!gathering_ || !(w > 0) || !(h > 0)) return;
    if (maxX_ < minX_) {
        minX_ = x;
        minY_ = y;
        maxX_ = x + w;
        maxY_ = y + h;
        return;
    }
    minX_ = std::min(minX_, x);
    minY_ = std::min(minY_, y);
    maxX_ = std::max(maxX_, x + w);
    maxY_ = std::max(maxY_, y + h);
}

void Painter::AddBounds(const SDL_Vertex* vertices, size_t count) {
    if (count == 0) return;
    const span::Bounds b = span::BoundsOf(vertices, count);
    // A zero-width sliver still counts: the margin of PixelRect::Around covers its pixels.
    AddBounds(b.x0, b.y0, std::max(b.x1 - b.x0, 1e-3f), std::max(b.y1 - b.y0, 1e-3f));
}

PixelRect Painter::EndBounds() {
    gathering_ = false;
    drawing_ = true;
    if (maxX_ < minX_) return {};
    return PixelRect::Around(minX_, minY_, maxX_, maxY_);
}

void Painter::Flush(const SDL_Vertex* vertices, size_t count, bool translucent) {
    if (count == 0) return;
    if (gathering_) {
        AddBounds(vertices, count);
        if (!drawing_) return;
    }
    // Every triangle here is of one colour: filled as rows of pixels (rectangles), which the
    // software renderer fills far faster than it tests every pixel of a triangle's bounding box
    // against its edges. Triangles of one colour in a row go out together.
    // Small triangles (a unit's faces) are cheaper to SDL as they are; one rule for the whole
    // call, so that the triangles of one call never meet with a crack between two rules.
    if (!span::LargeOnAverage(vertices, count)) {
        SDL_SetRenderDrawBlendMode(renderer_, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer_, nullptr, vertices, static_cast<int>(count), nullptr, 0);
        return;
    }
    rects_.clear();
    SDL_Color run{};
    for (size_t i = 0; i + 2 < count; i += 3) {
        const SDL_Vertex* t = vertices + i;
        if (!SameColor(t[0].color, t[1].color) || !SameColor(t[0].color, t[2].color)) {
            FlushRects(run, translucent);
            SDL_SetRenderDrawBlendMode(renderer_, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(renderer_, nullptr, t, 3, nullptr, 0);
            continue;
        }
        if (!rects_.empty() && !SameColor(run, t[0].color)) FlushRects(run, translucent);
        run = t[0].color;
        Spans(t);
    }
    FlushRects(run, translucent);
}

bool Painter::CopyText(const uint8_t* coverage, int width, int height, float x, float y, SDL_Color tint,
                       bool whole) {
    span::PixelArea area;
    if (!coverage || !Direct(area)) return false;
    if (!(std::fabs(x) < 1e9f && std::fabs(y) < 1e9f)) return !whole;
    // The renderer's own place for these floats: each cut toward zero.
    const int left = static_cast<int>(x), top = static_cast<int>(y);
    const int x0 = std::max(left, area.left), x1 = std::min(left + width, area.left + area.width);
    const int y0 = std::max(top, area.top), y1 = std::min(top + height, area.top + area.height);
    if (whole && (x0 != left || y0 != top || x1 != left + width || y1 != top + height)) return false;
    for (int row = y0; row < y1; ++row) {
        span::CoverRow(area.pixels + static_cast<ptrdiff_t>(row - area.top) * area.pitch + (x0 - area.left),
                       coverage + static_cast<ptrdiff_t>(row - top) * width + (x0 - left), x1 - x0, tint);
    }
    return true;
}

void Painter::FillRect(float x, float y, float w, float h, Color color) {
    if (w <= 0 || h <= 0 || color.a <= 0) return;
    if (gathering_) {
        AddBounds(x, y, w, h);
        if (!drawing_) return;
    }
    SDL_Color c = ToSdl(color);
    span::PixelArea area;
    if (Direct(area)) {
        // The renderer's own rectangle for these floats: each value cut toward zero, at least
        // one pixel each way.
        if (!(std::fabs(x) < 1e9f && std::fabs(y) < 1e9f && w < 1e9f && h < 1e9f)) return;
        const SDL_Rect r{static_cast<int>(x), static_cast<int>(y), std::max(static_cast<int>(w), 1),
                         std::max(static_cast<int>(h), 1)};
        FillArea(area, r, c, c.a != 255);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
}

void Painter::Fan(float cx, float cy, const std::vector<Vector2>& rim, Color color, bool convex) {
    if (rim.size() < 2 || color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    scratch_.clear();
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        scratch_.push_back(Vertex(cx, cy, c));
        scratch_.push_back(Vertex(rim[i].x, rim[i].y, c));
        scratch_.push_back(Vertex(rim[i + 1].x, rim[i + 1].y, c));
    }
    if (c.a != 255 && !span::LargeOnAverage(scratch_.data(), scratch_.size())) {
        // A small translucent round shape: filled into a picture of its own and copied over the
        // target with its alpha, the very blend the renderer's triangles gave it, without the
        // renderer setting up every thin triangle.
        if (gathering_) {
            AddBounds(scratch_.data(), scratch_.size());
            if (!drawing_) return;
        }
        if (span::PixelArea area; Direct(area)) {
            if (StampDirect(c, area)) return;
        } else if (Stamp(c)) {
            return;
        }
    }
    if (convex && c.a == 255 && !span::LargeOnAverage(scratch_.data(), scratch_.size())) {
        // A small opaque round shape: its thin triangles' rows (span::Rows) meet edge to edge,
        // and the shape being convex, each row of it is one run of pixels. One rectangle a row
        // is far less work for the renderer than setting up every thin triangle.
        if (gathering_) {
            AddBounds(scratch_.data(), scratch_.size());
            if (!drawing_) return;
        }
        ConvexRows(c);
        return;
    }
    Flush(scratch_, c.a != 255);
}

bool Painter::Stamp(SDL_Color c) {
    const auto [x0, y0, x1, y1] = span::BoundsOf(scratch_.data(), scratch_.size());
    if (!(x0 >= -span::FAR && x1 <= span::FAR && y0 >= -span::FAR && y1 <= span::FAR)) return true;
    const int left = span::FirstCentre(x0), right = span::FirstCentre(x1);
    const int top = span::FirstCentre(y0), bottom = span::FirstCentre(y1);
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return true;  // no pixel's centre inside
    if (w > 1024 || h > 1024) return false;
    if (!stamp_ || stampWidth_ < w || stampHeight_ < h) {
        if (stamp_) SDL_DestroyTexture(stamp_);
        stampWidth_ = std::max(stampWidth_, std::max(w, 64));
        stampHeight_ = std::max(stampHeight_, std::max(h, 64));
        stamp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   stampWidth_, stampHeight_);
        if (!stamp_) {
            stampWidth_ = stampHeight_ = 0;
            return false;
        }
        SDL_SetTextureBlendMode(stamp_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect source{0, 0, w, h};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(stamp_, &source, &locked, &pitch) != 0) return false;
    auto* pixels = static_cast<uint32_t*>(locked);
    const int stride = pitch / 4;
    for (int row = 0; row < h; ++row) std::fill_n(pixels + static_cast<ptrdiff_t>(row) * stride, w, 0u);
    const uint32_t colour = Pack(c);
    // The union of the triangles' pixels, each once: they are written, not blended.
    ForEachClippedRow(scratch_, left, right, top, bottom, [&](int y, int x, int end) {
        span::FillRow(pixels + static_cast<ptrdiff_t>(y - top) * stride + (x - left), end - x, colour);
    });
    SDL_UnlockTexture(stamp_);
    const SDL_Rect target{left, top, w, h};
    SDL_RenderCopy(renderer_, stamp_, &source, &target);
    return true;
}

bool Painter::StampDirect(SDL_Color c, const span::PixelArea& area) {
    const auto [x0, y0, x1, y1] = span::BoundsOf(scratch_.data(), scratch_.size());
    if (!(x0 >= -span::FAR && x1 <= span::FAR && y0 >= -span::FAR && y1 <= span::FAR)) return true;
    // A shape too large for a stamp is drawn as Stamp leaves it, by Flush.
    const int fullW = span::FirstCentre(x1) - span::FirstCentre(x0);
    const int fullH = span::FirstCentre(y1) - span::FirstCentre(y0);
    if (fullW <= 0 || fullH <= 0) return true;  // no pixel's centre inside
    if (fullW > 1024 || fullH > 1024) return false;
    // The shape's pixels inside the area, each marked once however many triangles hold it,
    // then blended once: what copying the stamp with its alpha gives.
    const int left = std::max(span::FirstCentre(x0), area.left);
    const int right = std::min(span::FirstCentre(x1), area.left + area.width);
    const int top = std::max(span::FirstCentre(y0), area.top);
    const int bottom = std::min(span::FirstCentre(y1), area.top + area.height);
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return true;
    mask_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    ForEachClippedRow(scratch_, left, right, top, bottom, [&](int y, int x, int end) {
        std::fill_n(mask_.data() + static_cast<ptrdiff_t>(y - top) * w + (x - left), end - x, uint8_t{1});
    });
    for (int y = top; y < bottom; ++y) {
        const uint8_t* marks = mask_.data() + static_cast<ptrdiff_t>(y - top) * w;
        uint32_t* row = area.pixels + static_cast<ptrdiff_t>(y - area.top) * area.pitch + (left - area.left);
        for (int x = 0; x < w;) {
            if (!marks[x]) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < w && marks[end]) ++end;
            span::BlendRow(row + x, end - x, c, span::Blend::Shifted);
            x = end;
        }
    }
    return true;
}

void Painter::ConvexRows(SDL_Color c) {
    float top = scratch_[0].position.y, bottom = top;
    for (const SDL_Vertex& v : scratch_) {
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    const int first = span::FirstCentre(top), last = span::FirstCentre(bottom);
    if (last <= first || last - first > 1 << 16) return;
    rows_.assign(static_cast<size_t>(last - first), {INT_MAX, INT_MIN});
    for (size_t i = 0; i + 2 < scratch_.size(); i += 3) {
        span::Rows(scratch_[i].position, scratch_[i + 1].position, scratch_[i + 2].position, first, last,
                   [this, first](int y, int left, int right) {
                       auto& row = rows_[static_cast<size_t>(y - first)];
                       row.first = std::min(row.first, left);
                       row.second = std::max(row.second, right);
                   });
    }
    rects_.clear();
    for (int y = first; y < last; ++y) {
        const auto [left, right] = rows_[static_cast<size_t>(y - first)];
        if (right > left) AddRow(y, left, right);
    }
    FlushRects(c, false);
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (w <= 0 || h <= 0 || color.a <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    if (radius < 1.5f) {
        FillRect(x, y, w, h, color);
        return;
    }
    // One outline, corner arcs included, filled as a fan from the centre: a single draw with no
    // overlapping pieces, so translucent colours stay even.
    rim_.clear();
    const float cornersX[4] = {x + w - radius, x + w - radius, x + radius, x + radius};
    const float cornersY[4] = {y + radius, y + h - radius, y + h - radius, y + radius};
    const int steps = SegmentsFor(radius, 90);
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= steps; ++i) {
            Vector2 d = Direction(static_cast<float>(corner) * 90 + 90.0f * static_cast<float>(i) / steps);
            rim_.push_back({cornersX[corner] + d.x * radius, cornersY[corner] + d.y * radius});
        }
    }
    rim_.push_back(rim_.front());
    Fan(x + w * 0.5f, y + h * 0.5f, rim_, color, true);
}

void Painter::FillEllipse(float cx, float cy, float rx, float ry, Color color) {
    FillPie(cx, cy, rx, ry, 0, 360, color);
}

void Painter::FillPie(float cx, float cy, float rx, float ry, float startDeg, float sweepDeg, Color color) {
    if (rx <= 0 || ry <= 0 || sweepDeg <= 0) return;
    sweepDeg = std::min(sweepDeg, 360.0f);
    rim_.clear();
    const int steps = SegmentsFor(std::max(rx, ry), sweepDeg);
    for (int i = 0; i <= steps; ++i) {
        Vector2 d = Direction(startDeg + sweepDeg * static_cast<float>(i) / steps);
        rim_.push_back({cx + d.x * rx, cy + d.y * ry});
    }
    Fan(cx, cy, rim_, color, sweepDeg <= 180 || sweepDeg >= 360);
}

void Painter::FillRectPie(float x, float y, float w, float h, float startDeg, float sweepDeg, Color color) {
    if (w <= 0 || h <= 0 || sweepDeg <= 0) return;
    sweepDeg = std::min(sweepDeg, 360.0f);
    const float cx = x + w * 0.5f, cy = y + h * 0.5f, hw = w * 0.5f, hh = h * 0.5f;
    // Each direction is pushed out to the rectangle's border; the corners are added exactly so
    // the full pie is the full rectangle.
    auto border = [&](float deg) {
        Vector2 d = Direction(deg);
        float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f,
                           std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
        return Vector2{cx + d.x * t, cy + d.y * t};
    };
    const float cornerDeg = std::atan2(hw, hh) * RAD2DEG;  // the top-right corner
    const float corners[4] = {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg};
    rim_.clear();
    rim_.push_back(border(startDeg));
    for (int lap = 0; lap < 2; ++lap) {
        for (float c : corners) {
            float a = c + 360.0f * static_cast<float>(lap);
            if (a > startDeg && a < startDeg + sweepDeg) rim_.push_back(border(a));
        }
    }
    rim_.push_back(border(startDeg + sweepDeg));
    Fan(cx, cy, rim_, color, sweepDeg <= 180);
}

void Painter::Line(Vector2 a, Vector2 b, float width, Color color) {
    Vector2 d = b - a;
    float len = d.Magnitude();
    if (len < 1e-3f || width <= 0 || color.a <= 0) return;
    Vector2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    SDL_Color c = ToSdl(color);
    scratch_.clear();
    Vector2 p0 = a + n, p1 = b + n, p2 = b - n, p3 = a - n;
    for (Vector2 p : {p0, p1, p2, p0, p2, p3}) scratch_.push_back(Vertex(p.x, p.y, c));
    Flush(scratch_, c.a != 255);
}

void Painter::Arc(float cx, float cy, float inner, float outer, float startDeg, float sweepDeg, Color color) {
    if (outer <= inner || sweepDeg <= 0 || color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    scratch_.clear();
    const int steps = SegmentsFor(outer, sweepDeg);
    for (int i = 0; i < steps; ++i) {
        Vector2 d0 = Direction(startDeg + sweepDeg * static_cast<float>(i) / steps);
        Vector2 d1 = Direction(startDeg + sweepDeg * static_cast<float>(i + 1) / steps);
        Vector2 a{cx + d0.x * inner, cy + d0.y * inner}, b{cx + d0.x * outer, cy + d0.y * outer};
        Vector2 e{cx + d1.x * inner, cy + d1.y * inner}, f{cx + d1.x * outer, cy + d1.y * outer};
        for (Vector2 p : {a, b, f, a, f, e}) scratch_.push_back(Vertex(p.x, p.y, c));
    }
    Flush(scratch_, c.a != 255);
}

void Painter::Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    if (color.a <= 0) return;
    SDL_Color sc = ToSdl(color);
    scratch_.clear();
    for (Vector2 p : {a, b, c}) scratch_.push_back(Vertex(p.x, p.y, sc));
    Flush(scratch_, sc.a != 255);
}

}  // namespace vx
