// An exercise collection read from memory as a course folder is read: the list of headers
// (exercice.tx), then one exercise from its record of exercice.ex and its side files.
//
// Input: the number of the exercise to open (one byte, 0..7), exercice.tx as a piece (16-bit
// length then bytes), a byte of flags and the side files present as pieces (as in the
// schematic family), then exercice.ex.

#include "../fuzz_support.h"

#include "common/codepage.h"
#include "document/exercise_collection.h"

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const int n = in.byte() % 8;
    const record_file tx = record_file::from_bytes(in.piece(), exercise_header_length);
    family_image img;
    const int present = in.byte();
    for (int k = 0; k < side_file_count; ++k)
        if (present & (1 << k)) img.sides[static_cast<std::size_t>(k)] = in.piece();
    const bytes collection = in.rest();

    const std::vector<exercise_header> headers = list_exercises(tx);
    FUZZ_CHECK(static_cast<std::int64_t>(headers.size()) <= tx.record_count());
    for (const exercise_header& h : headers) {
        FUZZ_CHECK(h.number != 0);
        FUZZ_CHECK(utf8_length(h.statement) <= 1024 && utf8_length(h.title) <= 50);
        FUZZ_CHECK(h.statement.find('\0') == std::string::npos);
        FUZZ_CHECK(h.title.find('\0') == std::string::npos);
        FUZZ_CHECK(trim(h.statement) == h.statement && trim(h.title) == h.title);
        // A header written back reads the same.
        FUZZ_CHECK(decode_exercise_header(encode_exercise_header(h)) == h);
    }

    exercise_header h;
    try {
        h = exercise_in_list(headers, n);
    } catch (const exercise_error&) {
        FUZZ_CHECK(n < 1 || static_cast<std::size_t>(n) > headers.size());
        return 0;
    }
    FUZZ_CHECK(n >= 1 && static_cast<std::size_t>(n) <= headers.size());
    img.main = exercise_record(collection, n);
    FUZZ_CHECK(img.main.size() <= document_record_length);
    read_report report;
    const schematic s = decode_exercise(h, img, report);
    check_schematic_ranges(s);
    FUZZ_CHECK(s.title.title == h.title && s.title.comments == h.statement);
    return 0;
}
