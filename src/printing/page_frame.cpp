#include "printing/page_frame.h"

#include "common/codepage.h"

#include <ctime>

namespace pelor {

namespace {

constexpr double frame_points = 8.25;

// Where each field of the title strip starts and ends across.
constexpr double name_x = -5, first_name_x = 51, date_x = 91, label_x = 116;
constexpr double strip_right = 155.5;

void centred(Surface& s, double cx, double cy, const std::string& text) {
    s.text(cx - s.text_width(text) / 2, cy - s.text_height(text) / 2, text, colour_black);
}

// A title-block field is left out when its first character is a blank (or it is empty).
std::string field(std::string_view text) {
    if (text.empty() || text.front() == ' ') return {};
    return trim(text);
}

} // namespace

std::string today_ddmmyyyy() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d/%m/%Y", &local);
    return buf;
}

std::string fit_to_width(const Surface& s, std::string_view text, double width) {
    std::string t(text);
    while (!t.empty() && s.text_width(t) >= width) {
        // Drop the last character with its continuation bytes.
        std::size_t n = t.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80)
            --n;
        t.erase(n);
    }
    return t;
}

void draw_page_frame(Surface& s, const message_table& messages, const title_strip& strip,
                     std::string_view label, const page_style& style) {
    s.set_line_width(1);
    s.set_line_style(line_style::solid);
    s.rectangle(-6, -6, 156, 112, colour_black);
    s.rectangle(-3, -3, 153, 103, colour_black);
    s.rectangle(-6, 106, 156, 112, colour_black);
    s.set_font(style.font(frame_points));

    for (int x = 0; x <= 140; x += 10) {
        s.line(x, -6, x, -3, colour_black);
        s.line(x, 103, x, 106, colour_black);
        const std::string n = std::to_string(x / 10 + 1);
        centred(s, x + 5, -4.5, n);
        centred(s, x + 5, 104.5, n);
    }
    s.line(150, -6, 150, -3, colour_black);
    s.line(150, 103, 150, 106, colour_black);
    for (int y = 0; y <= 90; y += 10) {
        s.line(-6, y, -3, y, colour_black);
        s.line(153, y, 156, y, colour_black);
        const std::string n = std::to_string(y / 10 + 1);
        centred(s, -4.5, y + 5, n);
        centred(s, 154.5, y + 5, n);
    }
    s.line(-6, 100, -3, 100, colour_black);
    s.line(153, 100, 156, 100, colour_black);

    for (double x : {50.0, 90.0, 115.0})
        s.line(x, 106, x, 109, colour_black);
    s.line(-6, 109, 156, 109, colour_black);
    const struct {
        double x, end;
        std::string text;
    } fields[] = {
        {name_x, first_name_x - 1.5, messages.message(310) + field(strip.name)},
        {first_name_x, date_x - 1.5, messages.message(311) + field(strip.first_name)},
        {date_x, label_x - 1.5, messages.message(265) + strip.date},
        {label_x, strip_right, messages.message(266) + std::string(label)},
    };
    for (const auto& f : fields)
        s.text(f.x, 106.5, fit_to_width(s, f.text, f.end - f.x), colour_black);
    s.text(-5, 109.5, fit_to_width(s, trim(strip.caption), strip_right + 5), colour_black);
}

} // namespace pelor
