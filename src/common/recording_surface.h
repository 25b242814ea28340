#pragma once
// A surface that draws nothing and records every call, in order, for tests and for
// checking what a drawing routine produced.
//
// Text metrics are simple and exact: every character is half the font size wide and a
// line is the font size high, so tests can work out positions by hand.

#include "common/surface.h"

#include <string>
#include <vector>

namespace pelor {

enum class draw_kind { line, rectangle, fill_rectangle, arc, text, line_width, line_style };

struct draw_call {
    draw_kind kind = draw_kind::line;
    // line, rectangle, fill_rectangle: x1 y1 x2 y2; arc: cx cy radius start end;
    // text: x y (the top-left corner of the unturned box)
    double v[5] = {0, 0, 0, 0, 0};
    rgb_colour colour = 0;
    std::optional<rgb_colour> fill;
    std::string text;
    int rotation = 0;
    font_spec font; // the font in force at the call
    int width = 1;  // line_width calls, and the width in force for shapes
    line_style style = line_style::solid;
};

class recording_surface : public Surface {
  public:
    void line(double x1, double y1, double x2, double y2, rgb_colour colour) override;
    void rectangle(double x1, double y1, double x2, double y2, rgb_colour colour,
                   std::optional<rgb_colour> fill = std::nullopt) override;
    void fill_rectangle(double x1, double y1, double x2, double y2, rgb_colour fill) override;
    void arc(double cx, double cy, double radius, double start, double end, rgb_colour colour,
             std::optional<rgb_colour> fill = std::nullopt) override;
    void set_font(const font_spec& font) override { font_ = font; }
    font_spec font() const override { return font_; }
    double text_width(std::string_view text) const override;
    double text_height(std::string_view text) const override;
    void text(double x, double y, std::string_view text, rgb_colour colour,
              int rotation = 0) override;
    void set_line_width(int width) override;
    void set_line_style(line_style style) override;

    const std::vector<draw_call>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<draw_call> of_kind(draw_kind kind) const;
    void clear() { calls_.clear(); }

  private:
    draw_call make(draw_kind kind) const;

    std::vector<draw_call> calls_;
    font_spec font_;
    int width_ = 1;
    line_style style_ = line_style::solid;
};

} // namespace pelor
