#include "common/recording_surface.h"

#include "common/codepage.h"

namespace pelor {

draw_call recording_surface::make(draw_kind kind) const {
    draw_call c;
    c.kind = kind;
    c.font = font_;
    c.width = width_;
    c.style = style_;
    return c;
}

void recording_surface::line(double x1, double y1, double x2, double y2, rgb_colour colour) {
    auto c = make(draw_kind::line);
    c.v[0] = x1, c.v[1] = y1, c.v[2] = x2, c.v[3] = y2;
    c.colour = colour;
    calls_.push_back(std::move(c));
}

void recording_surface::rectangle(double x1, double y1, double x2, double y2, rgb_colour colour,
                                  std::optional<rgb_colour> fill) {
    auto c = make(draw_kind::rectangle);
    c.v[0] = x1, c.v[1] = y1, c.v[2] = x2, c.v[3] = y2;
    c.colour = colour;
    c.fill = fill;
    calls_.push_back(std::move(c));
}

void recording_surface::fill_rectangle(double x1, double y1, double x2, double y2,
                                       rgb_colour fill) {
    auto c = make(draw_kind::fill_rectangle);
    c.v[0] = x1, c.v[1] = y1, c.v[2] = x2, c.v[3] = y2;
    c.colour = fill;
    c.fill = fill;
    calls_.push_back(std::move(c));
}

void recording_surface::arc(double cx, double cy, double radius, double start, double end,
                            rgb_colour colour, std::optional<rgb_colour> fill) {
    auto c = make(draw_kind::arc);
    c.v[0] = cx, c.v[1] = cy, c.v[2] = radius, c.v[3] = start, c.v[4] = end;
    c.colour = colour;
    c.fill = fill;
    calls_.push_back(std::move(c));
}

double recording_surface::text_width(std::string_view text) const {
    return 0.5 * font_.size * static_cast<double>(utf8_length(text));
}

double recording_surface::text_height(std::string_view) const {
    return font_.size;
}

void recording_surface::text(double x, double y, std::string_view text, rgb_colour colour,
                             int rotation) {
    auto c = make(draw_kind::text);
    c.v[0] = x, c.v[1] = y;
    c.text = std::string(text);
    c.colour = colour;
    c.rotation = rotation;
    calls_.push_back(std::move(c));
}

void recording_surface::set_line_width(int width) {
    width_ = width;
    auto c = make(draw_kind::line_width);
    calls_.push_back(std::move(c));
}

void recording_surface::set_line_style(line_style style) {
    style_ = style;
    auto c = make(draw_kind::line_style);
    calls_.push_back(std::move(c));
}

std::vector<draw_call> recording_surface::of_kind(draw_kind kind) const {
    std::vector<draw_call> out;
    for (const auto& c : calls_)
        if (c.kind == kind) out.push_back(c);
    return out;
}

} // namespace pelor
