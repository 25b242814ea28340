#pragma once
// What drawing a page of the dossier needs: the live tables and the symbols, the messages,
// the title strip, the device's sizes and the view options that pages follow.

#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/view.h"
#include "printing/page_frame.h"
#include "symbols/symbol_definition.h"

#include <span>
#include <vector>

namespace pelor {

struct page_context {
    const schematic& doc;
    std::span<const symbol_definition> table;
    const message_table& messages;
    title_strip strip;
    page_style style;
    bool equipotentials = false; // "Visualiser les équipotentielles"
    bool junction_dots = true;
    // The junction dots of the whole schematic, found once for all its pages.
    std::vector<world_point> junctions;
};

} // namespace pelor
