// glyphor's custom library read from memory as the symbol editor reads it: the end slot is
// found among records 1..200, each record becomes an editable symbol (no character of code 0
// left in its texts, its values made safe), the checks made before saving run on it, and
// storing a symbol at the end slot keeps exactly one end record right after it. The table
// glyphor loads at start comes from the same bytes.
//
// Input: the library file.

#include "../fuzz_support.h"

#include "symbol_editor/custom_library.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "symbols/symbole.h"

#include <algorithm>
#include <cmath>

using namespace pelor;
using namespace pelor::fuzz;

namespace {

bool no_zero_byte(const std::string& t) {
    return t.find('\0') == std::string::npos;
}

// An empty table of n entries, one for every input: building a fresh one for each input took
// most of the time. `used` gives it back empty.
class reused_table {
  public:
    explicit reused_table(std::size_t n) : table_(n) {}
    std::vector<symbol_definition>& get() { return table_; }
    // Entries first..last (inclusive) written since: emptied again.
    void used(int first, int last) {
        for (int k = std::max(first, 0); k <= last && k < static_cast<int>(table_.size()); ++k)
            table_[static_cast<std::size_t>(k)] = symbol_definition{};
    }

  private:
    std::vector<symbol_definition> table_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    record_file library = record_file::from_bytes(in.rest(), symbol_record_length);

    const int end_slot = find_end_record(library);
    FUZZ_CHECK(end_slot >= 1 && end_slot <= custom_record_limit);

    static reused_table editable(glyphor_table_size), at_start(glyphor_table_size);
    std::vector<symbol_definition>& table = editable.get();
    for (int k = 1; k <= end_slot; ++k) {
        symbol_definition d = read_editable_symbol(library, k);
        for (const auto& t : d.texts)
            FUZZ_CHECK(no_zero_byte(t));
        FUZZ_CHECK(no_zero_byte(d.description));
        for (const auto& t : d.name_prefixes)
            FUZZ_CHECK(no_zero_byte(t));
        for (const auto& t : d.terminal_labels)
            FUZZ_CHECK(no_zero_byte(t));
        // Already safe: making it safe again changes nothing.
        FUZZ_CHECK(!sanitize_symbol(d));
        const save_warnings w = check_before_save(d);
        for (int p : w.unreached_positions)
            FUZZ_CHECK(p >= 1 && p <= 16);
        table[static_cast<std::size_t>(k)] = d;
        checking_surface s;
        symbole(s, symbole_view::palette(), table, k, 5, 5, colour_black, 0, "", 1, 0, 0);
    }

    // Saving the first record on the end slot: it lands there, the end record follows.
    symbol_definition edited = read_editable_symbol(library, 1);
    if (!is_end_record(edited)) {
        const int new_end = store_in_library(library, end_slot, end_slot, edited);
        FUZZ_CHECK(new_end == end_slot + 1);
        symbol_definition stored = read_editable_symbol(library, end_slot);
        edited.params[param_library_section] = custom_library_section;
        FUZZ_CHECK(encode_symbol(stored) == encode_symbol(edited));
        FUZZ_CHECK(is_end_record(read_symbol(library, new_end)));
        if (new_end <= custom_record_limit) FUZZ_CHECK(find_end_record(library) <= new_end);
    }

    // What glyphor loads at start from the same file.
    const record_file again = record_file::from_bytes(library.contents(), symbol_record_length);
    const int n = load_library_records(again, at_start.get(), 1, glyphor_max_records);
    FUZZ_CHECK(n >= 0 && n <= glyphor_max_records);

    editable.used(1, end_slot);
    at_start.used(1, n);
    return 0;
}
