#pragma once
// Paints the schematic in world units on any QPainter: the canvas, offscreen images
// (benchmarks, the command line) and the printed folios share it.

#include "document/schematic.h"
#include "editor/view.h"
#include "symbols/symbol_definition.h"

#include <QColor>
#include <span>

class QPainter;

namespace pelor {

struct canvas_options {
    int zoom = 150;
    bool grid = true;
    bool terminal_numbers = true;
    bool equipotentials = true; // "Visualiser les équipotentielles"
    bool junction_dots = true;  // "Visaliser les points de connexions"
    QColor background = QColor(240, 240, 240);
    bool antialiasing = true;
};

// Paints what lies in the view's world rectangle: background, grid, components through
// symbole, conductors. The painter is in device pixels; `pixels_per_mm` is the screen's.
void paint_schematic(QPainter& painter, const schematic& s,
                     std::span<const symbol_definition> table, const canvas_view& view,
                     const canvas_options& options, double pixels_per_mm);

} // namespace pelor
