#include "symbol_editor/text_measure.h"

#include "common/codepage.h"

namespace pelor {

double simple_text_measure::width(std::string_view text, double em) const {
    return static_cast<double>(utf8_length(text)) * em / 2.0;
}

double simple_text_measure::height(std::string_view, double em) const {
    return em;
}

namespace {
// Measures in the area's face at an em height, the surface's own font kept.
template <class F> double in_area_font(Surface& surface, double em, F measure) {
    const font_spec before = surface.font();
    font_spec f;
    f.face = "Arial";
    f.size = em;
    surface.set_font(f);
    const double v = measure();
    surface.set_font(before);
    return v;
}
} // namespace

double surface_text_measure::width(std::string_view text, double em) const {
    return in_area_font(surface_, em, [&] { return surface_.text_width(text); });
}

double surface_text_measure::height(std::string_view text, double em) const {
    return in_area_font(surface_, em, [&] { return surface_.text_height(text); });
}

} // namespace pelor
