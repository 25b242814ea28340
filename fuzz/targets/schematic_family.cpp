// A schematic file family read from memory as a file is read: the live tables keep their
// ranges, are used as the program uses an opened schematic (equipotentials, the printed
// dossier), save and read back to the same tables, and a second save writes the same bytes.
// The JSON form of what was read converts back to the same files.
//
// Input: one byte of flags (bit k: side file k is there, in the order BNO CAB TET REC LIG
// NOM; bit 7: the JSON form is checked too), for each side file present its length (16 bits)
// then its bytes, then the main file. Writing and reading the JSON of a whole schematic is
// half the cost of an input: checked on the inputs that ask for it, the other checks run on
// nearly twice as many.

#include "../fuzz_support.h"

#include "common/message_table.h"
#include "document/schematic_file.h"
#include "document/schematic_json.h"
#include "printing/dossier.h"
#include "editor/equipotentials.h"

#include <utility>

using namespace pelor;
using namespace pelor::fuzz;

namespace {

family_image image_of(input& in, bool& check_json) {
    family_image img;
    const int present = in.byte();
    check_json = (present & 0x80) != 0;
    for (int k = 0; k < side_file_count; ++k)
        if (present & (1 << k)) img.sides[static_cast<std::size_t>(k)] = in.piece();
    img.main = in.rest();
    return img;
}

// Everything a printed dossier of the schematic draws.
void print_dossier(schematic s) {
    static const message_table messages;
    const auto& table = shipped_table();
    std::vector<std::string> items = fresh_nomenclature(s, table, messages, false);
    const dossier d = prepare_dossier(s, table, messages, {}, std::move(items), false, true);
    page_selection all;
    all.folios = {true, true, true};
    all.nomenclature = true;
    all.terminal_blocks = d.blocks.any();
    all.strips.assign(d.blocks.strips.size(), true);
    checking_surface surface;
    for (const dossier_page& page :
         dossier_pages(all, static_cast<int>(d.nomenclature_items.size()),
                       static_cast<int>(d.blocks.strips.size())))
        draw_dossier_page(surface, d, page);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    bool check_json = false;
    const family_image img = image_of(in, check_json);

    read_report report;
    schematic first = decode_family(img, report);
    check_schematic_ranges(first);

    {
        schematic used = first;
        const int highest = number_equipotentials(used, shipped_table());
        FUZZ_CHECK(highest >= 0 && highest <= max_conductor);
        print_dossier(std::move(used));
    }

    // Saved and read again: what a save writes reads without a complaint, and every table
    // the main file keeps comes back as it was.
    const schematic before_save = first;
    const family_image saved = encode_family(first);
    read_report again;
    schematic second = decode_family(saved, again);
    FUZZ_CHECK(again.dropped.empty() && again.errors.empty());
    FUZZ_CHECK(second.cell_grid == first.cell_grid);
    FUZZ_CHECK(second.black_box_grid == before_save.black_box_grid);
    FUZZ_CHECK(second.conductor_count == first.conductor_count);
    for (int i = 0; i <= first.conductor_count; ++i)
        FUZZ_CHECK(second.conductor_table[i] == first.conductor_table[i]);
    for (int i = 0; i <= 100; ++i)
        FUZZ_CHECK(second.functional_names[i] == first.functional_names[i]);
    FUZZ_CHECK(second.title == first.title);
    if (first.text_table.size() > 1) FUZZ_CHECK(second.text_table == first.text_table);
    if (first.rectangle_table.size() > 2)
        FUZZ_CHECK(second.rectangle_table == first.rectangle_table);
    if (first.cable_table.size() > 1) FUZZ_CHECK(second.cable_table == first.cable_table);

    // From then on a save writes the same bytes (and so a read gives the same tables again).
    const family_image saved_again = encode_family(second);
    FUZZ_CHECK(saved_again == saved);

    // Converted to JSON and back, the same files.
    if (!check_json) return 0;
    schematic from_json = read_schematic_json(schematic_json(second));
    FUZZ_CHECK(encode_family(from_json) == saved);
    return 0;
}
