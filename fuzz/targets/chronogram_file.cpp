// The chronogram file of a working copy read from memory: each trace read names a real cell
// and instance and a level read in a known way, the traces are packed from slot 1 without
// gaps, the slots outside 1..9 are not touched, and the traces write back to a file that
// reads the same.
//
// Input: the file.

#include "../fuzz_support.h"

#include "document/chronogram_file.h"

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const record_file file = record_file::from_bytes(in.rest(), chronogram_record_length);
    trace_slots table{};
    table[0].instance = 7;
    table[0].name = "avant";
    table[10] = table[0];
    const trace outside = table[0];
    read_report report;
    read_chronogram_records(file, table, report);

    FUZZ_CHECK(table[0] == outside && table[10] == outside);
    bool gap = false;
    for (int k = 1; k <= max_traces; ++k) {
        const trace& t = table[static_cast<std::size_t>(k)];
        if (t.empty()) {
            gap = true;
            FUZZ_CHECK(t == trace{});
            continue;
        }
        FUZZ_CHECK(!gap);
        FUZZ_CHECK(t.folio >= 0 && t.folio < folio_count);
        FUZZ_CHECK(t.column >= 0 && t.column < grid_columns && t.row >= 0 && t.row < grid_rows);
        FUZZ_CHECK(t.instance >= 1 && t.instance <= max_instance);
        FUZZ_CHECK(t.level == 0 || t.level == 1);
        FUZZ_CHECK(t.kind >= 0 && t.kind <= 4);
    }
    for (const dropped_value& d : report.dropped)
        FUZZ_CHECK(d.values.size() == 1);

    record_file written(chronogram_record_length);
    for (int k = 1; k <= max_traces; ++k)
        written.write(k, encode_trace(table[static_cast<std::size_t>(k)]));
    trace_slots back = table;
    read_report again;
    read_chronogram_records(written, back, again);
    FUZZ_CHECK(again.dropped.empty());
    for (int k = 1; k <= max_traces; ++k) {
        const trace& a = table[static_cast<std::size_t>(k)];
        const trace& b = back[static_cast<std::size_t>(k)];
        // Texts keep to their first 90 bytes in the file.
        FUZZ_CHECK(a.folio == b.folio && a.column == b.column && a.row == b.row &&
                   a.instance == b.instance && a.level == b.level && a.kind == b.kind);
        if (a.name.size() <= 90) FUZZ_CHECK(a.name == b.name);
        if (a.label.size() <= 90) FUZZ_CHECK(a.label == b.label);
    }
    return 0;
}
