/*
 * Saves each custom symbol a schematic uses as a .syp file beside it, and on opening maps those
 * files back onto entries of the symbol table. Saving scans every cell for numbers from
 * custom_first_entry up to the table size. Restoring reads each such cell's file and passes the
 * symbol to adopt_custom_symbol, which reuses an equal entry found by match_custom_symbol or
 * inserts it where the end record stands; the cell is then renumbered. The end record marks where
 * the loaded custom symbols stop.
 */
#include "document/custom_symbols.h"

#include "common/file_error.h"
#include "common/file_lookup.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"

#include <set>

namespace pelor {

namespace fs = std::filesystem;

std::optional<fs::path> custom_symbol_file(const fs::path& schematic_file, int n) {
    const std::string name = schematic_file.filename().string();
    // Exactly four characters are cut whatever the extension, so any name of three characters or
    // fewer gives none.
    if (name.size() < 4) return std::nullopt;
    return schematic_file.parent_path() /
           (name.substr(0, name.size() - 4) + std::to_string(n) + ".syp");
}

void save_custom_symbols(const fs::path& schematic_file, const schematic& s,
                         const std::vector<symbol_definition>& table) {
    // A set keeps each number once, in ascending order.
    std::set<int> used;
    for (const auto& folio : s.cell_grid)
        for (const auto& column : folio)
            for (const auto& c : column)
                if (c.symbol >= custom_first_entry && c.symbol < static_cast<int>(table.size()))
                    used.insert(c.symbol);
    // Each symbol once per save, however many cells use it.
    for (int n : used)
        if (auto file = custom_symbol_file(schematic_file, n)) write_syp(*file, table[n]);
}

// Returns the first equal entry. Once the end record is reached without a match it returns 0, so
// entries past it are never matched.
int match_custom_symbol(const std::vector<symbol_definition>& table, const symbol_definition& def) {
    for (int i = custom_first_entry; i < static_cast<int>(table.size()) && i <= 400; ++i) {
        if (table[i] == def) return i;
        if (is_end_record(table[i])) return 0;
    }
    return 0;
}

std::vector<int> restore_custom_symbols(const fs::path& schematic_file, schematic& s,
                                        std::vector<symbol_definition>& table) {
    std::vector<int> added;
    for (auto& folio : s.cell_grid)
        for (auto& column : folio)
            for (auto& c : column) {
                const int n = c.symbol;
                // Numbers outside the custom range or beyond the table are skipped.
                if (n < custom_first_entry || n >= static_cast<int>(table.size())) continue;
                const auto file = custom_symbol_file(schematic_file, n);
                if (!file) continue;
                // A missing or unreadable file leaves the cell's number as it was.
                const auto found = find_nocase(file->parent_path(), file->filename().string());
                if (!found) continue;
                symbol_definition def;
                try {
                    def = read_syp(*found);
                } catch (const file_error&) {
                    continue;
                }
                // If two cells hold the same number, the file is read twice. The second adoption
                // matches the entry the first added, so no duplicate entry is made.
                const adopted_symbol a = adopt_custom_symbol(table, std::move(def));
                if (a.entry == 0) continue;
                c.symbol = a.entry;
                if (a.added) added.push_back(a.entry);
            }
    return added;
}

adopted_symbol adopt_custom_symbol(std::vector<symbol_definition>& table, symbol_definition def) {
    sanitize_symbol(def);
    if (is_end_record(def)) return {};
    if (const int m = match_custom_symbol(table, def); m > 0) return {m, false};
    // Not known here: it takes the end record's place, the end record moves on.
    for (int j = custom_first_entry; j < 400 && j + 1 < static_cast<int>(table.size()); ++j) {
        if (!is_end_record(table[j])) continue;
        table[j + 1] = table[j];
        table[j] = std::move(def);
        return {j, true};
    }
    return {};
}

} // namespace pelor
