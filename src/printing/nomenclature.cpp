#include "printing/nomenclature.h"

#include "common/codepage.h"
#include "printing/utf8_cut.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace pelor {

namespace {

bool blank_line(const std::string& line) {
    return trim(line).empty();
}

// The cells of every name, in the visiting order of the list.
std::map<std::string, std::vector<cell_ref>> cells_by_name(const schematic& s) {
    std::map<std::string, std::vector<cell_ref>> out;
    for (int f = 0; f < folio_count; ++f)
        for (int col = 0; col < grid_columns; ++col)
            for (int row = 0; row < grid_rows; ++row) {
                const std::string name = trim(s.cell_grid[f][col][row].functional_name);
                if (!name.empty()) out[name].push_back({f, col, row});
            }
    return out;
}

std::vector<cell_ref> bearing(const std::map<std::string, std::vector<cell_ref>>& by_name,
                              const std::string& name) {
    const auto it = by_name.find(name);
    if (it == by_name.end()) return {};
    if (name.rfind("Ze", 0) == 0) return {it->second.front()};
    return it->second;
}

std::string list_line(const schematic& s, std::span<const symbol_definition> table,
                      const message_table& messages, const std::string& stored,
                      const std::vector<cell_ref>& cells, bool simulating) {
    const std::string line = fit_fixed(stored, 30);
    std::string out = fit_fixed(line, 5) + "F-L-C ";
    for (const cell_ref& c : cells)
        out += position_group(s, table, messages, c, simulating);
    out += " " + characters_from(line, 6);
    return out;
}

} // namespace

std::string sensor_text(const symbol_definition& def, int preset, const message_table& messages) {
    const int kind = def.sensor_kind();
    const int n = -preset;
    if (kind >= 1 && kind <= 3)
        return messages.message(300) + std::to_string(1 + n / 10000) + "  " +
               messages.message(436) + std::to_string(n % 100 - 20) + "° " + messages.message(437) +
               std::to_string(n / 100 % 100 - 20) + "°";
    if (kind == sensor_level_high || kind == sensor_level_low)
        return messages.message(823) + std::to_string(1 + n / 10000) + "  " +
               messages.message(436) + std::to_string(n % 100) + " %  " + messages.message(437) +
               std::to_string(n / 100 % 100) + " %";
    if (kind >= 4)
        return " " + messages.message(436) + std::to_string(n % 100) + "  " +
               messages.message(437) + std::to_string(n / 100 % 100);
    return {};
}

std::string position_group(const schematic& s, std::span<const symbol_definition> table,
                           const message_table& messages, const cell_ref& where, bool simulating) {
    const cell& c = s.cell_grid[where.folio][where.column][where.row];
    const std::string place = std::to_string(where.folio + 1) + "-" +
                              std::to_string(where.row + 1) + "-" +
                              std::to_string(where.column + 1);
    std::string group;
    if (simulating) {
        const int state =
            c.instance >= 0 && c.instance <= max_instance ? s.instance_table[c.instance][0] : 0;
        group = " (" + place + "):" + std::to_string(state);
    } else {
        group = "(" + place + ")";
    }
    if (c.symbol >= 0 && static_cast<std::size_t>(c.symbol) < table.size())
        group += sensor_text(table[static_cast<std::size_t>(c.symbol)], c.preset, messages);
    return group;
}

std::vector<cell_ref> cells_bearing(const schematic& s, std::string_view name) {
    return bearing(cells_by_name(s), trim(name));
}

std::string nomenclature_list_line(const schematic& s, std::span<const symbol_definition> table,
                                   const message_table& messages, int line, bool simulating) {
    if (line < 0 || line >= functional_name_count) return {};
    const std::string& stored = s.functional_names[static_cast<std::size_t>(line)];
    return list_line(s, table, messages, stored,
                     cells_bearing(s, fit_fixed(fit_fixed(stored, 30), 5)), simulating);
}

std::string condensed_item(std::string_view item) {
    std::string out(item.substr(0, std::min(item.find("F-"), item.size())));
    for (const char* folio : {"1", "2", "3"})
        if (item.find(std::string("(") + folio) != std::string_view::npos)
            out += std::string(" Folio ") + folio + " ";
    const auto close = item.rfind(')');
    if (close != std::string_view::npos) {
        out += item.substr(close + 1);
    } else if (const auto head = item.find("F-L-C "); head != std::string_view::npos) {
        out += item.substr(head + 6);
    }
    return trim_right(out);
}

bool nomenclature_order(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char ch) { return std::tolower(ch); };
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                     [&](char x, char y) { return lower(x) < lower(y); });
    const bool more =
        std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                     [&](char x, char y) { return lower(x) < lower(y); });
    if (less != more) return less;
    return a < b;
}

std::string item_name(std::string_view item) {
    return trim(fit_fixed(item, 5));
}

void nomenclature_list::reset() {
    items_.clear();
    named_cell_count_ = 0;
}

void nomenclature_list::merge(const std::string& line) {
    const std::string head = fit_fixed(line, 5);
    const std::string trimmed = trim(line);
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const std::string& item) {
        return fit_fixed(item, 5) == head;
    });
    // Ten characters or fewer: a name with neither a component nor a description.
    const bool shown = utf8_length(trimmed) > 10;
    if (it != items_.end()) {
        if (trim(*it) == trimmed) return;
        items_.erase(it);
    }
    if (!shown) return;
    const std::string item = trim_right(line);
    items_.insert(std::upper_bound(items_.begin(), items_.end(), item, nomenclature_order), item);
}

bool nomenclature_list::refresh(schematic& s, std::span<const symbol_definition> table,
                                const message_table& messages, bool full, bool simulating) {
    const std::vector<std::string> before = items_;
    auto& lines = s.functional_names;
    const auto count_names = [&] {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [](const std::string& l) { return !blank_line(l); }));
    };
    int names_count = count_names();
    auto by_name = cells_by_name(s);
    bool clean_up = false;
    if (full) {
        int n = 0;
        for (const auto& [name, cells] : by_name)
            n += static_cast<int>(cells.size());
        clean_up = n < named_cell_count_ || (n == named_cell_count_ && n < names_count);
        named_cell_count_ = n;
        if (clean_up) {
            for (std::string& line : lines)
                if (!blank_line(line) && !by_name.count(trim(fit_fixed(line, 5)))) line.clear();
            names_count = count_names();
        }
    }
    for (const std::string& stored : lines) {
        if (blank_line(stored)) continue;
        const std::string name = trim(fit_fixed(stored, 5));
        merge(list_line(s, table, messages, stored, bearing(by_name, name), simulating));
    }
    if (full && clean_up) {
        std::set<std::string> heads;
        for (const std::string& line : lines)
            if (!blank_line(line)) heads.insert(fit_fixed(line, 5));
        std::erase_if(items_, [&](const std::string& item) {
            const std::string head = fit_fixed(item, 5);
            return !trim(head).empty() && !heads.count(head);
        });
    }
    return items_ != before;
}

std::string description_of(const schematic& s, std::string_view name) {
    const std::string wanted = trim(name);
    for (const std::string& line : s.functional_names)
        if (!wanted.empty() && trim(fit_fixed(line, 5)) == wanted)
            return trim(characters_from(fit_fixed(line, 30), 6));
    return {};
}

bool set_description(schematic& s, std::string_view name, std::string_view answer) {
    const std::string wanted = trim(name);
    const std::string typed = trim(answer);
    if (wanted.empty() || typed.empty()) return false;
    for (std::string& line : s.functional_names) {
        if (trim(fit_fixed(line, 5)) != wanted) continue;
        if (typed == trim(characters_from(fit_fixed(line, 30), 6))) return false;
        line = trim_right(fit_fixed(fit_fixed(line, 5) + typed, 30));
        return true;
    }
    return false;
}

} // namespace pelor
