#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/automation/SimulationTable.h"

namespace vx {

/// The simulator's picture as a list of shapes, so that the SVG and the PNG show the same thing.
/// Pixels, y down, origin at the top left.
struct ChartDrawing {
    struct Shape {
        enum class Kind { Rect, Line, Circle, Text } kind = Kind::Rect;
        float x = 0, y = 0, w = 0, h = 0;  ///< rectangle; line from (x, y) to (x + w, y + h); circle radius w
        float width = 1;                   ///< a line's width
        bool dashed = false;
        Color color;
        std::string text;
        int size = 13;   ///< a text's pixel size
        int anchor = 0;  ///< a text's anchor: 0 start, 1 middle, 2 end
        bool bold = false;
    };
    int width = 0, height = 0;
    Color background;
    std::vector<Shape> shapes;
};

/// Per level of the game (global level), what the designer's picture shows: the power ratio at
/// the first attempt, the attempts the games needed (median and worst), the win rate with its
/// count of fights, the fight's income against the next unit's price (medians), and the chapter
/// boundaries.
ChartDrawing DrawSimulationChart(const SimulationPlan& plan, const std::vector<SimulationRow>& rows);

/// The drawing as an SVG document.
std::string ChartToSvg(const ChartDrawing& drawing);
/// The drawing as a PNG file; false (logged) when it cannot be written.
bool ChartToPng(const ChartDrawing& drawing, const std::string& path);

}  // namespace vx
