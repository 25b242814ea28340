#include "document/schematic_json.h"

#include "common/codepage.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

namespace pelor {

namespace {

// The padding of a fixed-length field: blanks on the right only (blanks on the left are
// part of the text).
std::string unpadded(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return std::string(s);
}

template <class C> std::vector<long long> ints(const C& c, std::size_t from = 0) {
    std::vector<long long> v;
    for (std::size_t i = from; i < c.size(); ++i)
        v.push_back(c[i]);
    return v;
}

template <class C> std::vector<std::string> texts(const C& c) {
    std::vector<std::string> v;
    for (const auto& t : c)
        v.push_back(unpadded(t));
    return v;
}

// A frame holding nothing, not even a -0: a -0 read from a file is written again by a save,
// so a frame holding one is not the empty frame the reader makes for a missing one. (A text
// read from a file always holds its blanks.)
bool holds_nothing(const rectangle_item& q) {
    return q == rectangle_item{} && !std::signbit(q.x) && !std::signbit(q.y) &&
           !std::signbit(q.width) && !std::signbit(q.height);
}

void string_array(json_writer& j, std::string_view key, const std::vector<std::string>& v) {
    j.begin_array(key);
    for (const auto& t : v)
        j.value("", t);
    j.end_array();
}

bool conductor_empty(const conductor& c) {
    return c == conductor{};
}

void write_cells(json_writer& j, const schematic& s, const std::vector<symbol_definition>* table) {
    j.begin_array("cells");
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < grid_columns; ++c)
            for (int r = 0; r < grid_rows; ++r) {
                const cell& x = s.cell_grid[f][c][r];
                const black_box& b = s.black_box_grid[f][c][r];
                cell bare = x;
                bare.functional_name = unpadded(x.functional_name);
                if (bare == cell{} && b.empty()) continue;
                j.begin_object();
                j.value("folio", f);
                j.value("column", c);
                j.value("row", r);
                j.value("symbol", x.symbol);
                if (table && x.symbol >= 0 && x.symbol < static_cast<int>(table->size()))
                    j.value("symbol_description", trim((*table)[x.symbol].description));
                j.value("orientation", x.orientation);
                j.int_array("cell_values", ints(x.cell_values, 1));
                // Index 0 is unused, but a file may carry something there.
                if (x.cell_values[0] != 0) j.value("value_0", x.cell_values[0]);
                j.value("instance", x.instance);
                j.value("functional_name", unpadded(x.functional_name));
                j.value("rank", x.rank);
                j.value("preset", x.preset);
                if (!b.empty()) {
                    j.begin_object("black_box");
                    j.value("side", b.side);
                    j.int_array("pins_used", ints(b.pin_used));
                    string_array(j, "pin_labels", texts(b.pin_label));
                    j.value("title", unpadded(b.title));
                    j.value("outside", b.outside);
                    string_array(j, "cables", texts(b.cable_name));
                    j.end_object();
                }
                j.end_object();
            }
    j.end_array();
}

void write_conductors(json_writer& j, const schematic& s) {
    j.value("conductor_count", s.conductor_count);
    j.begin_array("conductors");
    for (int i = 0; i <= max_conductor; ++i) {
        const conductor& c = s.conductor_table[i];
        if (conductor_empty(c)) continue;
        j.begin_object();
        j.value("number", i);
        j.value_float("equipotential", c.equipotential);
        j.float_array("start", {c.start_folio, c.start_instance, c.start_point});
        j.float_array("end", {c.end_folio, c.end_instance, c.end_point});
        j.float_array("vertices", std::vector<float>(c.vertices.begin(), c.vertices.end()));
        j.value("hand_placed", c.vertices[0] < 0);
        j.value_float("colour", c.colour);
        j.end_object();
    }
    j.end_array();
}

void write_tables(json_writer& j, const schematic& s) {
    j.begin_array("texts");
    for (std::size_t i = 0; i < s.text_table.size(); ++i) {
        const text_item& t = s.text_table[i];
        if (i == 0 && t == text_item{}) continue;
        j.begin_object();
        j.value("index", static_cast<long long>(i));
        j.value("text", unpadded(t.text));
        j.value("folio", t.folio);
        j.double_array("position", {t.x, t.y});
        j.double_array("extent", {t.width, t.height});
        j.value_float("points", t.size);
        j.value("font", unpadded(t.font));
        j.int_array("bold_underline_italic", {t.bold, t.underline, t.italic});
        j.value("alignment", t.alignment);
        j.end_object();
    }
    j.end_array();
    j.begin_array("rectangles");
    for (std::size_t i = 0; i < s.rectangle_table.size(); ++i) {
        const rectangle_item& q = s.rectangle_table[i];
        if (i < 2 && holds_nothing(q)) continue;
        j.begin_object();
        j.value("index", static_cast<long long>(i));
        j.double_array("box", {q.x, q.y, q.width, q.height});
        j.int_array("longs", ints(q.longs));
        j.int_array("ints", ints(q.ints));
        j.end_object();
    }
    j.end_array();
    j.begin_array("cables");
    for (std::size_t i = 0; i < s.cable_table.size(); ++i) {
        const cable_item& c = s.cable_table[i];
        // Element 0 is never a cable: left out while it holds nothing the files would keep
        // (blanks read back from a side file included), as the reader makes it again.
        if (i == 0 && unpadded(c.name).empty() && unpadded(c.cross_section).empty() &&
            c.flag == 0 && unpadded(c.type).empty())
            continue;
        j.begin_object();
        j.value("index", static_cast<long long>(i));
        j.value("name", unpadded(c.name));
        j.value("cross_section", unpadded(c.cross_section));
        j.value("flag", c.flag);
        j.value("type", unpadded(c.type));
        j.end_object();
    }
    j.end_array();
    j.begin_array("functional_names");
    for (std::size_t i = 0; i < s.functional_names.size(); ++i) {
        if (unpadded(s.functional_names[i]).empty()) continue;
        j.begin_object();
        j.value("index", static_cast<long long>(i));
        j.value("name", unpadded(s.functional_names[i]));
        j.end_object();
    }
    j.end_array();
}

// --- reading ----------------------------------------------------------------------------------

constexpr long long i16_min = -32768, i16_max = 32767;

std::string at_index(const std::string& where, std::size_t i) {
    return where + "[" + std::to_string(i) + "]";
}

// The place of a member, for the messages.
std::string member_place(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

// A text for a field of `n` characters of the files.
std::string field_text(const json_value& v, const std::string& where, std::size_t n) {
    const std::string t = v.as_string(where);
    if (cp1252_to_utf8(utf8_to_cp1252(t)) != t)
        throw json_error(where + " : caractère que les fichiers ne peuvent pas enregistrer");
    const std::size_t len = utf8_length(t);
    if (len > n)
        throw json_error(where + " : texte trop long (" + std::to_string(len) + " caractères, " +
                         std::to_string(n) + " au plus)");
    return t;
}

const json_value* optional_member(const json_value& o, std::string_view key) {
    return o.is_object() ? o.find(key) : nullptr;
}

// The places are spelt out only for a message: a schematic has thousands of values.
int int_member(const json_value& o, std::string_view key, const std::string& where, long long lo,
               long long hi, std::optional<int> fallback = std::nullopt) {
    const json_value* v = optional_member(o, key);
    if (!v && fallback) return *fallback;
    if (long long x = 0; v && v->to_int(lo, hi, x)) return static_cast<int>(x);
    const std::string w = member_place(where, key);
    if (!v) throw json_error(w + " : champ manquant");
    return static_cast<int>(v->as_int(w, lo, hi));
}

std::string text_member(const json_value& o, std::string_view key, const std::string& where,
                        std::size_t n) {
    const json_value* v = optional_member(o, key);
    if (!v) return {};
    return field_text(*v, member_place(where, key), n);
}

// A list of exactly `n` values.
const std::vector<json_value>& sized(const json_value& o, std::string_view key,
                                     const std::string& where, std::size_t n) {
    if (const json_value* v = optional_member(o, key); v && v->is_array() && v->items().size() == n)
        return v->items();
    const std::string w = member_place(where, key);
    const auto& items = o.at(key, where).as_array(w);
    if (items.size() != n)
        throw json_error(w + " : " + std::to_string(n) + " valeurs attendues, " +
                         std::to_string(items.size()) + " trouvées");
    return items;
}

// The elements of a list member, each an object; absent = none.
const std::vector<json_value>& list_member(const json_value& doc, std::string_view key) {
    static const std::vector<json_value> none;
    const json_value* v = doc.find(key);
    if (!v || v->is_null()) return none;
    return v->as_array(std::string(key));
}

// Element k of the list `list`, member of `where`: a whole number within [lo, hi], a float.
long long int_item(const std::vector<json_value>& items, std::size_t k, const std::string& where,
                   std::string_view list, long long lo, long long hi) {
    if (long long x = 0; items[k].to_int(lo, hi, x)) return x;
    return items[k].as_int(at_index(member_place(where, list), k), lo, hi);
}

// Member `key` of `where`, a float.
float float_value(const json_value& v, const std::string& where, std::string_view key) {
    if (float x = 0; v.to_float(x)) return x;
    return v.as_float(member_place(where, key));
}

float float_item(const std::vector<json_value>& items, std::size_t k, const std::string& where,
                 std::string_view list) {
    if (float x = 0; items[k].to_float(x)) return x;
    return items[k].as_float(at_index(member_place(where, list), k));
}

void read_cell(const json_value& o, const std::string& w, schematic& s) {
    const int f = int_member(o, "folio", w, 0, folio_count - 1);
    const int c = int_member(o, "column", w, 0, grid_columns - 1);
    const int r = int_member(o, "row", w, 0, grid_rows - 1);
    cell x;
    x.symbol = int_member(o, "symbol", w, -1, 400);
    x.orientation = x.symbol >= 0 ? int_member(o, "orientation", w, 0, 1)
                                  : int_member(o, "orientation", w, i16_min, i16_max, -1);
    if (const json_value* v = optional_member(o, "cell_values")) {
        (void)v;
        const auto& values = sized(o, "cell_values", w, 8);
        for (std::size_t k = 0; k < 8; ++k)
            x.cell_values[k + 1] =
                static_cast<int>(int_item(values, k, w, "cell_values", 0, 16));
    }
    x.cell_values[0] = int_member(o, "value_0", w, i16_min, i16_max, 0);
    x.instance = int_member(o, "instance", w, 0, max_instance, 0);
    x.functional_name = text_member(o, "functional_name", w, 5);
    x.rank = int_member(o, "rank", w, i16_min, i16_max, 0);
    x.preset = int_member(o, "preset", w, i16_min, i16_max, 0);
    s.cell_grid[f][c][r] = x;

    const json_value* box = optional_member(o, "black_box");
    if (!box || box->is_null()) return;
    const std::string bw = w + ".black_box";
    black_box b;
    b.side = int_member(*box, "side", bw, i16_min, i16_max, 0);
    if (box->find("pins_used")) {
        const auto& pins = sized(*box, "pins_used", bw, 5);
        for (std::size_t k = 0; k < 5; ++k)
            b.pin_used[k] =
                static_cast<int>(int_item(pins, k, bw, "pins_used", i16_min, i16_max));
    }
    if (box->find("pin_labels")) {
        const auto& labels = sized(*box, "pin_labels", bw, 5);
        for (std::size_t k = 0; k < 5; ++k)
            b.pin_label[k] = field_text(labels[k], at_index(bw + ".pin_labels", k), 3);
    }
    b.title = text_member(*box, "title", bw, 25);
    b.outside = int_member(*box, "outside", bw, i16_min, i16_max, 0);
    if (box->find("cables")) {
        const auto& cables = sized(*box, "cables", bw, 9);
        for (std::size_t k = 0; k < 9; ++k)
            b.cable_name[k] = field_text(cables[k], at_index(bw + ".cables", k), 5);
    }
    s.black_box_grid[f][c][r] = b;
}

void read_conductor(const json_value& o, const std::string& w, schematic& s) {
    const int n = int_member(o, "number", w, 0, max_conductor);
    conductor c;
    if (const json_value* e = optional_member(o, "equipotential"))
        c.equipotential = float_value(*e, w, "equipotential");
    const auto& a = sized(o, "start", w, 3);
    const auto& b = sized(o, "end", w, 3);
    c.start_folio = static_cast<float>(int_item(a, 0, w, "start", 0, folio_count - 1));
    c.start_instance = static_cast<float>(int_item(a, 1, w, "start", 0, max_instance));
    c.start_point = static_cast<float>(int_item(a, 2, w, "start", 0, 18));
    c.end_folio = static_cast<float>(int_item(b, 0, w, "end", 0, folio_count - 1));
    c.end_instance = static_cast<float>(int_item(b, 1, w, "end", 0, max_instance));
    c.end_point = static_cast<float>(int_item(b, 2, w, "end", 0, 18));
    if (optional_member(o, "vertices")) {
        const auto& v = sized(o, "vertices", w, 12);
        for (std::size_t k = 0; k < 12; ++k) {
            c.vertices[k] = float_item(v, k, w, "vertices");
            if (std::fabs(c.vertices[k]) > 1e6f)
                throw json_error(at_index(w + ".vertices", k) + " : coordonnée hors du folio");
        }
    }
    if (const json_value* col = optional_member(o, "colour"))
        c.colour = float_value(*col, w, "colour");
    s.conductor_table[n] = c;
}

// The index of a table element, which sizes the table.
std::size_t element_index(const json_value& o, const std::string& w, std::size_t limit) {
    return static_cast<std::size_t>(int_member(o, "index", w, 0, static_cast<long long>(limit)));
}

// Texts, frames and cables: at most as many as a side file may sensibly hold.
constexpr std::size_t max_elements = 32767;

void read_tables(const json_value& doc, schematic& s) {
    const auto& text_list = list_member(doc, "texts");
    for (std::size_t i = 0; i < text_list.size(); ++i) {
        const std::string w = at_index("texts", i);
        const json_value& o = text_list[i];
        const std::size_t k = element_index(o, w, max_elements);
        text_item t;
        t.text = text_member(o, "text", w, 255);
        t.folio = int_member(o, "folio", w, i16_min, i16_max, -1);
        const auto& pos = sized(o, "position", w, 2);
        t.x = pos[0].as_double(w + ".position[0]");
        t.y = pos[1].as_double(w + ".position[1]");
        if (optional_member(o, "extent")) {
            const auto& extent = sized(o, "extent", w, 2);
            t.width = extent[0].as_double(w + ".extent[0]");
            t.height = extent[1].as_double(w + ".extent[1]");
        }
        if (const json_value* r = optional_member(o, "points"))
            t.size = r->as_float(w + ".points");
        t.font = text_member(o, "font", w, 30);
        if (optional_member(o, "bold_underline_italic")) {
            const auto& bui = sized(o, "bold_underline_italic", w, 3);
            // Any value of the file's field: anything but 0 is on (-1 as the editor writes).
            int* const style[] = {&t.bold, &t.underline, &t.italic};
            for (std::size_t m = 0; m < 3; ++m)
                *style[m] = static_cast<int>(
                    int_item(bui, m, w, "bold_underline_italic", i16_min, i16_max));
        }
        t.alignment = int_member(o, "alignment", w, i16_min, i16_max, 0);
        if (s.text_table.size() <= k) s.text_table.resize(k + 1);
        s.text_table[k] = t;
    }
    s.text_backup = s.text_table;

    const auto& rect_list = list_member(doc, "rectangles");
    for (std::size_t i = 0; i < rect_list.size(); ++i) {
        const std::string w = at_index("rectangles", i);
        const json_value& o = rect_list[i];
        const std::size_t k = element_index(o, w, max_elements);
        rectangle_item q;
        const auto& box = sized(o, "box", w, 4);
        q.x = box[0].as_double(w + ".box[0]");
        q.y = box[1].as_double(w + ".box[1]");
        q.width = box[2].as_double(w + ".box[2]");
        q.height = box[3].as_double(w + ".box[3]");
        if (optional_member(o, "longs")) {
            const auto& longs = sized(o, "longs", w, 2);
            for (std::size_t m = 0; m < 2; ++m)
                q.longs[m] = static_cast<std::int32_t>(
                    longs[m].as_int(at_index(w + ".longs", m), INT32_MIN, INT32_MAX));
        }
        if (optional_member(o, "ints")) {
            const auto& v = sized(o, "ints", w, 7);
            for (std::size_t m = 0; m < 7; ++m)
                q.ints[m] =
                    static_cast<int>(v[m].as_int(at_index(w + ".ints", m), i16_min, i16_max));
        }
        if (s.rectangle_table.size() <= k) s.rectangle_table.resize(k + 1);
        s.rectangle_table[k] = q;
    }
    s.rectangle_state = s.rectangle_table;

    const auto& cable_list = list_member(doc, "cables");
    for (std::size_t i = 0; i < cable_list.size(); ++i) {
        const std::string w = at_index("cables", i);
        const json_value& o = cable_list[i];
        const std::size_t k = element_index(o, w, max_elements);
        cable_item c;
        c.name = text_member(o, "name", w, 5);
        c.cross_section = text_member(o, "cross_section", w, 4);
        c.flag = int_member(o, "flag", w, i16_min, i16_max, 0);
        c.type = text_member(o, "type", w, 20);
        if (s.cable_table.size() <= k) s.cable_table.resize(k + 1);
        s.cable_table[k] = c;
    }

    const auto& names = list_member(doc, "functional_names");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string w = at_index("functional_names", i);
        const std::size_t k = element_index(names[i], w, functional_name_count - 1);
        s.functional_names[k] = text_member(names[i], "name", w, 30);
    }
}

} // namespace

void write_schematic_json(std::ostream& out, const schematic& s,
                          const std::vector<symbol_definition>* table) {
    json_writer j(out);
    j.begin_object();
    j.begin_object("title_block");
    j.value("name", unpadded(s.title.name));
    j.value("first_name", unpadded(s.title.first_name));
    j.value("title", unpadded(s.title.title));
    j.value("comments", unpadded(s.title.comments));
    j.end_object();
    // What the main file keeps without using it, shown only when it holds something.
    if (s.author_word != 0) j.value("author_word", static_cast<int>(s.author_word));
    if (s.reserved != decltype(s.reserved){}) j.int_array("reserved", ints(s.reserved));
    if (s.reserved_tail != 0) j.value("reserved_tail", static_cast<int>(s.reserved_tail));
    write_cells(j, s, table);
    write_conductors(j, s);
    write_tables(j, s);
    j.end_object();
}

std::string schematic_json(const schematic& s, const std::vector<symbol_definition>* table) {
    std::ostringstream out;
    write_schematic_json(out, s, table);
    return out.str();
}

schematic read_schematic_json(std::string_view text) {
    const json_value doc = json_value::parse(text);
    if (!doc.is_object()) throw json_error("le document doit être un objet { ... }");
    schematic s;
    if (const json_value* t = doc.find("title_block")) {
        s.title.name = text_member(*t, "name", "title_block", 30);
        s.title.first_name = text_member(*t, "first_name", "title_block", 20);
        s.title.title = text_member(*t, "title", "title_block", 50);
        s.title.comments = text_member(*t, "comments", "title_block", 1024);
    }
    s.author_word =
        static_cast<std::int16_t>(int_member(doc, "author_word", "", i16_min, i16_max, 0));
    if (doc.find("reserved")) {
        const auto& r = sized(doc, "reserved", "", s.reserved.size());
        for (std::size_t k = 0; k < r.size(); ++k)
            s.reserved[k] = static_cast<std::uint8_t>(r[k].as_int(at_index("reserved", k), 0, 255));
    }
    s.reserved_tail =
        static_cast<std::int16_t>(int_member(doc, "reserved_tail", "", i16_min, i16_max, 0));

    const auto& cells = list_member(doc, "cells");
    for (std::size_t i = 0; i < cells.size(); ++i)
        read_cell(cells[i], at_index("cells", i), s);
    const auto& conductors = list_member(doc, "conductors");
    for (std::size_t i = 0; i < conductors.size(); ++i)
        read_conductor(conductors[i], at_index("conductors", i), s);
    s.conductor_count = highest_conductor_row(s.conductor_table);
    read_tables(doc, s);
    return s;
}

bool is_json_file(const std::filesystem::path& p) {
    return cp1252_lower(p.extension().string()) == ".json";
}

} // namespace pelor
