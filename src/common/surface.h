#pragma once
// The one drawing interface. Symbols, pages and the chronogram are drawn once against it;
// the canvas, the palette, the previews, the printer and image files are only different
// surfaces.
//
// Coordinates are world units (a millimetre at 100 % zoom on the canvas, page units on a
// page), x to the right and y downwards. The mapping from world to device is the
// surface's business, set up by whoever made it.
//
// Angles of arcs are radians measured counter-clockwise as seen on the page, 0 pointing
// to +x: the point at angle a of a circle is (cx + r cos a, cy - r sin a), because y runs
// downwards. An arc runs counter-clockwise from its start to its end angle. A negative
// angle stands for its magnitude and also draws the radius from the centre to that end;
// equal magnitudes give a full circle.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelor {

// A colour as the stored RGB number: red + 256 * green + 65536 * blue.
using rgb_colour = std::uint32_t;

constexpr rgb_colour rgb(int red, int green, int blue) {
    return static_cast<rgb_colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int red_of(rgb_colour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int green_of(rgb_colour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blue_of(rgb_colour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline constexpr rgb_colour colour_black = rgb(0, 0, 0);
inline constexpr rgb_colour colour_white = rgb(255, 255, 255);
inline constexpr rgb_colour colour_red = rgb(255, 0, 0);      // armed symbol, outlines
inline constexpr rgb_colour colour_green = rgb(0, 255, 0);    // selections
inline constexpr rgb_colour colour_yellow = rgb(255, 255, 0); // active drawing sets

enum class line_style { solid, dash, dot, dash_dot, dash_dot_dot };

// A font as the drawing code asks for it. The face is the name the data uses ("Arial",
// "Small Fonts", any installed font); each surface resolves it to a font it has.
struct font_spec {
    std::string face = "Arial";
    double size = 1.0; // em height in world units
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const font_spec&) const = default;
};

// Font sizes are given in points; this is the em height of one point in millimetres.
inline constexpr double millimetres_per_point = 25.4 / 72.0;

// An arc reduced to what a surface needs: start and sweep in radians (sweep in (0, 2pi]),
// and whether each end carries its radius.
struct arc_geometry {
    double start = 0.0;
    double sweep = 0.0;
    bool full_circle = true;
    bool radius_at_start = false;
    bool radius_at_end = false;
};
// Applies the angle rules above. Non-finite angles count as 0; magnitudes beyond 2pi
// are reduced to one turn.
arc_geometry make_arc_geometry(double start, double end);

class Surface {
  public:
    virtual ~Surface() = default;

    virtual void line(double x1, double y1, double x2, double y2, rgb_colour colour) = 0;
    // Joined segments through n points (x0, y0, x1, y1, ...); surfaces may draw it at once.
    virtual void polyline(const double* xy, int n, rgb_colour colour) {
        for (int i = 0; i + 1 < n; ++i)
            line(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3], colour);
    }
    // A rectangle outlined in `colour`, its inside filled with `fill` when given.
    virtual void rectangle(double x1, double y1, double x2, double y2, rgb_colour colour,
                           std::optional<rgb_colour> fill = std::nullopt) = 0;
    // A filled rectangle without outline (erasing a cell's inside, backgrounds).
    virtual void fill_rectangle(double x1, double y1, double x2, double y2, rgb_colour fill) = 0;
    // A circle or arc outlined in `colour`; `fill` fills the closed figure: the disc of a
    // full circle, the pie of an arc with both radii, otherwise the chord's segment.
    virtual void arc(double cx, double cy, double radius, double start, double end,
                     rgb_colour colour, std::optional<rgb_colour> fill = std::nullopt) = 0;
    void circle(double cx, double cy, double radius, rgb_colour colour,
                std::optional<rgb_colour> fill = std::nullopt) {
        arc(cx, cy, radius, 0.0, 0.0, colour, fill);
    }

    virtual void set_font(const font_spec& font) = 0;
    virtual font_spec font() const = 0;
    // Width and height of a text in the current font, world units. The height is the
    // font's line height (ascent + descent) whatever the text.
    virtual double text_width(std::string_view text) const = 0;
    virtual double text_height(std::string_view text) const = 0;
    // Prints a text whose unturned box has its top-left corner at (x, y). Rotation 90
    // turns it a quarter counter-clockwise about that corner: the text reads upwards and
    // its box becomes x .. x + height, y - width .. y. Any other rotation counts as 0.
    virtual void text(double x, double y, std::string_view text, rgb_colour colour,
                      int rotation = 0) = 0;

    // Line width in device pixels (1 = the thinnest line of the device) and line style.
    virtual void set_line_width(int width) = 0;
    virtual void set_line_style(line_style style) = 0;
};

} // namespace pelor
