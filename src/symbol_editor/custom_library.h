#pragma once
// The custom library as glyphor edits it, one record at a time, and the single-symbol .syp
// files it exports and imports.
//
// The library always ends with exactly one end record ("FIN", section 200) directly after
// the last symbol: saving on the end slot writes the symbol there and a new end record
// after it. Files are read whole and replaced through a temporary file, so a failed write
// leaves the previous file as it was.

#include "common/record_file.h"
#include "symbols/symbol_definition.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pelor {

// glyphor edits at most 200 records; the last symbol can thus be record 199.
inline constexpr int custom_record_limit = 200;

// The record number of the end slot: the first "FIN" among records 1..200; for a library
// without one (missing, damaged), the record after the last one read, at most 200.
int find_end_record(const record_file& library);

// Record k of a library or .syp image, made safe to edit: texts read past the end of a
// short file (zero bytes) become blanks, and damaged values are made harmless.
symbol_definition read_editable_symbol(const record_file& file, int k);

// Copies a symbol as copy, paste, export and import do: every field except column 0 of the
// text places, which the target keeps.
void copy_symbol_fields(const symbol_definition& from, symbol_definition& to);

// Writes `def` as record `k` of the library image, with section 200. When k is the end slot,
// the end record follows at k + 1. Returns the new end slot.
int store_in_library(record_file& library, int k, int end_slot, const symbol_definition& def);

// What to tell the user before saving: connection points that no drawn element reaches, and
// drawn elements that leave the cell (-5 .. 5).
struct save_warnings {
    std::vector<int> unreached_positions;
    bool outside_cell = false;
    bool no_behaviour = false; // nothing chosen: trazel will never operate it
    bool empty() const { return unreached_positions.empty() && !outside_cell && !no_behaviour; }
};
save_warnings check_before_save(const symbol_definition& def);

// True when an element of drawing set 1 passes within `reach` units of the record point.
bool drawing_reaches(const drawing_set& set, double x, double y, double reach = 0.1);

// The file-name box of the export dialog: exactly ".syp" lacks the name, a name whose last
// four characters are not ".syp" (letter case counts) lacks the extension.
enum class export_name { ok, missing_name, missing_extension };
export_name check_export_name(const std::string& text);
// The file an export writes: the trimmed name in the folder, or the name itself when it is
// a full path.
std::filesystem::path export_file_path(const std::filesystem::path& folder,
                                       const std::string& text);

// Throws file_error 70 when the file exists and is write-protected: a save must not replace
// it behind the user's back.
void refuse_write_protected(const std::filesystem::path& file);

// Reads record 1 of a .syp file for the import preview. A file shorter than one record gives
// what it holds and blanks for the rest (`short_file` tells). Throws file_error.
struct imported_symbol {
    symbol_definition def;
    bool short_file = false;
};
imported_symbol read_import_file(const std::filesystem::path& file);

// The .syp files of a folder, any letter case of the extension, sorted by name.
std::vector<std::string> list_syp_files(const std::filesystem::path& folder);

} // namespace pelor
