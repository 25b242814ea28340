#include "symbols/symbol_file.h"

#include "common/codepage.h"
#include "common/file_error.h"

#include <algorithm>
#include <cmath>

namespace pelor {

namespace {

constexpr std::size_t text_length = 10;
constexpr std::size_t description_length = 30;
constexpr std::size_t prefix_length = 2;
constexpr std::size_t label_length = 2;

// A two-dimensional array of Singles, first index varying fastest.
template <std::size_t rows, std::size_t cols>
void read_grid(record_reader& in, std::array<std::array<float, cols>, rows>& grid) {
    for (std::size_t j = 0; j < cols; ++j)
        for (std::size_t i = 0; i < rows; ++i)
            grid[i][j] = in.f32();
}

template <std::size_t rows, std::size_t cols>
void write_grid(record_writer& out, const std::array<std::array<float, cols>, rows>& grid) {
    for (std::size_t j = 0; j < cols; ++j)
        for (std::size_t i = 0; i < rows; ++i)
            out.f32(grid[i][j]);
}

void read_set(record_reader& in, drawing_set& set) {
    read_grid(in, set.lines);
    read_grid(in, set.arcs);
    read_grid(in, set.rectangles);
}

void write_set(record_writer& out, const drawing_set& set) {
    write_grid(out, set.lines);
    write_grid(out, set.arcs);
    write_grid(out, set.rectangles);
}

bool clamp_value(float& v) {
    if (!std::isfinite(v)) {
        v = 0;
        return true;
    }
    if (v > symbol_coordinate_limit || v < -symbol_coordinate_limit) {
        v = std::clamp(v, -symbol_coordinate_limit, symbol_coordinate_limit);
        return true;
    }
    return false;
}

template <std::size_t rows, std::size_t cols>
bool clamp_grid(std::array<std::array<float, cols>, rows>& grid) {
    bool changed = false;
    for (auto& row : grid)
        for (auto& v : row)
            changed |= clamp_value(v);
    return changed;
}

} // namespace

symbol_definition decode_symbol(std::span<const std::uint8_t> record) {
    record_reader in(record);
    symbol_definition d;
    for (auto& t : d.texts)
        t = in.text(text_length);
    read_grid(in, d.text_places);
    d.description = in.text(description_length);
    for (auto& p : d.name_prefixes)
        p = in.text(prefix_length);
    for (auto& s : d.sets)
        read_set(in, s);
    for (auto& l : d.terminal_labels)
        l = in.text(label_length);
    for (auto& c : d.connection_list)
        c = in.i16();
    d.behaviour_mode = in.i16();
    d.sub_kind = in.i16();
    d.default_preset = in.i16();
    for (auto& p : d.params)
        p = in.i16();
    return d;
}

bytes encode_symbol(const symbol_definition& d) {
    record_writer out(symbol_record_length);
    for (const auto& t : d.texts)
        out.text(t, text_length);
    write_grid(out, d.text_places);
    out.text(d.description, description_length);
    for (const auto& p : d.name_prefixes)
        out.text(p, prefix_length);
    for (const auto& s : d.sets)
        write_set(out, s);
    for (const auto& l : d.terminal_labels)
        out.text(l, label_length);
    for (int c : d.connection_list)
        out.i16(static_cast<std::int16_t>(c));
    out.i16(static_cast<std::int16_t>(d.behaviour_mode));
    out.i16(static_cast<std::int16_t>(d.sub_kind));
    out.i16(static_cast<std::int16_t>(d.default_preset));
    for (int p : d.params)
        out.i16(static_cast<std::int16_t>(p));
    return out.record();
}

bool is_end_record(const symbol_definition& def) {
    return trim(def.description) == "FIN";
}

symbol_definition blank_symbol() {
    symbol_definition d;
    for (auto& t : d.texts)
        t = std::string(text_length, ' ');
    d.description = std::string(description_length, ' ');
    for (auto& p : d.name_prefixes)
        p = std::string(prefix_length, ' ');
    for (auto& l : d.terminal_labels)
        l = std::string(label_length, ' ');
    return d;
}

symbol_definition make_end_record() {
    symbol_definition d = blank_symbol();
    d.description = fit_fixed("FIN", description_length);
    d.params[param_library_section] = custom_library_section;
    return d;
}

symbol_definition read_symbol(const record_file& file, std::int64_t k) {
    return decode_symbol(file.read(k));
}

void write_symbol(record_file& file, std::int64_t k, const symbol_definition& def) {
    file.write(k, encode_symbol(def));
}

symbol_definition read_syp(const std::filesystem::path& path) {
    const record_file f = record_file::load(path, symbol_record_length);
    return read_symbol(f, 1);
}

void write_syp(const std::filesystem::path& path, const symbol_definition& def) {
    write_file_atomic(path, encode_symbol(def));
}

bool sanitize_symbol(symbol_definition& def) {
    bool changed = false;
    for (int& c : def.connection_list) {
        if (c < 0 || c > 16) {
            c = 0;
            changed = true;
        }
    }
    changed |= clamp_grid(def.text_places);
    for (auto& s : def.sets) {
        changed |= clamp_grid(s.lines);
        changed |= clamp_grid(s.arcs);
        changed |= clamp_grid(s.rectangles);
    }
    int& macro = def.params[param_macro_index];
    if (macro < 0 || macro > 100) {
        macro = 0;
        changed = true;
    }
    return changed;
}

symbol_point connection_point(int position) {
    // Left x = -3: 5, 1, 13, 8; right x = +3: 6, 2, 14, 7; top y = -3: 9, 15, 3, 10;
    // bottom y = +3: 11, 16, 4, 12 (in the order of the other coordinate -3, -1, +1, +3).
    static constexpr symbol_point table[17] = {
        {0, 0},   {-3, -1}, {3, -1}, {1, -3}, {1, 3},  {-3, -3}, {3, -3},  {3, 3}, {-3, 3},
        {-3, -3}, {3, -3},  {-3, 3}, {3, 3},  {-3, 1}, {3, 1},   {-1, -3}, {-1, 3}};
    if (position < 1 || position > 16) return {};
    return table[position];
}

} // namespace pelor
