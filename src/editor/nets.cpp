#include "editor/nets.h"

#include "simulator/equipotentials.h"

namespace pelor {

void keep_equipotentials(schematic& s, const symbol_list& symbols) {
    number_equipotentials(s, symbols);
}

} // namespace pelor
