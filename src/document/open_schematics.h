#pragma once
// Several open schematics: the active one lives in the live tables, every other one is
// parked in a working copy, a file family in the Temp folder of the program home
// (Temp/temp<k>.tmp with the .sch side files).

#include "common/message_table.h"
#include "document/chronogram_file.h"
#include "document/schematic.h"
#include "document/schematic_file.h"
#include "symbols/symbol_definition.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelor {

// Temp/temp<k>.tmp of the home (the Temp folder found whatever its case).
std::filesystem::path working_copy_path(const std::filesystem::path& home, int k);
// The numbers k of the working copies on disk, ascending.
std::vector<int> list_working_copies(const std::filesystem::path& home);
// Removes every file of working copy k (temp<k>.tmp, its side files, its chronogram and its
// custom symbols). Files of other working copies are left alone: temp1 does not take temp12.
void delete_working_copy(const std::filesystem::path& home, int k);

struct open_entry {
    int number = 1;
    std::filesystem::path file; // empty while untitled
    int mode = mode_normal;
};

// The list of open schematics and the moves between them. The live tables are passed in;
// nothing here draws or asks.
class open_schematics {
  public:
    explicit open_schematics(std::filesystem::path home);

    const std::vector<open_entry>& entries() const { return entries_; }
    const open_entry& active() const;
    open_entry& active();
    int active_number() const { return active_; }
    bool has_content = false;

    // Menu caption: message 336 + k while untitled, message 338 + the path otherwise.
    std::string entry_caption(const open_entry& e, const message_table& m) const;
    // Tab caption: the file name, or message 337 + k while untitled.
    std::string tab_caption(const open_entry& e, const message_table& m) const;
    // The file name shown in the window caption: the file's name, or message 337 + k.
    std::string display_name(const open_entry& e, const message_table& m) const;

    // Writes the live tables into the active schematic's working copy. Returns false when
    // the copy could not be written (the live tables are unchanged either way).
    bool save_working_copy(schematic& live);
    // Replaces the live tables by working copy k.
    void load_working_copy(int k, schematic& live, read_report& report);

    // "Nouveau": parks the active schematic, opens an untitled one with the next number.
    int new_schematic(schematic& live);
    // Before opening a file: a new entry when the active schematic has content or more
    // than one is open, otherwise entry 1 is reused. The caller then reads the file into
    // the live tables.
    int entry_for_opened_file(const std::filesystem::path& file, int mode, schematic& live);
    // Parks the active schematic and brings entry k into the live tables.
    void switch_to(int k, schematic& live, read_report& report);
    // Drops the active entry and its working copy, then brings the first remaining entry in;
    // returns false (and changes nothing) when it is the only one: the window closes instead.
    bool close_active(schematic& live, read_report& report);
    // At the first activation: brings back the working copies an earlier run left. Returns
    // the numbers recovered (empty when there were none).
    std::vector<int> recover(schematic& live, read_report& report);

    // The highest number in use plus one.
    int next_number() const;

    // The symbol table whose custom symbols travel with the working copies (optional).
    void use_symbol_table(std::vector<symbol_definition>* table) { symbols_ = table; }
    // The chronogram's traces, written beside each working copy and read back with it
    // (optional).
    void use_trace_slots(trace_slots* table) { traces_ = table; }

  private:
    open_entry* find(int k);
    std::filesystem::path home_;
    std::vector<open_entry> entries_;
    int active_ = 1;
    std::vector<symbol_definition>* symbols_ = nullptr;
    trace_slots* traces_ = nullptr;
};

} // namespace pelor
