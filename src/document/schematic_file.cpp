#include "document/schematic_file.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/file_set.h"
#include "common/message_table.h"
#include "common/numerics.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace pelor {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t off_name = 2, off_title = 32, off_comments = 82, off_first_name = 1106,
                      off_reserved = 1126, off_cells = 1148, off_conductors = 18572,
                      off_names = 26652, off_tail = 29682;
constexpr std::size_t cell_length = 33;
constexpr int record_conductors = 101; // conductors 0..100 live in the record

int cell_entry(int folio, int column, int row) {
    return folio + 3 * column + 48 * row;
}

// A dropped value of a cell: its folio, row and column as the status line counts them (from
// 1), then the value.
dropped_value cell_value(int message, int f, int c, int r, int value) {
    return {message,
            {std::to_string(f + 1), std::to_string(r + 1), std::to_string(c + 1),
             std::to_string(value)}};
}

// --- fields -------------------------------------------------------------------------------

void write_cell(record_writer& w, const cell& c) {
    w.i16(static_cast<std::int16_t>(c.symbol));
    w.i16(static_cast<std::int16_t>(c.orientation));
    for (int v : c.cell_values)
        w.i16(static_cast<std::int16_t>(v));
    w.i16(static_cast<std::int16_t>(c.instance));
    w.text(c.functional_name, 5);
    w.i16(static_cast<std::int16_t>(c.rank));
    w.i16(static_cast<std::int16_t>(c.preset));
}

cell read_cell(record_reader& r) {
    cell c;
    c.symbol = r.i16();
    c.orientation = r.i16();
    for (int& v : c.cell_values)
        v = r.i16();
    c.instance = r.i16();
    c.functional_name = r.text(5);
    c.rank = r.i16();
    c.preset = r.i16();
    return c;
}

void write_black_box(record_writer& w, const black_box& b) {
    w.i16(static_cast<std::int16_t>(b.side));
    for (int v : b.pin_used)
        w.i16(static_cast<std::int16_t>(v));
    for (const auto& t : b.pin_label)
        w.text(t, 3);
    w.text(b.title, 25);
    w.i16(static_cast<std::int16_t>(b.outside));
    for (const auto& t : b.cable_name)
        w.text(t, 5);
}

black_box read_black_box(record_reader& r) {
    black_box b;
    b.side = r.i16();
    for (int& v : b.pin_used)
        v = r.i16();
    for (auto& t : b.pin_label)
        t = r.text(3);
    b.title = r.text(25);
    b.outside = r.i16();
    for (auto& t : b.cable_name)
        t = r.text(5);
    return b;
}

bytes encode_cable(const cable_item& c) {
    record_writer w(31);
    w.text(c.name, 5);
    w.text(c.cross_section, 4);
    w.i16(static_cast<std::int16_t>(c.flag));
    w.text(c.type, 20);
    return w.record();
}

cable_item decode_cable(record_reader r) {
    cable_item c;
    c.name = r.text(5);
    c.cross_section = r.text(4);
    c.flag = r.i16();
    c.type = r.text(20);
    return c;
}

bytes encode_text(const text_item& t) {
    record_writer w(331);
    w.text(t.text, 255);
    w.i16(static_cast<std::int16_t>(t.folio));
    w.f64(t.x);
    w.f64(t.y);
    w.f64(t.width);
    w.f64(t.height);
    w.f32(t.size);
    w.text(t.font, 30);
    w.i16(static_cast<std::int16_t>(t.bold));
    w.i16(static_cast<std::int16_t>(t.underline));
    w.i16(static_cast<std::int16_t>(t.italic));
    w.i16(static_cast<std::int16_t>(t.alignment));
    return w.record();
}

text_item decode_text(record_reader r) {
    text_item t;
    t.text = r.text(255);
    t.folio = r.i16();
    t.x = r.f64();
    t.y = r.f64();
    t.width = r.f64();
    t.height = r.f64();
    t.size = r.f32();
    t.font = r.text(30);
    t.bold = r.i16();
    t.underline = r.i16();
    t.italic = r.i16();
    t.alignment = r.i16();
    return t;
}

bytes encode_rectangle(const rectangle_item& q) {
    record_writer w(54);
    w.f64(q.x);
    w.f64(q.y);
    w.f64(q.width);
    w.f64(q.height);
    for (auto v : q.longs)
        w.i32(v);
    for (int v : q.ints)
        w.i16(static_cast<std::int16_t>(v));
    return w.record();
}

rectangle_item decode_rectangle(record_reader r) {
    rectangle_item q;
    q.x = r.f64();
    q.y = r.f64();
    q.width = r.f64();
    q.height = r.f64();
    for (auto& v : q.longs)
        v = r.i32();
    for (int& v : q.ints)
        v = r.i16();
    return q;
}

bytes encode_conductor(const conductor& c) {
    record_writer w(80);
    for (int k = 0; k < 20; ++k)
        w.f32(c.column(k));
    return w.record();
}

// A conductor as read, with -0 where a save writes 0: in the columns of whole numbers (ends
// and folios, which the JSON form writes as whole numbers), and anywhere in a free row. So
// every copy of the schematic (JSON included) gives the same file.
conductor settled_conductor(conductor c) {
    for (float* v : {&c.start_instance, &c.start_point, &c.end_instance, &c.end_point,
                     &c.start_folio, &c.end_folio})
        if (*v == 0) *v = 0;
    if (c == conductor{}) c = conductor{};
    return c;
}

conductor decode_conductor(record_reader r) {
    conductor c;
    for (int k = 0; k < 20; ++k)
        c.set_column(k, r.f32());
    return settled_conductor(c);
}

// --- checks on what was read ----------------------------------------------------------------

bool whole_in(float v, int lo, int hi) {
    return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi;
}

// A conductor is kept only when its ends name real instances, points and folios and its
// route is made of finite numbers; a free row (all zero) is always fine.
bool conductor_usable(const conductor& c) {
    if (c == conductor{}) return true;
    if (!whole_in(c.start_instance, 0, max_instance) || !whole_in(c.end_instance, 0, max_instance))
        return false;
    if (!whole_in(c.start_point, 0, 18) || !whole_in(c.end_point, 0, 18)) return false;
    if (!whole_in(c.start_folio, 0, folio_count - 1) || !whole_in(c.end_folio, 0, folio_count - 1))
        return false;
    if (!std::isfinite(c.equipotential) || !std::isfinite(c.colour)) return false;
    for (float v : c.vertices)
        if (!std::isfinite(v) || std::fabs(v) > 1e6f) return false;
    return true;
}

// Empty a cell whose symbol cannot be a symbol; clamp the other fields.
// An empty cell as a save writes it and a read gives it back (its name blank-padded): a
// cell emptied while reading saves and reads again the same.
cell stored_empty_cell() {
    record_writer w(cell_length);
    write_cell(w, cell{});
    record_reader r(w.record());
    return read_cell(r);
}

void check_cell(cell& c, int f, int col, int row, read_report& report) {
    if (c.symbol < -1 || c.symbol > 400) {
        report.dropped.push_back(cell_value(message_dropped_symbol, f, col, row, c.symbol));
        const int rank = c.rank, preset = c.preset;
        c = stored_empty_cell();
        c.rank = rank;
        c.preset = preset;
        return;
    }
    if (c.symbol >= 0 && c.orientation != 0 && c.orientation != 1) {
        report.dropped.push_back(
            cell_value(message_dropped_orientation, f, col, row, c.orientation));
        c.orientation = 0;
    }
    for (int k = 1; k <= 8; ++k)
        if (c.cell_values[k] < 0 || c.cell_values[k] > 16) {
            report.dropped.push_back(
                cell_value(message_dropped_point, f, col, row, c.cell_values[k]));
            c.cell_values[k] = 0;
        }
    if (c.instance < 0 || c.instance > max_instance) {
        report.dropped.push_back(cell_value(message_dropped_instance, f, col, row, c.instance));
        c.instance = 0;
    }
}

double finite_or_zero(double v, bool& changed) {
    if (std::isfinite(v)) return v;
    changed = true;
    return 0;
}

void check_text(text_item& t, std::size_t index, read_report& report) {
    bool changed = false;
    t.x = finite_or_zero(t.x, changed);
    t.y = finite_or_zero(t.y, changed);
    t.width = finite_or_zero(t.width, changed);
    t.height = finite_or_zero(t.height, changed);
    t.size = static_cast<float>(finite_or_zero(t.size, changed));
    if (changed) report.dropped.push_back({message_dropped_text_value, {std::to_string(index)}});
}

void check_rectangle(rectangle_item& q, std::size_t index, read_report& report) {
    bool changed = false;
    q.x = finite_or_zero(q.x, changed);
    q.y = finite_or_zero(q.y, changed);
    q.width = finite_or_zero(q.width, changed);
    q.height = finite_or_zero(q.height, changed);
    if (changed) report.dropped.push_back({message_dropped_frame_value, {std::to_string(index)}});
}

// A stored name: blanks and characters of code 0 (read past the end of a file) trimmed.
std::string stored_name(std::string t) {
    for (char& ch : t)
        if (ch == '\0') ch = ' ';
    return trim(t);
}

// Count of records of a side file: its length over the record length, rounded to the
// nearest whole number.
std::int64_t side_record_count(const bytes& data, std::size_t record_length) {
    return vb_cint(static_cast<double>(data.size()) / static_cast<double>(record_length));
}

// Record k (from 1) of a file's bytes; the part past the end reads as zeros.
record_reader record_of(const bytes& data, std::size_t record_length, std::int64_t k) {
    const std::size_t from = static_cast<std::size_t>(k - 1) * record_length;
    bytes rec(record_length, 0);
    if (from < data.size())
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from),
                    std::min(record_length, data.size() - from), rec.begin());
    return record_reader(std::move(rec));
}

} // namespace

const std::array<side_file_spec, side_file_count>& side_file_specs() {
    static const std::array<side_file_spec, side_file_count> specs = {{
        {"BNO", "BNX", 105},
        {"CAB", "CAX", 31},
        {"TET", "TEX", 331},
        {"REC", "REX", 54},
        {"LIG", "LIX", 80},
        {"NOM", "NOX", 30},
    }};
    return specs;
}

family_kind family_of(const fs::path& main) {
    const std::string ext = cp1252_lower(main.extension().string());
    return ext == ".exo" ? family_kind::exo : family_kind::sch;
}

fs::path side_file_path(const fs::path& main, side_file which, family_kind kind) {
    const auto& spec = side_file_specs()[which];
    std::string name = main.filename().string();
    name = name.substr(0, name.size() >= 3 ? name.size() - 3 : 0) +
           (kind == family_kind::exo ? spec.exo_suffix : spec.sch_suffix);
    return resolve_nocase(main.parent_path().empty() ? fs::path(".") : main.parent_path(), name);
}

bytes encode_document_record(const schematic& s) {
    record_writer w(document_record_length);
    w.i16(s.author_word);
    w.text(s.title.name, 30);
    w.text(s.title.title, 50);
    w.text(s.title.comments, 1024);
    w.text(s.title.first_name, 20);
    w.raw_bytes(s.reserved);
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                w.seek(off_cells + cell_length * cell_entry(f, c, r));
                write_cell(w, s.cell_grid[f][c][r]);
            }
    for (int n = 0; n < record_conductors; ++n)
        for (int k = 0; k < 20; ++k) {
            w.seek(off_conductors + 4 * (n + record_conductors * k));
            w.f32(s.conductor_table[n].column(k));
        }
    w.seek(off_names);
    for (int n = 0; n < record_conductors; ++n)
        w.text(s.functional_names[n], 30);
    w.seek(off_tail);
    w.i16(s.reserved_tail);
    return w.record();
}

void decode_document_record(std::span<const std::uint8_t> record, schematic& s,
                            read_report& report) {
    record_reader r(record);
    s.author_word = r.i16();
    s.title.name = r.text(30);
    s.title.title = r.text(50);
    s.title.comments = r.text(1024);
    s.title.first_name = r.text(20);
    r.raw_bytes(s.reserved);
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int row = 0; row < grid_rows; ++row) {
                r.seek(off_cells + cell_length * cell_entry(f, c, row));
                cell x = read_cell(r);
                check_cell(x, f, c, row, report);
                s.cell_grid[f][c][row] = x;
            }
    for (int n = 0; n < record_conductors; ++n) {
        conductor c;
        for (int k = 0; k < 20; ++k) {
            r.seek(off_conductors + 4 * (n + record_conductors * k));
            c.set_column(k, r.f32());
        }
        c = settled_conductor(c);
        if (!conductor_usable(c)) {
            report.dropped.push_back({message_dropped_conductor, {std::to_string(n)}});
            c = conductor{};
        }
        s.conductor_table[n] = c;
    }
    r.seek(off_names);
    for (int n = 0; n < record_conductors; ++n)
        s.functional_names[n] = stored_name(r.text(30));
    r.seek(off_tail);
    s.reserved_tail = r.i16();
}

family_image encode_family(schematic& s) {
    compact_conductors(s);
    for (int n = 0; n < record_conductors; ++n) {
        conductor& c = s.conductor_table[n];
        c.colour = 0;
        // A row left with nothing but a colour is a free row: written as one (no -0 kept from
        // a damaged file), as the next read gives it back.
        if (c == conductor{}) c = conductor{};
    }

    family_image img;
    img.main = encode_document_record(s);

    record_file boxes(105);
    int nboxes = 0;
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const black_box& b = s.black_box_grid[f][c][r];
                if (b.empty()) continue;
                record_writer w(105);
                w.i16(static_cast<std::int16_t>(c));
                w.i16(static_cast<std::int16_t>(r));
                w.i16(static_cast<std::int16_t>(f));
                write_black_box(w, b);
                boxes.write(++nboxes, w.record());
            }
    if (nboxes > 0) img.sides[side_black_boxes] = boxes.contents();

    auto table_file = [](std::size_t length, std::size_t count, auto encode) {
        record_file f(length);
        for (std::size_t i = 0; i < count; ++i)
            f.write(static_cast<std::int64_t>(i + 1), encode(i));
        return f.contents();
    };
    if (s.cable_table.size() > 1)
        img.sides[side_cables] = table_file(31, s.cable_table.size(), [&](std::size_t i) {
            return encode_cable(s.cable_table[i]);
        });
    if (s.text_table.size() > 1)
        img.sides[side_texts] = table_file(
            331, s.text_table.size(), [&](std::size_t i) { return encode_text(s.text_table[i]); });
    if (s.rectangle_table.size() > 2)
        img.sides[side_rectangles] = table_file(54, s.rectangle_table.size(), [&](std::size_t i) {
            return encode_rectangle(s.rectangle_table[i]);
        });

    // Conductors 100 and above, when there are more than 100 conductors (conductor 100 is
    // then in both places; the side file's copy wins on reading).
    if (s.conductor_count > 99) {
        const auto n = static_cast<std::size_t>(s.conductor_count - 99);
        if (n > 1)
            img.sides[side_conductors] = table_file(
                80, n, [&](std::size_t i) { return encode_conductor(s.conductor_table[100 + i]); });
    }

    // Names 101.., up to the first blank one.
    std::size_t nnames = 0;
    while (101 + nnames < functional_name_count && !trim(s.functional_names[101 + nnames]).empty())
        ++nnames;
    if (nnames > 0)
        img.sides[side_names] = table_file(30, nnames, [&](std::size_t i) {
            record_writer w(30);
            w.text(s.functional_names[101 + i], 30);
            return w.record();
        });
    return img;
}

void write_family(const fs::path& main, family_kind kind, const family_image& image) {
    std::vector<file_change> changes;
    changes.push_back({main, image.main});
    for (int i = 0; i < side_file_count; ++i) {
        const fs::path target = side_file_path(main, static_cast<side_file>(i), kind);
        const auto& spec = side_file_specs()[i];
        const fs::path wanted =
            target.parent_path() /
            (target.filename().string().substr(0, target.filename().string().size() - 3) +
             (kind == family_kind::exo ? spec.exo_suffix : spec.sch_suffix));
        if (image.sides[i]) {
            // An existing file in another letter case is replaced by the suffix as written.
            if (target != wanted) changes.push_back({target, std::nullopt});
            changes.push_back({wanted, image.sides[i]});
        } else {
            changes.push_back({target, std::nullopt});
        }
    }
    replace_files(changes);
}

void save_schematic(const fs::path& main, schematic& s) {
    write_family(main, family_of(main), encode_family(s));
}

std::string describe(const dropped_value& d, const message_table& messages) {
    std::string text = messages.message(d.message);
    if (text.empty()) {
        // Without the message file: its number and the values still say what happened.
        text = "(" + std::to_string(d.message) + ")";
        for (const auto& v : d.values)
            text += " " + v;
        return text;
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(text[i + 1] - '1');
            if (k < d.values.size()) out += d.values[k];
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

family_damage examine_family(const family_image& image, const read_report& report) {
    family_damage d;
    const bytes& m = image.main;
    if (m.empty()) {
        d.what = family_damage::kind::empty;
        return d;
    }
    d.bytes = m.size();
    const bool has_nul = std::find(m.begin(), m.end(), std::uint8_t{0}) != m.end();
    // Cells read from the file (not from the zeros past a cut) and those found impossible.
    std::size_t cells_read = 0;
    for (int k = 0; k < folio_count * grid_columns * grid_rows; ++k)
        if (off_cells + cell_length * (static_cast<std::size_t>(k) + 1) <= m.size()) ++cells_read;
    std::set<std::vector<std::string>> bad_cells;
    std::size_t values = 0;
    for (const dropped_value& v : report.dropped) {
        if (v.message == message_truncated_file) continue;
        ++values;
        if (v.message >= message_dropped_symbol && v.message <= message_dropped_instance &&
            v.values.size() >= 3)
            bad_cells.insert({v.values[0], v.values[1], v.values[2]});
    }
    if (m.size() > document_record_length || !has_nul ||
        (cells_read > 0 && bad_cells.size() * 2 > cells_read)) {
        d.what = family_damage::kind::not_a_schematic;
        return d;
    }
    if (m.size() < document_record_length) {
        d.what = family_damage::kind::cut;
        return d;
    }
    if (values > 0) {
        d.what = family_damage::kind::impossible_values;
        d.values = values;
        return d;
    }
    if (!report.errors.empty()) {
        d.what = family_damage::kind::side_file;
        d.file = report.errors.front().file;
    }
    return d;
}

std::string describe(const family_damage& d, const message_table& messages) {
    using K = family_damage::kind;
    switch (d.what) {
    case K::none:
        return std::string();
    case K::empty:
        return messages.message(message_empty_file);
    case K::cut:
        return fill_message(messages.message(message_cut_file),
                            {std::to_string(d.bytes), std::to_string(document_record_length)});
    case K::not_a_schematic:
        return messages.message(message_not_a_schematic);
    case K::impossible_values:
        return fill_message(messages.message(message_impossible_values),
                            {std::to_string(d.values)});
    case K::side_file:
        return fill_message(messages.message(message_side_file_unreadable),
                            {d.file.filename().string()});
    }
    return std::string();
}

family_image load_family(const fs::path& main, family_kind kind, read_report& report) {
    family_image img;
    img.main = read_whole_file(main);
    if (img.main.empty()) throw file_error(err_input_past_end, main, main.string());
    for (int i = 0; i < side_file_count; ++i) {
        const fs::path p = side_file_path(main, static_cast<side_file>(i), kind);
        std::error_code ec;
        if (!fs::exists(p, ec)) continue;
        try {
            img.sides[i] = read_whole_file(p);
        } catch (const file_error& e) {
            report.errors.push_back({p, e.code()});
        }
    }
    return img;
}

schematic decode_family(const family_image& image, read_report& report) {
    schematic s;
    bytes record(document_record_length, 0);
    std::copy_n(image.main.begin(), std::min(image.main.size(), document_record_length),
                record.begin());
    decode_document_record(record, s, report);
    if (image.main.size() < document_record_length) {
        // A cut file: what lies past its end is not a drawing, whatever zeros read as.
        report.dropped.push_back(
            {message_truncated_file,
             {std::to_string(image.main.size()), std::to_string(document_record_length)}});
        const cell empty = stored_empty_cell();
        for (int f = 0; f < folio_count; ++f)
            for (int c = 0; c < grid_columns; ++c)
                for (int row = 0; row < grid_rows; ++row)
                    if (off_cells + cell_length * (cell_entry(f, c, row) + 1) > image.main.size())
                        s.cell_grid[f][c][row] = empty;
    }

    auto side = [&](side_file which) -> const bytes* {
        return image.sides[which] ? &*image.sides[which] : nullptr;
    };
    auto length = [](side_file which) { return side_file_specs()[which].record_length; };

    if (const bytes* f = side(side_black_boxes)) {
        const auto n = side_record_count(*f, length(side_black_boxes));
        for (std::int64_t k = 1; k <= n; ++k) {
            record_reader r = record_of(*f, length(side_black_boxes), k);
            const int col = r.i16(), row = r.i16(), folio = r.i16();
            if (folio < 0 || folio >= folio_count || col < 0 || col >= grid_columns || row < 0 ||
                row >= grid_rows) {
                report.dropped.push_back({message_dropped_black_box, {std::to_string(k)}});
                continue;
            }
            // A record holding nothing (blank or zero-filled texts) is no box: a save writes
            // none, so it reads as a save would give it back.
            const black_box b = read_black_box(r);
            s.black_box_grid[folio][col][row] = b.empty() ? black_box{} : b;
        }
    }
    if (const bytes* f = side(side_cables)) {
        const auto n = side_record_count(*f, length(side_cables));
        s.cable_table.clear();
        for (std::int64_t k = 1; k <= n; ++k)
            s.cable_table.push_back(decode_cable(record_of(*f, length(side_cables), k)));
        if (s.cable_table.empty()) s.cable_table.resize(1);
    }
    if (const bytes* f = side(side_texts)) {
        const auto n = side_record_count(*f, length(side_texts));
        s.text_table.clear();
        for (std::int64_t k = 1; k <= n; ++k) {
            s.text_table.push_back(decode_text(record_of(*f, length(side_texts), k)));
            check_text(s.text_table.back(), s.text_table.size() - 1, report);
        }
        if (s.text_table.empty()) s.text_table.resize(1);
        s.text_backup = s.text_table;
    }
    if (const bytes* f = side(side_rectangles)) {
        const auto n = side_record_count(*f, length(side_rectangles));
        s.rectangle_table.clear();
        for (std::int64_t k = 1; k <= n; ++k) {
            s.rectangle_table.push_back(
                decode_rectangle(record_of(*f, length(side_rectangles), k)));
            check_rectangle(s.rectangle_table.back(), s.rectangle_table.size() - 1, report);
        }
        if (s.rectangle_table.size() < 2) s.rectangle_table.resize(2);
        s.rectangle_state = s.rectangle_table;
    }
    if (const bytes* f = side(side_conductors)) {
        const auto n = side_record_count(*f, length(side_conductors));
        for (std::int64_t k = 1; k <= n; ++k) {
            const std::int64_t number = 99 + k;
            if (number > max_conductor) {
                report.dropped.push_back(
                    {message_dropped_conductors, {std::to_string(max_conductor)}});
                break;
            }
            conductor c = decode_conductor(record_of(*f, length(side_conductors), k));
            if (!conductor_usable(c)) {
                report.dropped.push_back({message_dropped_conductor, {std::to_string(number)}});
                c = conductor{};
            }
            s.conductor_table[number] = c;
        }
    }
    if (const bytes* f = side(side_names)) {
        const auto n = side_record_count(*f, length(side_names));
        // One more record than counted: reading past the end gives a blank name.
        for (std::int64_t k = 1; k <= n + 1 && 100 + k < functional_name_count; ++k) {
            record_reader r = record_of(*f, length(side_names), k);
            s.functional_names[100 + k] = stored_name(r.text(30));
        }
    }
    compact_conductors(s);
    return s;
}

schematic read_schematic(const fs::path& main, read_report& report) {
    return decode_family(load_family(main, family_of(main), report), report);
}

} // namespace pelor
