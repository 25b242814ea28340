#pragma once
// Text sizes in the drawing area, for the rules that grab texts with the mouse.

#include "common/surface.h"

#include <string_view>

namespace pelor {

class text_measure {
  public:
    virtual ~text_measure() = default;
    // Width and height, in drawing-area units, of a text in the drawing area's face
    // ("Arial") at an em height of `em` units. The height is the line height.
    virtual double width(std::string_view text, double em) const = 0;
    virtual double height(std::string_view text, double em) const = 0;
};

// Plain metrics: a character is half the em wide and a line one em high (tests, tools).
class simple_text_measure : public text_measure {
  public:
    double width(std::string_view text, double em) const override;
    double height(std::string_view text, double em) const override;
};

// The metrics of a drawing surface, so that what is grabbed is what is drawn.
class surface_text_measure : public text_measure {
  public:
    explicit surface_text_measure(Surface& surface) : surface_(surface) {}
    double width(std::string_view text, double em) const override;
    double height(std::string_view text, double em) const override;

  private:
    Surface& surface_;
};

} // namespace pelor
