/*
 * Converts the chronogram's trace slots to and from fixed 200-byte records, and reads or writes
 * the whole file. encode_trace and decode_trace each handle one record, with both texts stored in
 * the cp1252 code page behind a 16-bit length. write_chronogram_file writes slots 1..9 as records
 * 1..9. read_chronogram_file loads the file and hands it to read_chronogram_records, which decodes
 * each record, empties missing or damaged ones, and then calls close_trace_gaps so the kept traces
 * sit together from slot 1.
 */
#include "document/chronogram_file.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"

#include <algorithm>

namespace pelor {

namespace {
// Reported once in report.dropped for each record that read_chronogram_records empties, with the
// slot number as its one argument.
constexpr int message_dropped_trace = 661; // trace number
} // namespace

namespace fs = std::filesystem;

namespace {

// Each text keeps to this many bytes, so that both fit in a record whatever they hold.
constexpr std::size_t max_text_bytes = 90;

// The text is converted before it is cut, so the 90-byte limit counts encoded bytes. Six 16-bit
// fields, two lengths and two 90-byte texts take 196 bytes, which fits the 200-byte record.
void put_text(record_writer& w, const std::string& utf8) {
    std::string b = utf8_to_cp1252(utf8);
    if (b.size() > max_text_bytes) b.resize(max_text_bytes);
    w.i16(static_cast<std::int16_t>(b.size()));
    w.raw_bytes(std::span(reinterpret_cast<const std::uint8_t*>(b.data()), b.size()));
}

// A negative length, or one running past the end of the span, fails before any byte is read. A
// length of 0 gives an empty text.
bool get_text(record_reader& r, std::size_t record_size, std::string& out) {
    const int n = r.i16();
    if (n < 0 || r.position() + static_cast<std::size_t>(n) > record_size) return false;
    std::string b(static_cast<std::size_t>(n), '\0');
    r.raw_bytes(std::span(reinterpret_cast<std::uint8_t*>(b.data()), b.size()));
    out = cp1252_to_utf8(b);
    return true;
}

} // namespace

// Compacts in one pass. `to` never runs ahead of k, so copying slot k down never overwrites a
// trace not yet moved. For example, slots 1, 3 and 7 filled become slots 1, 2 and 3, and slots
// 4..9 are emptied.
void close_trace_gaps(trace_slots& table) {
    int to = 1;
    for (int k = 1; k <= max_traces; ++k)
        if (!table[k].empty()) {
            if (k != to) table[to] = table[k];
            ++to;
        }
    for (; to <= max_traces; ++to)
        table[to] = trace{};
}

// The field order must match decode_trace exactly. Values are cut to 16 bits without a range
// check.
bytes encode_trace(const trace& t) {
    record_writer w(chronogram_record_length);
    w.i16(static_cast<std::int16_t>(t.folio));
    w.i16(static_cast<std::int16_t>(t.column));
    w.i16(static_cast<std::int16_t>(t.row));
    w.i16(static_cast<std::int16_t>(t.instance));
    put_text(w, t.name);
    w.i16(static_cast<std::int16_t>(t.level));
    put_text(w, t.label);
    w.i16(static_cast<std::int16_t>(t.kind));
    return w.record();
}

// `t` is emptied first, so every false return leaves an empty slot. Fields go into a local `x`,
// and only a fully checked trace is moved into `t`. Any nonzero level reads as 1.
bool decode_trace(std::span<const std::uint8_t> record, trace& t, std::size_t* used) {
    t = trace{};
    record_reader r(record);
    trace x;
    x.folio = r.i16();
    x.column = r.i16();
    x.row = r.i16();
    x.instance = r.i16();
    if (!get_text(r, record.size(), x.name)) return false;
    x.level = r.i16() != 0 ? 1 : 0;
    if (!get_text(r, record.size(), x.label)) return false;
    x.kind = r.i16();
    // `used` is set before the range checks, so the caller can compare it with the bytes actually
    // present even for an empty slot.
    if (used) *used = r.position();
    // Returns true but leaves `t` empty, because `x` is never moved in. A negative instance does
    // not take this path and fails the checks below.
    if (x.instance == 0) return true; // an empty slot, whatever follows
    if (x.folio < 0 || x.folio >= folio_count || x.column < 0 || x.column >= grid_columns ||
        x.row < 0 || x.row >= grid_rows || x.instance < 0 || x.instance > max_instance ||
        x.kind < 0 || x.kind > 4)
        return false;
    t = std::move(x);
    return true;
}

// Only the extension of the file name changes: temp1.tmp gives temp1.chr, looked up in the main
// file's folder.
fs::path chronogram_file_path(const fs::path& main) {
    fs::path name = main.filename();
    name.replace_extension(".chr");
    return resolve_nocase(main.parent_path(), name.string());
}

// Empty slots are written too; their instance of 0 reads back as an empty slot.
void write_chronogram_file(const fs::path& file, const trace_slots& table) {
    record_file f(chronogram_record_length);
    for (int k = 1; k <= max_traces; ++k)
        f.write(k, encode_trace(table[k]));
    f.save(file);
}

bool read_chronogram_file(const fs::path& file, trace_slots& table, read_report& report) {
    std::error_code ec;
    // Checked before loading, so a missing file leaves both the table and the report untouched.
    if (!fs::exists(file, ec)) return false;
    record_file f(chronogram_record_length);
    try {
        f = record_file::load(file, chronogram_record_length);
    } catch (const file_error& e) {
        // A failed load also leaves the table as it was.
        report.errors.push_back({file, e.code()});
        return false;
    }
    read_chronogram_records(f, table, report);
    return true;
}

void read_chronogram_records(const record_file& f, trace_slots& table, read_report& report) {
    for (int k = 1; k <= max_traces; ++k) {
        // Records beyond the end of the file empty their slot without a report.
        if (k > f.record_count()) {
            table[k] = trace{};
            continue;
        }
        // The last record of a short file must hold its fields whole (it may end there).
        const std::size_t available =
            std::min(chronogram_record_length, f.size_in_bytes() - static_cast<std::size_t>(k - 1) *
                                                                       chronogram_record_length);
        std::size_t used = 0;
        const bool read = decode_trace(f.read(k), table[k], &used);
        // A record is kept only if it decodes and its fields lie within the bytes present.
        if (read && used <= available) continue;
        table[k] = trace{};
        report.dropped.push_back({message_dropped_trace, {std::to_string(k)}});
    }
    // Gaps are closed only after all nine slots are settled.
    close_trace_gaps(table);
}

} // namespace pelor
