#include "printing/nomenclature_page.h"

#include "common/codepage.h"
#include "printing/nomenclature.h"
#include "printing/page_frame.h"
#include "printing/page_layout.h"

#include <algorithm>

namespace pelor {

namespace {

constexpr double title_points = 15, body_points = 9;
constexpr double comment_width = 140, wrap_width = 135;
constexpr double comment_top = 10, comment_step = 2, list_gap = 5;
// Comments are printed down to here at most, so that the list keeps its room.
constexpr double comment_bottom = 60;
constexpr double line_step = 2.4, column_end = 95, second_column = 75, third_column = 150;
constexpr double page_right = 152.5;

} // namespace

void clean_comment_end(std::string& comments) {
    for (std::size_t i = comments.size(); i-- > 0;) {
        char& ch = comments[i];
        if (ch == ' ') continue;
        if (ch == '\r' || ch == '\n') {
            ch = ' ';
            continue;
        }
        break;
    }
}

std::vector<std::string> comment_lines(const Surface& s, std::string_view comments, double wrap) {
    std::vector<std::string> lines;
    std::string paragraph;
    auto flush = [&](std::string text) {
        text = trim_right(text);
        // Break at blanks: a line ends at the first blank where it has reached the width.
        while (s.text_width(text) >= wrap) {
            std::size_t cut = std::string::npos;
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] == ' ' && s.text_width(text.substr(0, i)) >= wrap) {
                    cut = i;
                    break;
                }
            if (cut == std::string::npos) {
                // No blank late enough: the last blank before the width, else the width.
                const std::string head = fit_to_width(s, text, wrap);
                const auto blank = head.rfind(' ');
                cut = blank != std::string::npos && blank > 0 ? blank : head.size();
                if (cut == 0) break;
            }
            lines.push_back(trim_right(text.substr(0, cut)));
            text = trim_left(text.substr(cut));
        }
        lines.push_back(text);
    };
    for (std::size_t i = 0; i < comments.size(); ++i) {
        const char ch = comments[i];
        if (ch == '\r' || ch == '\n') {
            flush(paragraph);
            paragraph.clear();
            if (ch == '\r' && i + 1 < comments.size() && comments[i + 1] == '\n') ++i;
        } else {
            paragraph += ch;
        }
    }
    flush(paragraph);
    return lines;
}

void draw_nomenclature_page(Surface& s, const page_context& ctx,
                            const std::vector<std::string>& items, int k, int n) {
    const message_table& m = ctx.messages;
    const std::string of = std::to_string(k) + "/" + std::to_string(n);
    draw_page_frame(s, m, ctx.strip, m.message(259) + of, ctx.style);

    s.set_font(ctx.style.font(title_points));
    const std::string title = m.message(260) + of;
    s.text(75 - s.text_width(title) / 2, 0, title, colour_black);

    s.set_font(ctx.style.font(body_points));
    s.text(5, 100, m.message(261), colour_black);

    double y0 = comment_top + list_gap;
    const std::string comments = trim(ctx.doc.title.comments);
    if (!comments.empty()) {
        const bool narrow = comments.find_first_of("\r\n") == std::string::npos &&
                            s.text_width(comments) < comment_width;
        const std::vector<std::string> lines =
            narrow ? std::vector<std::string>{comments} : comment_lines(s, comments, wrap_width);
        double y = comment_top;
        for (const std::string& line : lines) {
            if (y > comment_bottom) break;
            s.text(0, y, fit_to_width(s, line, page_right), colour_black);
            y0 = y + list_gap;
            y += comment_step;
        }
    }

    const int first = (k - 1) * nomenclature_lines_per_page;
    const int last = std::min(first + nomenclature_lines_per_page, static_cast<int>(items.size()));
    // Would the items need a second column? Then each column keeps to its half.
    const int per_column = static_cast<int>((column_end - y0) / line_step) + 2;
    const bool two_columns = last - first > per_column;
    double x = 0;
    int i = 0;
    for (int item = std::max(first, 0); item < last; ++item) {
        const std::string& text = items[static_cast<std::size_t>(item)];
        const std::string shown = !text.empty() && text[0] == 'X' ? condensed_item(text) : text;
        const double y = y0 + line_step * i;
        const double width = (two_columns && x == 0 ? second_column - 1 : page_right) - x;
        s.text(x, y, fit_to_width(s, shown, width), colour_black);
        ++i;
        if (y > column_end) {
            x += second_column;
            i = 0;
            if (x >= third_column) break;
        }
    }
}

} // namespace pelor
