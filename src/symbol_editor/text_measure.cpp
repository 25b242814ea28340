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
font_spec area_font(double em) {
    font_spec f;
    f.face = "Arial";
    f.size = em;
    return f;
}
} // namespace

double surface_text_measure::width(std::string_view text, double em) const {
    const font_spec before = surface_.font();
    surface_.set_font(area_font(em));
    const double w = surface_.text_width(text);
    surface_.set_font(before);
    return w;
}

double surface_text_measure::height(std::string_view text, double em) const {
    const font_spec before = surface_.font();
    surface_.set_font(area_font(em));
    const double h = surface_.text_height(text);
    surface_.set_font(before);
    return h;
}

} // namespace pelor
