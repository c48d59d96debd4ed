/*
 * Turns the fight rows of a simulation into a chart in two stages. The first groups the rows by
 * level and lays out four stacked panels as a flat list of rectangles, lines, circles and texts in
 * pixel coordinates, with y growing downward. The second walks that list and writes it as SVG text
 * or paints it on a raster canvas. List order is paint order, so backgrounds and grids are added
 * before the data and panel borders last. Both writers read the shape fields the same way, so a
 * change to a field's meaning has to be made in Builder and in both of them.
 */
#include "game/automation/SimulationChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/RasterCanvas.h"

namespace vx {
namespace {

using Shape = ChartDrawing::Shape;

constexpr Color INK{0.13f, 0.13f, 0.13f, 1};
constexpr Color GRID{0.87f, 0.87f, 0.85f, 1};
constexpr Color MUTED{0.45f, 0.45f, 0.45f, 1};
constexpr Color CHAPTER{0.55f, 0.35f, 0.65f, 1};
constexpr Color RATIO{0.11f, 0.37f, 0.62f, 1};
// RATIO's colour at 18% opacity, so the grid and the "even" line stay visible through the band.
constexpr Color RATIO_BAND{0.11f, 0.37f, 0.62f, 0.18f};
constexpr Color ATTEMPTS{0.80f, 0.40f, 0.10f, 1};
constexpr Color ATTEMPTS_WORST{0.70f, 0.15f, 0.10f, 1};
constexpr Color WINS{0.11f, 0.48f, 0.23f, 1};
constexpr Color INCOME{0.63f, 0.42f, 0.0f, 1};
constexpr Color PRICE{0.35f, 0.35f, 0.35f, 1};

// Takes a copy because sorting reorders the values. An even count averages the middle two: {1, 3,
// 10, 20} gives 6.5. Empty input gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// What one level of the game gathered over all games.
struct Level {
    int chapter = 0, level = 0, loop = 0;  // from 1, from 1, from 0
    std::vector<double> firstRatios;       // army ÷ enemy power at each game's first attempt
    // Keyed by the game's index. A game that never fought at this level has no entry, so it does
    // not pull the median down as a zero.
    std::map<int, int> fightsOfGame;
    int fights = 0, wins = 0;
    std::vector<double> earned, prices;
};

// A round step for an axis that has to reach `top` in about `ticks` steps: 1, 2 or 5 times a
// power of ten.
double NiceStep(double top, int ticks) {
    // The lower bound keeps the logarithm finite when top is 0. For top 7 and 4 ticks, raw is 1.75
    // and power is 1, so the first factor that reaches it is 2 and the step is 2.
    const double raw = std::max(top, 1e-9) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (power * f >= raw) return power * f;
    }
    return power * 10;
}

// Shortens axis labels: 1500 becomes "1.5k" and 2500000 becomes "2.5M".
std::string Compact(double v) {
    if (v >= 1e6) return fmt::format("{:g}M", v / 1e6);
    if (v >= 1e3) return fmt::format("{:g}k", v / 1e3);
    return fmt::format("{:g}", v);
}

// Appends shapes to a drawing it holds by reference, so the drawing must outlive it. The kinds
// share the same fields with different meanings, set by the methods below.
class Builder {
public:
    explicit Builder(ChartDrawing& d) : d_(d) {}
    void Rect(float x, float y, float w, float h, Color c) {
        Shape s;
        s.kind = Shape::Kind::Rect;
        s.x = x, s.y = y, s.w = w, s.h = h, s.color = c;
        d_.shapes.push_back(s);
    }
    void Line(float x1, float y1, float x2, float y2, Color c, float width = 1, bool dashed = false) {
        Shape s;
        s.kind = Shape::Kind::Line;
        // For a line, w and h hold the offset from start to end and may be negative; the writers
        // add them to x and y to get the end point.
        s.x = x1, s.y = y1, s.w = x2 - x1, s.h = y2 - y1, s.color = c, s.width = width, s.dashed = dashed;
        d_.shapes.push_back(s);
    }
    void Circle(float x, float y, float r, Color c) {
        Shape s;
        s.kind = Shape::Kind::Circle;
        // A circle keeps its radius in w.
        s.x = x, s.y = y, s.w = r, s.color = c;
        d_.shapes.push_back(s);
    }
    // Anchor 0, 1 or 2 means that x is the start, the middle or the end of the text; both writers
    // index their anchor tables with it.
    void Text(float x, float y, std::string text, Color c, int size = 12, int anchor = 0, bool bold = false) {
        Shape s;
        s.kind = Shape::Kind::Text;
        s.x = x, s.y = y, s.text = std::move(text), s.color = c, s.size = size, s.anchor = anchor,
        s.bold = bold;
        d_.shapes.push_back(s);
    }
    void Polyline(const std::vector<Vector2>& points, Color c, float width) {
        // Starting at the second point means that an empty list or a single point draws nothing.
        for (size_t i = 1; i < points.size(); ++i)
            Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, c, width);
    }

private:
    ChartDrawing& d_;
};

}  // namespace

ChartDrawing DrawSimulationChart(const SimulationPlan& plan, const std::vector<SimulationRow>& rows) {
    // The map keeps levels sorted by their global number, which gives the first and last level
    // below and lets later loops build their polylines from left to right.
    std::map<int, Level> levels;
    for (const SimulationRow& row : rows) {
        Level& l = levels[row.r.globalLevel];
        // Chapter and level count from 0 in the rows and from 1 in the labels; loop stays
        // zero-based.
        l.chapter = row.r.chapter + 1;
        l.level = row.r.level + 1;
        l.loop = row.r.loop;
        ++l.fightsOfGame[row.game];
        ++l.fights;
        l.wins += row.r.win ? 1 : 0;
        l.earned.push_back(row.r.goldEarned());
        l.prices.push_back(row.r.nextPrice);
        // A first attempt shows the army as it arrives, before retries at the level. The test for
        // positive enemy power also prevents a division by zero.
        if (row.r.attempt == 1 && row.r.enemyPower > 0)
            l.firstRatios.push_back(static_cast<double>(row.r.armyPower) /
                                    static_cast<double>(row.r.enemyPower));
    }
    // Without rows both ends are 0 and count is 1, so the layout still has one empty band to work
    // with.
    const int firstLevel = levels.empty() ? 0 : levels.begin()->first;
    const int lastLevel = levels.empty() ? 0 : levels.rbegin()->first;
    // Counts the whole span, not the map's entries: levels 3 and 7 alone give 5 bands, with the
    // three between them left blank.
    const int count = lastLevel - firstLevel + 1;

    ChartDrawing d;
    d.width = 1200;
    // Must hold all four panels and the axis text: the last panel ends at 78 + 3 * 228 + 20 + 190
    // = 972 and the axis title sits 40 below that, at 1012.
    d.height = 1040;
    d.background = {0.985f, 0.985f, 0.972f, 1};
    Builder b(d);
    const float left = 90, right = 30, top = 78, panelH = 190, gap = 38;
    const float plotW = static_cast<float>(d.width) - left - right;
    const float band = plotW / static_cast<float>(std::max(count, 1));
    // Centre of a level's band. With 40 levels a band is 1080 / 40 = 27 wide, so the first level
    // is at 90 + 13.5 = 103.5.
    auto xAt = [&](int level) { return left + band * (static_cast<float>(level - firstLevel) + 0.5f); };

    b.Text(left, 30,
           fmt::format("Balance by level: {} games x {} fights, seed {}, policy {}", plan.games, plan.fights,
                       plan.seed, ToString(plan.policy)),
           INK, 19, 0, true);
    b.Text(
        left, 54,
        fmt::format("sheets: {} ({} keys); {} fights in all", plan.sheetSource, plan.sheetKeys, rows.size()),
        MUTED, 13);

    // The panels, top to bottom; each gets a frame, a title and its own y axis.
    struct Panel {
        float y0, y1;
    };
    auto panel = [&](int index, const std::string& title) {
        // The extra 20 leaves room for the title above the box. Panel 0 starts at 98 and panel 1
        // at 326.
        const float y0 = top + static_cast<float>(index) * (panelH + gap) + 20;
        const float y1 = y0 + panelH;
        b.Text(left, y0 - 7, title, INK, 14, 0, true);
        b.Rect(left, y0, plotW, panelH, {1, 1, 1, 1});
        return Panel{y0, y1};
    };
    // Kept apart from panel() so that the border can be drawn after the data and cover bars or
    // grid lines that touch the edge.
    auto frame = [&](const Panel& p) {
        b.Line(left, p.y0, left + plotW, p.y0, MUTED);
        b.Line(left, p.y1, left + plotW, p.y1, MUTED);
        b.Line(left, p.y0, left, p.y1, MUTED);
        b.Line(left + plotW, p.y0, left + plotW, p.y1, MUTED);
    };
    // Chapter boundaries: where the chapter (or the loop) changes from one level to the next.
    std::vector<std::pair<int, std::string>> chapters;
    {
        // No key is negative, so the first level always opens a chapter entry.
        int lastKey = -1;
        for (const auto& [global, l] : levels) {
            // Joins loop and chapter into one number that is unique while chapters stay below 100:
            // chapter 3 of loop 0 is 3, chapter 1 of loop 1 is 101.
            const int key = l.loop * 100 + l.chapter;
            if (key != lastKey)
                chapters.emplace_back(global, l.loop > 0
                                                  ? fmt::format("chapter {} (loop {})", l.chapter, l.loop)
                                                  : fmt::format("chapter {}", l.chapter));
            lastKey = key;
        }
    }
    auto chapterLines = [&](const Panel& p, bool labels) {
        for (const auto& [global, name] : chapters) {
            // Left edge of the band, not its centre as in xAt, so the line falls between two
            // levels' bars. The first level gets no line because the frame is already there.
            const float x = left + band * static_cast<float>(global - firstLevel);
            if (global != firstLevel) b.Line(x, p.y0, x, p.y1, CHAPTER, 1.5f, true);
            if (labels) b.Text(x + 4, p.y0 + 14, name, CHAPTER, 11);
        }
    };
    // A logarithmic axis from 10^lo to 10^hi.
    auto logAxis = [&](const Panel& p, double lo, double hi, auto label) {
        // Captures by copy because the function is returned and outlives this call's parameters.
        auto y = [=](double v) {
            // The lower bound keeps zero out of the logarithm, and the clamp below pins values
            // beyond the axis to its edge. With lo -1 and hi 1, a value of 1 gives t = 0.5, the
            // middle of the panel.
            const double t = (std::log10(std::max(v, 1e-9)) - lo) / (hi - lo);
            return static_cast<float>(p.y1 - (p.y1 - p.y0) * std::clamp(t, 0.0, 1.0));
        };
        for (double e = lo; e <= hi + 1e-9; e += 1) {
            const float yy = y(std::pow(10.0, e));
            b.Line(left, yy, left + plotW, yy, GRID);
            b.Text(left - 8, yy + 4, label(std::pow(10.0, e)), MUTED, 11, 2);
        }
        return y;
    };
    // Widens lo and hi to whole powers of ten around the positive values. The caller's starting
    // values are a minimum range that is never narrowed. From 0 and 0, values between 0.4 and 12
    // give -1 and 2, an axis from 0.1 to 100.
    auto logRange = [](const std::vector<double>& values, double& lo, double& hi) {
        double mn = 1e300, mx = 0;
        for (double v : values) {
            if (v <= 0) continue;
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        // No positive value at all: fall back to 1, whose logarithm is 0.
        if (mx <= 0) mn = mx = 1;
        lo = std::min(lo, std::floor(std::log10(mn)));
        hi = std::max(hi, std::ceil(std::log10(mx)));
        // At least one decade, since logAxis divides by hi - lo.
        if (hi <= lo) hi = lo + 1;
    };

    // 1. How strong the army is against the enemy at each level's first attempt.
    {
        const Panel p =
            panel(0, "Army power / enemy power at the first attempt (median, band: lowest to highest game)");
        std::vector<double> all;
        for (const auto& [g, l] : levels) all.insert(all.end(), l.firstRatios.begin(), l.firstRatios.end());
        // Starting from 0 keeps the ratio 1 on the axis, so the "even" line is in its true place
        // even when all ratios lie on one side of it.
        double lo = 0, hi = 0;
        logRange(all, lo, hi);
        auto y = logAxis(p, lo, hi, [](double v) { return fmt::format("{:g}", v); });
        b.Line(left, y(1), left + plotW, y(1), INK, 1.5f, true);
        b.Text(left + plotW - 4, y(1) - 4, "even", INK, 11, 2);
        chapterLines(p, true);
        std::vector<Vector2> line;
        for (const auto& [global, l] : levels) {
            // A level without a usable first attempt adds no point, and the median line runs
            // straight across from its neighbours.
            if (l.firstRatios.empty()) continue;
            const auto [mn, mx] = std::minmax_element(l.firstRatios.begin(), l.firstRatios.end());
            const float x = xAt(global);
            // The highest ratio has the smallest y, so it gives the top of the band. The minimum
            // height of one pixel keeps the band visible when all games agree or just one got
            // here.
            b.Rect(x - band * 0.3f, y(*mx), band * 0.6f, std::max(1.0f, y(*mn) - y(*mx)), RATIO_BAND);
            line.push_back({x, y(Median(l.firstRatios))});
        }
        b.Polyline(line, RATIO, 2);
        for (const Vector2& pt : line) b.Circle(pt.x, pt.y, 3, RATIO);
        frame(p);
    }
    // 2. How many fights the games needed at each level: the stall signal.
    {
        const Panel p = panel(1, "Fights needed per level: median game (bar) and worst game (dot)");
        // Starting at 1 keeps the step and the top of the axis above zero when there are no rows.
        int worst = 1;
        for (const auto& [g, l] : levels)
            for (const auto& [game, n] : l.fightsOfGame) worst = std::max(worst, n);
        const double step = NiceStep(worst, 4);
        // Rounds the top up to a whole step: a worst count of 7 has step 2 and an axis to 8.
        const double topValue = std::ceil(worst / step) * step;
        auto y = [&](double v) { return static_cast<float>(p.y1 - (p.y1 - p.y0) * v / topValue); };
        for (double v = 0; v <= topValue + 1e-9; v += step) {
            b.Line(left, y(v), left + plotW, y(v), GRID);
            b.Text(left - 8, y(v) + 4, fmt::format("{:g}", v), MUTED, 11, 2);
        }
        chapterLines(p, false);
        for (const auto& [global, l] : levels) {
            std::vector<double> counts;
            int most = 0;
            for (const auto& [game, n] : l.fightsOfGame) {
                counts.push_back(n);
                most = std::max(most, n);
            }
            const float x = xAt(global);
            // The median is over the games that fought here: counts of 1, 1 and 4 give a bar of 1
            // with the dot at 4.
            const double median = Median(counts);
            b.Rect(x - band * 0.32f, y(median), band * 0.64f, y(0) - y(median), ATTEMPTS);
            b.Circle(x, y(most), 3, ATTEMPTS_WORST);
        }
        frame(p);
    }
    // 3. The share of fights won, with how many fights that share is of.
    {
        const Panel p = panel(2, "Fights won per level, with the number of fights played there");
        // Puts 100% 16 pixels below the panel's top edge, which leaves room for the fight counts.
        auto y = [&](double rate) { return static_cast<float>(p.y1 - (p.y1 - p.y0 - 16) * rate); };
        for (int i = 0; i <= 4; ++i) {
            b.Line(left, y(i / 4.0), left + plotW, y(i / 4.0), GRID);
            b.Text(left - 8, y(i / 4.0) + 4, fmt::format("{}%", i * 25), MUTED, 11, 2);
        }
        chapterLines(p, false);
        // Thins the counts so that neighbours are at least 22 pixels apart: a band of 27 labels
        // every level, a band of 10 every third.
        const int labelEvery = std::max(1, static_cast<int>(std::ceil(22.0 / band)));
        for (const auto& [global, l] : levels) {
            const double rate = l.fights ? static_cast<double>(l.wins) / l.fights : 0;
            const float x = xAt(global);
            b.Rect(x - band * 0.32f, y(rate), band * 0.64f, y(0) - y(rate), WINS);
            if ((global - firstLevel) % labelEvery == 0)
                b.Text(x, std::min(y(rate), y(1)) - 4, fmt::format("{}", l.fights), INK, 10, 1);
        }
        frame(p);
    }
    // 4. Whether a fight pays for the next unit.
    {
        const Panel p = panel(3, "Gold a fight brings in against the next unit's price (medians)");
        std::vector<double> all;
        for (const auto& [g, l] : levels) {
            all.push_back(Median(l.earned));
            all.push_back(Median(l.prices));
        }
        // The axis covers at least 10 to 100. Medians between 350 and 42000 stretch it to 100k; a
        // median of 0 does not affect the range and is drawn at the bottom edge.
        double lo = 1, hi = 2;
        logRange(all, lo, hi);
        auto y = logAxis(p, lo, hi, [](double v) { return Compact(v); });
        chapterLines(p, false);
        std::vector<Vector2> income, price;
        for (const auto& [global, l] : levels) {
            income.push_back({xAt(global), y(Median(l.earned))});
            price.push_back({xAt(global), y(Median(l.prices))});
        }
        b.Polyline(price, PRICE, 2);
        // Added after the price line, so income stays on top where the two cross.
        b.Polyline(income, INCOME, 2.5f);
        for (const Vector2& pt : income) b.Circle(pt.x, pt.y, 3, INCOME);
        b.Text(left + 10, p.y0 + 16, "gold earned by the fight (kills and wheel)", INCOME, 12);
        b.Text(left + 300, p.y0 + 16, "price of the cheaper unit at FIGHT", PRICE, 12);
        frame(p);

        // The shared level axis under the last panel.
        const int tick = std::max(1, static_cast<int>(std::ceil(28.0 / band)));
        // Walks the number range instead of the map, so levels without fights get their tick too.
        for (int level = firstLevel; level <= lastLevel; ++level) {
            if ((level - firstLevel) % tick != 0) continue;
            b.Line(xAt(level), p.y1, xAt(level), p.y1 + 5, MUTED);
            b.Text(xAt(level), p.y1 + 19, fmt::format("{}", level), MUTED, 11, 1);
        }
        b.Text(left + plotW / 2, p.y1 + 40, "level of the game (levels completed before the fight)", INK, 13,
               1);
    }
    return d;
}

namespace {

// Six-digit hex without alpha, which SvgOpacity writes separately. INK's 0.13 * 255 = 33.15 rounds
// to 33, giving #212121.
std::string SvgColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

// The result starts with a space so it can follow another attribute directly; opaque colours add
// nothing. RATIO_BAND as a fill gives fill-opacity="0.18".
std::string SvgOpacity(Color c, const char* attribute) {
    return c.a >= 1 ? std::string() : fmt::format(R"( {}="{:.2f}")", attribute, c.a);
}

// Works on one input character at a time, so the ampersands it adds are not escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Dashes of a dashed line, as the PNG draws them.
constexpr float DASH = 6, DASH_GAP = 4;

}  // namespace

std::string ChartToSvg(const ChartDrawing& d) {
    std::string svg =
        fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="{}" viewBox="0 0 {} {}" )"
                    R"(font-family="DejaVu Sans, sans-serif">)"
                    "\n",
                    d.width, d.height, d.width, d.height);
    svg +=
        fmt::format(R"(<rect width="{}" height="{}" fill="{}"/>)", d.width, d.height, SvgColor(d.background));
    svg += '\n';
    // Indexed by the shape's anchor; the order must match the table in ChartToPng.
    static const char* ANCHORS[] = {"start", "middle", "end"};
    for (const Shape& s : d.shapes) {
        switch (s.kind) {
            case Shape::Kind::Rect:
                svg +=
                    fmt::format(R"(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="{}"{}/>)",
                                s.x, s.y, s.w, s.h, SvgColor(s.color), SvgOpacity(s.color, "fill-opacity"));
                break;
            case Shape::Kind::Line:
                svg += fmt::format(
                    R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" stroke="{}" stroke-width="{:g}"{}{}/>)",
                    s.x, s.y, s.x + s.w, s.y + s.h, SvgColor(s.color), s.width,
                    SvgOpacity(s.color, "stroke-opacity"),
                    s.dashed ? fmt::format(R"( stroke-dasharray="{:g} {:g}")", DASH, DASH_GAP) : "");
                break;
            case Shape::Kind::Circle:
                svg += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="{:g}" fill="{}"/>)", s.x, s.y, s.w,
                                   SvgColor(s.color));
                break;
            case Shape::Kind::Text:
                svg += fmt::format(
                    R"(<text x="{:.1f}" y="{:.1f}" font-size="{}" fill="{}" text-anchor="{}"{}>{}</text>)",
                    s.x, s.y, s.size, SvgColor(s.color), ANCHORS[std::clamp(s.anchor, 0, 2)],
                    s.bold ? R"( font-weight="bold")" : "", Escape(s.text));
                break;
        }
        svg += '\n';
    }
    svg += "</svg>\n";
    return svg;
}

// Returns false when the canvas cannot be created; otherwise the result is that of saving the
// file.
bool ChartToPng(const ChartDrawing& d, const std::string& path) {
    auto canvas = RasterCanvas::Create(d.width, d.height, d.background);
    if (!canvas) return false;
    static const RasterCanvas::Anchor ANCHORS[] = {RasterCanvas::Anchor::Start, RasterCanvas::Anchor::Middle,
                                                   RasterCanvas::Anchor::End};
    for (const Shape& s : d.shapes) {
        switch (s.kind) {
            case Shape::Kind::Rect:
                canvas->FillRect(s.x, s.y, s.w, s.h, s.color);
                break;
            case Shape::Kind::Line: {
                const Vector2 a{s.x, s.y}, e{s.x + s.w, s.y + s.h};
                if (!s.dashed) {
                    canvas->Line(a, e, s.width, s.color);
                    break;
                }
                const float length = std::sqrt(s.w * s.w + s.h * s.h);
                // Cuts the line into dashes by hand, with t in pixels along it and t / length as
                // the fraction. A length of 23 gives dashes at 0-6, 10-16 and 20-23, the last one
                // cut at the end point. A line of zero length never enters the loop, so nothing is
                // divided by zero.
                for (float t = 0; t < length; t += DASH + DASH_GAP) {
                    const float t1 = std::min(length, t + DASH);
                    canvas->Line(a + (e - a) * (t / length), a + (e - a) * (t1 / length), s.width, s.color);
                }
                break;
            }
            case Shape::Kind::Circle:
                canvas->FillCircle({s.x, s.y}, s.w, s.color);
                break;
            case Shape::Kind::Text:
                canvas->Text(s.x, s.y, s.text, s.size, s.color, ANCHORS[std::clamp(s.anchor, 0, 2)], s.bold);
                break;
        }
    }
    return canvas->SavePng(path);
}

}  // namespace vx
