#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"
#include "engine/render/PixelRect.h"
#include "engine/render/WorldPass.h"

namespace vx {

struct Picture;

/// Everything one frame draws, written down before anything is drawn, so that the frame can be
/// compared with the last one drawn: the picture is drawn again only from the first step that
/// differs, and not at all when nothing does.
///
/// A frame is a row of steps: 0 clears the picture and draws the world's backdrop, 1 draws what
/// stands on it (faces, effects, badges), then one step per UI element (an image or a label) in
/// drawing order, and last the intro clip. Two lists that agree up to a step drew the same
/// pixels up to it: each step holds exactly what its drawing reads.
class DrawList {
public:
    DrawList();

    /// One image or label, as it is drawn: the rectangle in surface pixels (after a held
    /// button's sink) and the colours after its shade.
    struct Item {
        enum class Kind : uint8_t { Image, Label };
        Kind kind = Kind::Image;
        float x = 0, y = 0, w = 0, h = 0;
        Color color;  // image: its drawn colour; label: its own colour (alpha, shadow)
        Color tint;   // label: the text's colour
        uint32_t textAt = 0, textLength = 0;  // sprite or text, in the list's characters
        const Picture* picture = nullptr;     // the run-time picture the sprite names, if any
        float fill = 1, fillOrigin = 0, angle = 0;
        uint8_t fillMethod = 0, alignment = 0;
        bool preserveAspect = false, bold = false;
        int pixels = 0;  // label: font size in surface pixels
        // Where its drawing touched the target, once it was drawn or measured (not compared:
        // equal items draw in equal places).
        PixelRect drawn;
        bool measured = false;
        // Its pixels come out otherwise when a clip cuts it (a text or picture scaled to its
        // box): it is drawn whole or not at all.
        bool wholeOnly = false;
    };

    struct Frame {
        uint32_t background = 0;  // RGBA of the cleared picture
        Letterbox box;
        int width = 0, height = 0;  // of the render target
        bool world = false;         // drawn through a camera
        bool operator==(const Frame&) const;
    };

    void Clear();

    Frame frame;
    WorldPass::Backdrop backdrop;
    WorldPass::Standing standing;
    int effects = 0;  // playing effects: they move every frame
    int videos = 0;   // playing clips: likewise
    /// The world is the one of the list this one is compared with, whose backdrop and standing
    /// part it takes over (TakeWorldFrom) instead of holding copies of its own.
    bool worldAsKept = false;

    /// Adds an item; `text` is the sprite or the label's text. Returns it to fill in.
    Item& Add(Item::Kind kind, std::string_view text);
    /// Keeps a picture an item names alive as long as the list, so that its address names it.
    void Pin(std::shared_ptr<const Picture> picture);
    /// The pinned picture at this address (null when none is).
    std::shared_ptr<const Picture> Pinned(const Picture* picture) const;
    const std::vector<Item>& items() const { return items_; }
    Item& item(size_t index) { return items_[index]; }
    std::string_view Text(const Item& item) const {
        return std::string_view(chars_).substr(item.textAt, item.textLength);
    }

    /// Steps of the frame: the backdrop, the standing world, the items and the clip.
    size_t StepCount() const { return items_.size() + 3; }
    static constexpr size_t BACKDROP_STEP = 0;
    static constexpr size_t STANDING_STEP = 1;
    static constexpr size_t FIRST_ITEM_STEP = 2;
    /// The first step at which `next` draws something other than `kept` did, or
    /// next.StepCount() when the two draw the same picture. A step that moves by itself (an
    /// effect, a clip) always differs.
    static size_t FirstDifference(const DrawList& kept, const DrawList& next);
    /// Whether two items (of these lists) draw the same pixels over the same picture.
    static bool SameItem(const DrawList& ka, const Item& a, const DrawList& kb, const Item& b);
    /// Takes the backdrop and standing part of `kept`, which this list's world is the same as
    /// (worldAsKept), leaving `kept` with this list's.
    void TakeWorldFrom(DrawList& kept);

private:
    std::vector<Item> items_;
    std::string chars_;
    std::vector<std::shared_ptr<const Picture>> pinned_;
};

}  // namespace vx
