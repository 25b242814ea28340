#include "document/macro_table.h"

namespace pelor {

macro_model decode_macro(std::span<const std::uint8_t> record) {
    record_reader r(record);
    macro_model m;
    m.columns = r.i16();
    m.rows = r.i16();
    for (auto& v : m.cells)
        v = r.i16();
    m.end_mark = r.i16();
    r.raw_bytes(m.extra);
    m.name = r.text(20);
    return m;
}

bool macro_usable(const macro_model& m) {
    if (m.columns == 0 && m.rows == 0) return true;
    if (m.columns < 1 || m.columns > 2 || m.rows < 1 || m.rows > 13) return false;
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c) {
            const int symbol = m.cells[static_cast<std::size_t>(r * 2 + c)];
            if (symbol < 0 || symbol > 401) return false;
        }
    return true;
}

bytes encode_macro(const macro_model& m) {
    record_writer w(macro_record_length);
    w.i16(static_cast<std::int16_t>(m.columns));
    w.i16(static_cast<std::int16_t>(m.rows));
    for (auto v : m.cells)
        w.i16(v);
    w.i16(static_cast<std::int16_t>(m.end_mark));
    w.raw_bytes(m.extra);
    w.text(m.name, 20);
    return w.record();
}

macro_table read_macro_table(const std::filesystem::path& file) {
    return decode_macro_table(record_file::load_or_empty(file, macro_record_length));
}

macro_table decode_macro_table(const record_file& f) {
    macro_table t;
    // Entries that are not read hold zero records, as reading past the end would give.
    t.models.fill(decode_macro(bytes(macro_record_length, 0)));
    for (int k = 1; k <= macro_count; ++k) {
        const macro_model m = decode_macro(f.read(k));
        if (m.end_mark == macro_end_mark) {
            t.ended = true;
            break;
        }
        if (macro_usable(m))
            t.models[k] = m;
        else
            t.damaged.push_back(k);
        if (k <= f.record_count()) t.loaded = k;
    }
    return t;
}

} // namespace pelor
