#pragma once
// The symbol tables of both programs and the companion files of the library:
// the library menu bibli.su (record 1, 1202 bytes) and the help texts biblio1.aid
// (record k + 1 holds the texts of library entry k, 1024 bytes).

#include "common/record_file.h"
#include "symbols/symbol_definition.h"

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pelor {

// ---- bibli.su -------------------------------------------------------------------------

inline constexpr std::size_t menu_record_length = 1202;
inline constexpr int menu_section_slots = 21; // sections 0..20
inline constexpr int menu_code_slots = 6;     // codes (s, 0..5); 0..4 select symbols
inline constexpr int menu_matching_codes = 5;
inline constexpr int menu_enable_slots = 201; // library entries 0..200

struct library_menu_file {
    int section_count = 0;
    std::array<std::string, menu_section_slots> captions;                           // String*20
    std::array<std::array<std::string, menu_code_slots>, menu_section_slots> codes; // String*3
    std::array<int, menu_enable_slots> enable_flags{};

    // The number written in code (s, j), read as Val reads it (0 when there is none).
    int code_value(int s, int j) const;
    // True when library_section equals one of the codes (s, 0) to (s, 4).
    bool section_takes(int s, int library_section) const;

    bool operator==(const library_menu_file&) const = default;
};

library_menu_file decode_menu(std::span<const std::uint8_t> record);
bytes encode_menu(const library_menu_file& menu); // exactly 1202 bytes

// Record 1 of `bibli.su` in the course folder (any letter case). A missing, short or
// unreadable file gives what could be read, zeros for the rest; never throws.
library_menu_file read_menu(const std::filesystem::path& course_dir);
// Record 1 of a menu file's contents.
library_menu_file read_menu(const record_file& file);
void write_menu(const std::filesystem::path& file, const library_menu_file& menu);

// ---- biblio1.aid ----------------------------------------------------------------------

inline constexpr std::size_t help_record_length = 1024;
inline constexpr std::size_t help_text_length = 512;

struct symbol_help {
    std::string description; // what the component is
    std::string behaviour;   // how it behaves in the simulator
    bool operator==(const symbol_help&) const = default;
};

symbol_help decode_help(std::span<const std::uint8_t> record); // texts trimmed (blanks, zeros)
bytes encode_help(const symbol_help& help);                    // exactly 1024 bytes

// The help texts of library entry k, trimmed: record k + 1 of `biblio1.aid` in the program
// home. A missing file or record gives empty texts; never throws.
symbol_help read_help(const std::filesystem::path& home, int k);
// The same from the help file's contents.
symbol_help read_help(const record_file& file, int k);

// ---- the symbol tables ----------------------------------------------------------------

inline constexpr int trazel_table_size = 401;  // entries 0..400
inline constexpr int custom_first_entry = 200; // custom record k -> entry 199 + k
inline constexpr int library_max_records = 201;
inline constexpr int glyphor_table_size = 201; // entries 0..200, record k -> entry k
inline constexpr int glyphor_max_records = 200;

// How a file of the library was read, for telling the user what is wrong with it.
struct library_file_status {
    std::filesystem::path file;
    int error = 0;             // error number when it could not be read (53: not there)
    bool cut = false;          // it ends without its end record, or in the middle of a record
    std::vector<int> repaired; // records whose impossible values were made harmless
    bool damaged() const { return cut || !repaired.empty(); }
};

struct trazel_library {
    std::vector<symbol_definition> table; // 401 entries
    int library_count = 0;                // records of biblio.sym read (the end record too)
    int custom_count = 0;                 // records of perso/bibliop.sym read
    bool custom_ok = false;               // the custom library was read to its end
    library_menu_file menu;               // bibli.su of the course folder
    // What reading met: the library, the custom library (a missing one is no error) and the
    // menu (cut: shorter than its record, or a section count beyond its 21 sections).
    library_file_status library_status, custom_status, menu_status;
};

// Loads trazel's table at start-up: bibli.su from the course folder, biblio.sym from the
// home into entries 0..200, perso/bibliop.sym into entries 200..400, each up to its "FIN"
// record, its end or 201 records. Errors in the menu or the library are ignored; an error
// in the custom library ends its loading (custom_ok stays false). Every entry is sanitized.
// The custom library is read from `custom_home`/perso when given (the user's own folder of
// an installation shared by several users), else from the home.
trazel_library load_trazel_library(const std::filesystem::path& home,
                                   const std::filesystem::path& course_dir,
                                   const std::filesystem::path& custom_home = {});

// Reads records 1.. of a library file into table[first + k - 1] until the "FIN" record,
// the end of the file or max_records. Returns the number of records read. Throws
// file_error when the file exists but cannot be read; a missing file reads as empty.
int load_library_file(const std::filesystem::path& file, std::vector<symbol_definition>& table,
                      int first, int max_records);
// The same from a library file's contents; `status` (when given) learns whether the file was
// cut and which records were repaired.
int load_library_records(const record_file& file, std::vector<symbol_definition>& table, int first,
                         int max_records, library_file_status* status = nullptr);

struct glyphor_library {
    std::vector<symbol_definition> table; // 201 entries, entry 0 unused
    int end_record = 0;                   // record number of the first "FIN", 0 when none
    bool ok = false;                      // read without error
};

// glyphor's table: `bibliop.sym` of its own folder, record k in entry k, up to the first
// "FIN" among records 1..200. A missing file gives an empty table (ok).
glyphor_library load_glyphor_library(const std::filesystem::path& folder);

} // namespace pelor
