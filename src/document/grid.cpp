#include "document/grid.h"

#include "common/numerics.h"

#include <algorithm>

namespace pelor {

world_point cell_to_world(const cell_ref& c) {
    return {folio_pitch * c.folio + cell_size * c.column + 5.0, cell_size * c.row + 5.0};
}

cell_ref world_to_cell(double x, double y, int current_folio, bool dragging) {
    if (dragging) x = static_cast<double>(vb_cint(x));
    cell_ref c;
    const int g = static_cast<int>(vb_int(x / 10));
    c.folio = current_folio;
    if (g == -1) {
        c.folio = 0;
        c.column = 0;
    } else if (g == 15 || g == 31 || g == 47) {
        c.folio = (g - 15) / 16;
        c.column = dragging ? 15 : 14;
    } else if (g >= 0 && g <= 14) {
        c.folio = 0;
        c.column = g;
    } else if (g >= 16 && g <= 30) {
        c.folio = 1;
        c.column = g - 16;
    } else if (g >= 32 && g <= 46) {
        c.folio = 2;
        c.column = g - 32;
    } else {
        c.column = g;
    }
    c.row = std::clamp(static_cast<int>(vb_int(y / 10)), 0, edit_rows - 1);
    return c;
}

} // namespace pelor
