#include "printing/terminal_block_sheet.h"

#include "common/codepage.h"
#include "common/numerics.h"
#include "printing/page_frame.h"
#include "printing/utf8_cut.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

bool blank_field(std::string_view s) {
    return s.empty() || s.front() == '\0';
}

// A label as written: a packed number as its digits (h, then l on two digits), else trimmed.
std::string label_text(std::string_view label) {
    if (label.size() >= 2 && label[0] == 31) {
        const int h = static_cast<unsigned char>(label[1]);
        const int l = label.size() >= 3 ? static_cast<unsigned char>(label[2]) : 32;
        return std::to_string(h) + (l < 10 ? "0" : "") + std::to_string(l);
    }
    return trim(label);
}

std::string number_text(double v) {
    return std::to_string(static_cast<long long>(v));
}

std::string first_three(std::string_view text) {
    return trim(fit_fixed(text, 3));
}

// The description of a component reached outside: the first nomenclature line 0..100 whose
// trimmed first three characters are the item's.
std::string description_for(const schematic& doc, const std::string& item) {
    const std::string key = first_three(item);
    for (int i = 0; i <= 100; ++i) {
        const std::string& line = doc.functional_names[static_cast<std::size_t>(i)];
        if (trim(line).empty() || first_three(line) != key) continue;
        return trim(characters_from(fit_fixed(line, 30), 4));
    }
    return {};
}

void right_aligned(Surface& s, double end, double y, const std::string& text, rgb_colour colour) {
    if (!text.empty()) s.text(end - s.text_width(text), y, text, colour);
}

} // namespace

std::vector<terminal_row> terminal_rows(const schematic& s, const terminal_strip& strip) {
    std::vector<terminal_row> rows;
    for (const terminal_record* t : strip.terminals()) {
        if (static_cast<int>(rows.size()) >= terminal_sheet_rows) break;
        terminal_row r{t, 0};
        const std::string reference = trim(t->reference);
        if (!reference.empty())
            for (std::size_t c = 1; c < s.cable_table.size(); ++c)
                if (trim(s.cable_table[c].name) == reference) {
                    r.cable = static_cast<int>(c);
                    break;
                }
        rows.push_back(r);
    }
    for (std::size_t c = 1; c < s.cable_table.size(); ++c) {
        if (s.cable_table[c].flag != -1) continue;
        const auto last = std::find_if(rows.rbegin(), rows.rend(), [&](const terminal_row& r) {
            return r.cable == static_cast<int>(c);
        });
        if (last == rows.rend()) continue;
        if (static_cast<int>(rows.size()) >= terminal_sheet_rows) break;
        rows.insert(last.base(), terminal_row{nullptr, static_cast<int>(c)});
    }
    return rows;
}

std::string destination_text(const terminal_destination& d) {
    std::string item;
    if (!blank_field(d.name)) {
        const std::string label = label_text(d.label);
        const bool no_label = d.label.empty() || d.label == "   " || label.empty();
        item = trim(d.name) + (no_label ? "" : "-" + label);
    } else {
        item = label_text(d.label);
    }
    if (item.empty() || item == "---" || item.back() == '\0') return {};
    return item;
}

std::string inside_destinations(const Surface& s, const terminal_record& t, double limit) {
    std::string text;
    for (int i = 1; i <= destinations_per_terminal; ++i) {
        const std::string item = destination_text(t.inside[static_cast<std::size_t>(i)]);
        if (item.empty() || s.text_width(text) >= limit) continue;
        text += item + "  ";
    }
    return trim(text);
}

std::string outside_destinations(const Surface& s, const schematic& doc, const terminal_record& t,
                                 double limit) {
    std::string text;
    for (int i = 1; i <= destinations_per_terminal; ++i) {
        const std::string item = destination_text(t.outside[static_cast<std::size_t>(i)]);
        if (item.empty() || s.text_width(text) >= limit) continue;
        text += item + "  ";
        const std::string description = description_for(doc, item);
        if (!description.empty()) text += " " + description + "  ";
    }
    return trim(text);
}

std::string cable_label(const cable_item& c, int rows) {
    std::string label = fit_fixed(c.name, 5) + " ";
    if (!blank_field(c.type)) label += trim(c.type);
    if (vb_val(c.cross_section) > 0)
        label +=
            " " + std::to_string(rows) + (c.flag == -1 ? "G" : "x") + trim(c.cross_section) + "mm²";
    return label;
}

terminal_sheet_layout terminal_sheet_layout::page(double page_width) {
    terminal_sheet_layout l;
    l.centre = static_cast<double>(vb_cint(2 * page_width / 6));
    return l;
}

terminal_sheet_layout terminal_sheet_layout::window(double scale_width) {
    terminal_sheet_layout l;
    l.centre = static_cast<double>(vb_cint(2 * scale_width / 6));
    l.header_y = 5;
    l.caption_y = 10;
    l.header_points = 8;
    l.body_points = 8;
    l.header_x = {-60, -25, 0, 20, 60, 95, 115};
    l.header_messages = {606, 607, 608, 609, 610, 609, 611};
    l.first_row_top = 10;
    l.row_height = 4;
    l.box_half_width = 15;
    l.stub = 5;
    l.name_dy = 0;
    l.equipotential_end = -21;
    l.inside_end = -25;
    l.outside_x = 22;
    l.outside_x_with_cable = 105;
    l.cable_from = 30;
    l.cable_to = 100;
    l.cable_left = 32;
    l.cable_right = 98;
    l.cable_step = 1;
    l.number_right = 100;
    l.number_left = 22;
    l.cable_label_x = 40;
    l.equipotential_colour = rgb(255, 0, 255);
    l.number_colour = rgb(0, 0, 255);
    l.coloured_pe = true;
    return l;
}

void draw_terminal_sheet(Surface& s, const schematic& doc, const message_table& messages,
                         const terminal_strip& strip, std::string_view caption,
                         const terminal_sheet_layout& l, double world_per_point) {
    const double c = l.centre;
    font_spec header;
    header.size = l.header_points * world_per_point;
    font_spec body;
    body.size = l.body_points * world_per_point;

    s.set_line_width(1);
    s.set_line_style(line_style::solid);
    s.set_font(header);
    for (std::size_t i = 0; i < l.header_x.size(); ++i) {
        const double x = i == 2 ? c - s.text_width("Bornes") / 2 : c + l.header_x[i];
        s.text(x, l.header_y, messages.message(l.header_messages[i]), colour_black);
    }
    const std::string title = trim(caption);
    s.text(c - s.text_width(title) / 2, l.caption_y, title, colour_black);

    s.set_font(body);
    const std::vector<terminal_row> rows = terminal_rows(doc, strip);
    // Rows that would reach below the sheet are left out.
    int shown = 0;
    while (shown < static_cast<int>(rows.size()) &&
           l.first_row_top + l.row_height * (shown + 2) <= l.bottom_edge)
        ++shown;
    auto top = [&](int k) { return l.first_row_top + l.row_height * k; };
    auto middle = [&](int k) { return top(k) + l.row_height / 2; };
    const std::string pe = messages.message(274);

    for (int i = 0; i < shown; ++i) {
        const terminal_row& r = rows[static_cast<std::size_t>(i)];
        const int k = i + 1;
        const double y = top(k), m = middle(k);
        if (r.pe() && l.coloured_pe) {
            s.fill_rectangle(c - l.box_half_width, y, c + l.box_half_width, m, colour_green);
            s.fill_rectangle(c - l.box_half_width, m, c + l.box_half_width, y + l.row_height,
                             colour_yellow);
        }
        s.rectangle(c - l.box_half_width, y, c + l.box_half_width, y + l.row_height, colour_black);
        s.line(c - l.box_half_width - l.stub, m, c - l.box_half_width, m, colour_black);
        s.line(c + l.box_half_width, m, c + l.box_half_width + l.stub, m, colour_black);
        if (r.pe()) {
            s.text(c + l.name_x, y + l.name_dy, pe, colour_black);
            continue;
        }
        const terminal_record& t = *r.terminal;
        s.text(c + l.name_x, y + l.name_dy, trim(t.strip_name) + "-" + std::to_string(t.number),
               colour_black);
        if (t.old_equipotential > 0)
            right_aligned(s, c + l.equipotential_end, y, number_text(t.old_equipotential),
                          l.equipotential_colour);
        right_aligned(s, c + l.inside_end, y, inside_destinations(s, t, l.inside_limit),
                      colour_black);
        const double x = c + (trim(t.reference).empty() ? l.outside_x : l.outside_x_with_cable);
        const std::string outside = outside_destinations(s, doc, t, l.outside_limit);
        if (!outside.empty())
            s.text(x, y, fit_to_width(s, outside, l.right_edge - x), colour_black);
    }

    int drawn = 0;
    for (std::size_t cable = 1; cable < doc.cable_table.size(); ++cable) {
        std::vector<int> carrying;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[static_cast<std::size_t>(i)].cable == static_cast<int>(cable))
                carrying.push_back(i + 1);
        if (carrying.empty()) continue;
        const int k0 = carrying.front();
        const double n = drawn++;
        const double left = c + l.cable_left + l.cable_step * n;
        const double right = c + l.cable_right - l.cable_step * n;
        if (k0 <= shown) {
            s.line(c + l.cable_from, middle(k0), c + l.cable_to, middle(k0), colour_black);
            const std::string label =
                cable_label(doc.cable_table[cable], static_cast<int>(carrying.size()));
            s.text(c + l.cable_label_x, middle(k0) - s.text_height(label),
                   fit_to_width(s, label, l.right_edge - c - l.cable_label_x), colour_black);
        }
        int j = 0;
        for (int k : carrying) {
            ++j;
            if (k > shown) break;
            const double m = middle(k);
            s.line(left, middle(k0), left, m, colour_black);
            s.line(right, middle(k0), right, m, colour_black);
            s.line(c + l.cable_from, m, left, m, colour_black);
            s.line(right, m, c + l.cable_to, m, colour_black);
            const std::string mark =
                rows[static_cast<std::size_t>(k - 1)].pe() ? pe : std::to_string(j);
            s.text(c + l.number_right, top(k), mark, l.number_colour);
            s.text(c + l.number_left, top(k), mark, l.number_colour);
        }
    }
}

void draw_terminal_block_page(Surface& s, const page_context& ctx, const terminal_strip& strip,
                              double page_width) {
    const std::string line = strip_nomenclature_line(ctx.doc, strip);
    const std::string caption = line.empty() ? strip.name : line;
    draw_page_frame(s, ctx.messages, ctx.strip, ctx.messages.message(267) + trim_right(caption),
                    ctx.style);
    terminal_sheet_layout layout = terminal_sheet_layout::page(page_width);
    layout.right_edge = 152.5;
    layout.bottom_edge = 102.5;
    draw_terminal_sheet(s, ctx.doc, ctx.messages, strip, caption, layout,
                        ctx.style.world_per_point);
}

} // namespace pelor
