#pragma once
// The nomenclature list (Liste1): one line per named component, "KM1  F-L-C (1-2-7)(1-3-5)
// description", with every place where a component bears the name. The list is kept
// sorted and is merged with the schematic's nomenclature lines at each refresh, so that it
// follows the edits and, while simulating, the states of the components.

#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/view.h"
#include "symbols/symbol_definition.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

// The sensor settings shown after a position: empty for other components.
std::string sensor_text(const symbol_definition& def, int preset, const message_table& messages);

// "(1-3-5)" (folio, row, column, from 1) then the sensor text; while simulating
// " (1-3-5):" followed by the state of the cell's instance.
std::string position_group(const schematic& s, std::span<const symbol_definition> table,
                           const message_table& messages, const cell_ref& where, bool simulating);

// The cells bearing a name, folio by folio, column by column, row by row; a programmable
// relay block ("Ze") gives only its first cell.
std::vector<cell_ref> cells_bearing(const schematic& s, std::string_view name);

// The list line of nomenclature line `line`: its name as stored, "F-L-C ", the position
// groups, a blank and its description as stored.
std::string nomenclature_list_line(const schematic& s, std::span<const symbol_definition> table,
                                   const message_table& messages, int line, bool simulating);

// A terminal strip's item as printed: its folios instead of its positions.
std::string condensed_item(std::string_view item);

class nomenclature_list {
  public:
    // Brings the list up to date. A full refresh (after cells or names changed) also drops
    // the nomenclature lines of names no cell bears any more, descriptions included, when
    // fewer cells are named than at the last full refresh. Returns true when the items
    // changed.
    bool refresh(schematic& s, std::span<const symbol_definition> table,
                 const message_table& messages, bool full, bool simulating);
    // Forgets everything (another schematic becomes active).
    void reset();

    const std::vector<std::string>& items() const { return items_; }
    int named_cell_count() const { return named_cell_count_; }

  private:
    void merge(const std::string& line);
    std::vector<std::string> items_; // sorted, trailing blanks off
    int named_cell_count_ = 0;
};

// The items' order: case-insensitive, then as bytes.
bool nomenclature_order(const std::string& a, const std::string& b);

// The name of an item: its first five characters, trimmed.
std::string item_name(std::string_view item);

// A new description typed for a name: the name's nomenclature line becomes the padded name
// followed by the trimmed answer. Nothing changes for an empty answer or one equal to the
// current description; returns true when the line changed.
bool set_description(schematic& s, std::string_view name, std::string_view answer);
// The current description of a name, trimmed (empty when it has no line).
std::string description_of(const schematic& s, std::string_view name);

} // namespace pelor
