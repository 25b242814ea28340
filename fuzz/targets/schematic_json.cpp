// A schematic in JSON read from text: it is read or refused with a message naming the
// place, never anything else; what is read keeps the ranges of the live tables, converts to
// the file family and back to the same files, and writes JSON that reads back to the same
// files.
//
// Input: the text.

#include "../fuzz_support.h"

#include "common/json.h"
#include "document/schematic_file.h"
#include "document/schematic_json.h"

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const std::string_view text = in.rest_text();
    schematic s;
    try {
        s = read_schematic_json(text);
    } catch (const json_error& e) {
        FUZZ_CHECK(*e.what() != '\0');
        return 0;
    }
    // Conductors may leave gaps as the editor does: a save compacts them.
    check_schematic_ranges(s, false);

    // To the file family: read again without a complaint, the same tables.
    schematic saved = s;
    const family_image img = encode_family(saved);
    read_report report;
    schematic back = decode_family(img, report);
    FUZZ_CHECK(report.dropped.empty());
    FUZZ_CHECK(encode_family(back) == img);

    // Written as JSON and read again: the same files.
    schematic again = read_schematic_json(schematic_json(s));
    FUZZ_CHECK(encode_family(again) == img);
    return 0;
}
