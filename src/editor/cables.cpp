/*
 * Manages the schematic's cable table and the model of the propcable dialog. Names are always
 * compared through cable_key. find_cable and add_cable look up and append entries. cable_users
 * scans every cell's side record to list the components that use a cable. open_propcable fills the
 * model from the table entry and that user list. apply_propcable writes the model back, appending
 * the cable first through add_cable when it is missing. The cross section is stored as text but
 * held in the model as an index into cable_sections().
 */
#include "editor/cables.h"

#include "common/codepage.h"
#include "editor/black_boxes.h"
#include "editor/naming.h"

#include <algorithm>

namespace pelor {

const std::vector<std::string>& cable_sections() {
    // Entry 0 is the empty section, so a cable with a blank stored section opens with index 0
    // selected, and apply_propcable stores the same blank text for index 0 as for -1.
    static const std::vector<std::string> list{"",   "0.5", "0.75", "1",  "1.5", "2.5", "4",  "6",
                                               "10", "16",  "25",   "35", "50",  "95",  "120"};
    return list;
}

const std::vector<std::string>& cable_designations() {
    // Built and sorted once, on the first call, by plain character comparison.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> l{
            "U-1000 RGPFV", "U-1000 R12N", "FR-NIX",   "U-1000 X", "U-1000 XV",   "U-500 X",
            "U-500 XV",     "FR-N05",      "H07 RN-F", "A07 RN-F", "FR-N05 VV-U", "H07 V-U",
            "H07 V-K",      "H05 SJ-K",    "H07 G-U",  "H07 G-K",  "FR-NO7"};
        std::sort(l.begin(), l.end());
        return l;
    }();
    return list;
}

std::string cable_key(std::string_view stored) {
    // A stored name beginning with code 0 is empty whatever follows it; any other name is compared
    // trimmed.
    if (!stored.empty() && stored.front() == '\0') return {};
    return trim(stored);
}

int find_cable(const schematic& s, std::string_view name) {
    const std::string wanted = cable_key(name);
    // An empty name never matches, so blank entries, element 0 among them, are never found.
    if (wanted.empty()) return -1;
    for (std::size_t i = 0; i < s.cable_table.size(); ++i)
        if (cable_key(s.cable_table[i].name) == wanted) return static_cast<int>(i);
    return -1;
}

int add_cable(schematic& s, std::string_view name) {
    // The name is fitted to cable_name_length (5) and then trimmed, so what is appended is exactly
    // what later lookups compare.
    const std::string wanted = trim(fit_fixed(cable_key(name), cable_name_length));
    if (wanted.empty()) return -1;
    if (const int k = find_cable(s, wanted); k >= 0) return k;
    // The first cable added to an empty table therefore gets index 1.
    if (s.cable_table.empty()) s.cable_table.resize(1); // element 0 is never a cable
    cable_item item;
    item.name = wanted;
    s.cable_table.push_back(item);
    return static_cast<int>(s.cable_table.size()) - 1;
}

std::vector<std::string> cable_names(const schematic& s) {
    std::vector<std::string> out;
    for (const cable_item& c : s.cable_table) {
        std::string k = cable_key(c.name);
        // A name held by several entries is listed once, where it first appears.
        if (!k.empty() && std::find(out.begin(), out.end(), k) == out.end())
            out.push_back(std::move(k));
    }
    return out;
}

namespace {

// `name` is expected already passed through cable_key; each of the record's cable texts is
// normalised the same way before comparing.
bool uses(const black_box& b, const std::string& name) {
    return std::any_of(b.cable_name.begin(), b.cable_name.end(),
                       [&](const std::string& t) { return cable_key(t) == name; });
}

// What the list shows for the component of a cell that uses the cable.
std::string user_name(const schematic& s, const symbol_list& symbols, const cell_ref& where) {
    const cell& c = s.at(where.folio, where.column, where.row);
    const symbol_definition* def = symbol_of(symbols, c);
    // Supplies are listed by their symbol's description even when the cell carries a name.
    if (def && (def->behaviour_mode == 5 || def->behaviour_mode == 51))
        return trim(def->description);
    std::string name = trim(c.functional_name);
    if (!name.empty()) return name;
    if (is_black_box(c)) {
        // No macro table is passed, so the block is taken from the cells of the same rank and
        // preset found right and down.
        if (auto block = find_block(s, where)) name = block_name(s, *block);
        if (!name.empty()) return name;
    }
    // The fifth terminal text serves as the name, unless it is blank or begins with code 0.
    name = trim(s.black_box_grid[where.folio][where.column][where.row].pin_label[4]);
    if (!name.empty() && name.front() != '\0') return name;
    return def ? trim(def->description) : std::string();
}

} // namespace

std::vector<std::string> cable_users(const schematic& s, const symbol_list& symbols,
                                     std::string_view name) {
    const std::string wanted = cable_key(name);
    std::vector<std::string> names;
    if (wanted.empty()) return names;
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < edit_columns; ++col)
            for (int row = 0; row < edit_rows; ++row) {
                // Only occupied cells of the edited area are looked at; the side records of empty
                // cells are ignored.
                if (s.at(f, col, row).symbol < 0) continue;
                if (!uses(s.black_box_grid[f][col][row], wanted)) continue;
                std::string n = user_name(s, symbols, {f, col, row});
                if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end())
                    names.push_back(std::move(n));
            }
    std::vector<std::string> lines;
    for (const std::string& n : names) {
        const int line = find_nomenclature_line(s, n);
        // A name with a nomenclature line is shown as that whole line, right-trimmed, which is
        // what gets sorted below.
        lines.push_back(line >= 0 ? trim_right(s.functional_names[static_cast<std::size_t>(line)])
                                  : n);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

propcable_model open_propcable(const schematic& s, const symbol_list& symbols,
                               std::string_view name) {
    propcable_model m;
    // Normalised as add_cable does, so the model names the same entry that apply_propcable would
    // append.
    m.name = trim(fit_fixed(cable_key(name), cable_name_length));
    m.users = cable_users(s, symbols, m.name);
    const int k = find_cable(s, m.name);
    if (k < 0) return m;
    m.known = true;
    const cable_item& c = s.cable_table[static_cast<std::size_t>(k)];
    // A flag of -1 marks a protective conductor; apply_propcable writes -1 or 0.
    m.pe = c.flag == -1;
    set_designation(m, cable_key(c.type));
    const auto& sections = cable_sections();
    const std::string section = cable_key(c.cross_section);
    // A stored section that is not in the list leaves the index at -1.
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (sections[i] == section) m.section = static_cast<int>(i);
    return m;
}

void set_designation(propcable_model& m, std::string_view text) {
    // Typed designations are cut to 15 characters, although 20 are stored.
    m.designation = trim_right(fit_fixed(text, cable_designation_typed));
}

void apply_propcable(schematic& s, const propcable_model& m) {
    const int k = add_cable(s, m.name);
    if (k < 0) return;
    cable_item& c = s.cable_table[static_cast<std::size_t>(k)];
    c.type = trim_right(fit_fixed(m.designation, cable_designation_length));
    c.flag = m.pe ? -1 : 0;
    const auto& sections = cable_sections();
    c.cross_section = m.section >= 0 && m.section < static_cast<int>(sections.size())
                          ? sections[static_cast<std::size_t>(m.section)]
                          : std::string();
}

} // namespace pelor
