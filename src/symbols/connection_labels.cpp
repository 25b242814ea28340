#include "symbols/connection_labels.h"

#include "common/codepage.h"
#include "symbols/symbole.h"

namespace pelor {

std::string connection_label(const symbol_definition& d, int orientation, int rank, int position) {
    const int h = orientation == 1 ? horizontal_position(position) : position;
    if (h < 1 || h > 16) return std::string();
    if (std::string l = terminal_label_text(trim(d.terminal_labels[h]), rank); !l.empty()) return l;
    // A mark of the drawing ("X1") names the connection point nearest to it.
    const auto here = position_offset(h);
    if (!here) return std::string();
    for (std::size_t t = 0; t < d.texts.size(); ++t) {
        const std::string mark = trim(d.texts[t]);
        if (mark.size() < 2 || mark[0] != 'X' || mark.find(' ') != std::string::npos) continue;
        int best = 0;
        double best_distance = 1e9;
        for (int p : d.connection_list) {
            const auto at = position_offset(p);
            if (!at) break;
            const double dx = at->first - d.text_places[t][1];
            const double dy = at->second - d.text_places[t][2];
            if (dx * dx + dy * dy < best_distance) {
                best_distance = dx * dx + dy * dy;
                best = p;
            }
        }
        if (best == h) return mark;
    }
    return std::string();
}

} // namespace pelor
