#include "editor/naming.h"

#include "common/codepage.h"
#include "common/numerics.h"

#include <algorithm>

namespace pelor {

std::string name_prefix_of(std::string_view prefix) {
    std::string p(prefix.substr(0, std::min<std::size_t>(prefix.size(), 2)));
    p.resize(2, ' ');
    return p;
}

std::string make_name(std::string_view prefix, int number) {
    return name_prefix_of(prefix) + std::to_string(number);
}

int name_number(std::string_view name) {
    if (name.size() <= 2) return 0;
    return static_cast<int>(vb_val(name.substr(2)));
}

std::string name_prefix(std::string_view name) {
    return name_prefix_of(name);
}

bool blank_prefix(std::string_view prefix) {
    return trim(prefix).empty();
}

bool owns_its_name(const symbol_definition& def) {
    const std::string second = trim(def.name_prefixes[1]);
    return second.empty() || second == "S";
}

bool shares_its_name(const symbol_definition& def) {
    return trim(def.name_prefixes[1]) == "S" && blank_prefix(def.name_prefixes[2]);
}

bool numbered_by_rank(const symbol_definition& def) {
    auto x = [](const std::string& l) { return !l.empty() && l[0] == 'X'; };
    return x(def.terminal_labels[1]) || x(def.terminal_labels[2]);
}

int naming_tables::prefix_row(std::string_view prefix) const {
    const std::string p = name_prefix_of(prefix);
    for (int i = 0; i < prefix_rows; ++i)
        if (!prefix_table[i].empty() && prefix_table[i] == p) return i;
    return -1;
}

int naming_tables::add_prefix(std::string_view prefix) {
    if (const int row = prefix_row(prefix); row >= 0) return row;
    for (int i = 0; i < prefix_rows; ++i)
        if (prefix_table[i].empty()) {
            prefix_table[i] = name_prefix_of(prefix);
            return i;
        }
    return -1;
}

int naming_tables::owner(std::string_view name) const {
    const int row = prefix_row(name_prefix(name));
    const int n = name_number(name);
    if (row < 0 || n < 1 || n > max_name_number) return 0;
    return name_index[row][n];
}

int naming_tables::sole_owner_of(std::string_view name) const {
    const int row = prefix_row(name_prefix(name));
    const int n = name_number(name);
    if (row < 0 || n < 1 || n > max_name_number) return 0;
    return sole_owner[row][n];
}

int naming_tables::first_free_number(std::string_view prefix) const {
    const int row = prefix_row(prefix);
    for (int n = 1; n <= max_name_number; ++n)
        if (row < 0 || name_index[row][n] == 0) return n;
    return 0;
}

const naming_tables::rank_entry* naming_tables::ranks_of(std::string_view name) const {
    const std::string wanted = trim(name);
    for (const auto& e : rank_table)
        if (e.name == wanted) return &e;
    return nullptr;
}

namespace {
bool ze_name(std::string_view name) {
    return name.size() >= 2 && name.substr(0, 2) == "Ze";
}
} // namespace

naming_tables rebuild_naming_tables(const schematic& s, const symbol_list& symbols) {
    naming_tables t;
    for (int i = 0; i < prefix_rows; ++i)
        if (!trim(s.tag_names[i]).empty()) t.prefix_table[i] = name_prefix_of(s.tag_names[i]);
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < edit_columns; ++col)
            for (int row = 0; row < edit_rows; ++row) {
                const cell& c = s.at(f, col, row);
                const symbol_definition* def = symbol_of(symbols, c);
                const std::string name = trim(c.functional_name);
                if (!def || name.empty()) continue;
                const int n = name_number(name);
                // Programmable-relay names are owned whatever the symbol's prefixes.
                if ((owns_its_name(*def) || ze_name(name)) && n >= 1 && n <= max_name_number) {
                    const int r = t.add_prefix(name_prefix(name));
                    if (r >= 0 && t.name_index[r][n] == 0) t.name_index[r][n] = c.instance;
                    if (shares_its_name(*def))
                        ++t.shared_name_count[n];
                    else if (r >= 0 && t.sole_owner[r][n] == 0)
                        t.sole_owner[r][n] = c.instance;
                }
                const bool ranked =
                    numbered_by_rank(*def) || def->sub_kind == 15 || def->sub_kind == 16;
                if (ranked && c.rank >= 1 && c.rank <= max_rank) {
                    auto it = std::find_if(t.rank_table.begin(), t.rank_table.end(),
                                           [&](const auto& e) { return e.name == name; });
                    if (it == t.rank_table.end()) {
                        if (static_cast<int>(t.rank_table.size()) >= rank_entries) continue;
                        t.rank_table.push_back({name, {}});
                        it = t.rank_table.end() - 1;
                    }
                    ++it->used[c.rank];
                }
            }
    return t;
}

void keep_tag_names(schematic& s, const naming_tables& t) {
    for (int i = 0; i < prefix_rows; ++i)
        s.tag_names[i] = t.prefix_table[i];
}

bool rank_free(const naming_tables& t, std::string_view name, int rank, int own_rank) {
    if (rank < 1 || rank > max_rank) return false;
    const auto* e = t.ranks_of(name);
    return !e || e->used[rank] - (rank == own_rank ? 1 : 0) <= 0;
}

int first_free_rank(const naming_tables& t, std::string_view name, int own_rank) {
    for (int r = 1; r <= max_rank; ++r)
        if (rank_free(t, name, r, own_rank)) return r;
    return 0;
}

std::string nom_fontionnel(const symbol_definition& def) {
    const std::string first = trim(def.name_prefixes[0]);
    std::string out = first;
    for (int i = 1; i < 10; ++i) {
        const std::string p = trim(def.name_prefixes[i]);
        if (p.empty() || p == first) continue;
        if (!out.empty()) out += ", ";
        out += p;
    }
    return out;
}

namespace {

// The first free number of a prefix, taken for good: the prefix gets its row and the
// nomenclature line is registered.
std::string automatic_name(schematic& s, const symbol_list& symbols, std::string_view prefix) {
    naming_tables t = rebuild_naming_tables(s, symbols);
    t.add_prefix(prefix);
    keep_tag_names(s, t);
    int n = t.first_free_number(prefix);
    if (n == 0) n = max_name_number; // every number taken: the last one is shared
    std::string name = make_name(prefix, n);
    register_nomenclature_line(s, name);
    return name;
}

} // namespace

naming_request assign_functional_name(schematic& s, const symbol_list& symbols,
                                      std::string_view carried, int symbol, naming_mode mode,
                                      const cell_ref& where) {
    (void)where;
    naming_request r;
    if (symbol < 0 || static_cast<std::size_t>(symbol) >= symbols.size()) return r;
    const symbol_definition& def = symbols[static_cast<std::size_t>(symbol)];
    const std::string first = trim(def.name_prefixes[0]);
    switch (mode) {
    case naming_mode::automatic:
        if (!trim(carried).empty()) {
            r.name = trim(carried);
        } else if (def.behaviour_mode == 5 || def.behaviour_mode == 51) {
            r.name = first;
        } else if (!blank_prefix(def.name_prefixes[1])) {
            r.name = first;
            r.open_dialog = true;
        } else {
            r.name = automatic_name(s, symbols, def.name_prefixes[0]);
        }
        break;
    case naming_mode::dialog:
        r.name = trim(carried).empty() ? first : trim(carried);
        r.open_dialog = true;
        break;
    case naming_mode::copy:
        if (def.behaviour_mode == 5 || def.behaviour_mode == 51)
            r.name = first; // a supply is named by its prefix alone
        else
            r.name = automatic_name(s, symbols,
                                    trim(carried).empty() ? std::string_view(def.name_prefixes[0])
                                                          : std::string_view(name_prefix(carried)));
        break;
    }
    return r;
}

void effacer_nomf_zelio(naming_tables& t, std::string_view name, int instance) {
    const int n = name_number(name);
    if (n < 0 || n > max_name_number) return;
    for (int row = 0; row < prefix_rows; ++row)
        if (t.name_index[row][n] == instance) {
            t.name_index[row][n] = 0;
            return;
        }
}

namespace {

struct block_shape {
    int columns = 0, rows = 0;
};

block_shape relay_block(int symbol) {
    if (symbol == 168 || symbol == 173 || symbol == 174) return {2, 4};
    if (symbol == 165 || symbol == 169) return {4, 2};
    return {};
}

} // namespace

int verif_nomf_zelio(schematic& s, const symbol_list& symbols) {
    if (static_cast<std::size_t>(programmable_relay_symbol) >= symbols.size()) return 0;
    const std::string prefix = symbols[programmable_relay_symbol].name_prefixes[0];
    int renamed = 0;
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < edit_columns; ++col)
            for (int row = 0; row < edit_rows; ++row) {
                const cell& top = s.at(f, col, row);
                const block_shape b = relay_block(top.symbol);
                if (b.columns == 0 || !ze_name(top.functional_name) || row + 1 >= grid_rows)
                    continue;
                if (s.at(f, col, row + 1).functional_name == top.functional_name) continue;
                // Release every name of the block, then take one new name for all its cells.
                for (int dc = 0; dc < b.columns && col + dc < edit_columns; ++dc)
                    for (int dr = 0; dr < b.rows && row + dr < edit_rows; ++dr)
                        s.at(f, col + dc, row + dr).functional_name.clear();
                naming_tables t = rebuild_naming_tables(s, symbols);
                const int prow = t.add_prefix(prefix);
                keep_tag_names(s, t);
                int n = t.first_free_number(prefix);
                if (n == 0) n = max_name_number;
                const std::string name = make_name(prefix, n);
                for (int dc = 0; dc < b.columns && col + dc < edit_columns; ++dc)
                    for (int dr = 0; dr < b.rows && row + dr < edit_rows; ++dr) {
                        cell& c = s.at(f, col + dc, row + dr);
                        if (c.symbol < 0) continue;
                        c.functional_name = name;
                        c.rank = n;
                    }
                (void)prow;
                register_nomenclature_line(s, name);
                ++renamed;
            }
    return renamed;
}

} // namespace pelor
