#pragma once
// The schematic file family: a main file holding the document record (29684 bytes) and up
// to six side files for the variable-length tables. Normal schematics (.sch) and exercise
// files (.exo) differ only in the suffixes of their side files.

#include "common/record_file.h"
#include "document/schematic.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelor {

inline constexpr std::size_t document_record_length = 29684;

enum class family_kind { sch, exo };

enum side_file : int {
    side_black_boxes,
    side_cables,
    side_texts,
    side_rectangles,
    side_conductors,
    side_names,
    side_file_count
};

struct side_file_spec {
    const char* sch_suffix;
    const char* exo_suffix;
    std::size_t record_length;
};
// In the order the reader takes them: BNO, CAB, TET, REC, LIG, NOM.
const std::array<side_file_spec, side_file_count>& side_file_specs();

// The family of a main file, by its extension whatever its case (".exo" or else ".sch").
family_kind family_of(const std::filesystem::path& main);
// The side file of a main file: the name with its last three characters replaced by the
// suffix. Finds an existing file whatever its letter case; otherwise the suffix as given.
std::filesystem::path side_file_path(const std::filesystem::path& main, side_file which,
                                     family_kind kind);

// The whole family as bytes: the main file and each side file (none = the file must not
// exist after saving).
struct family_image {
    bytes main;
    std::array<std::optional<bytes>, side_file_count> sides;
};

// Builds the family from the live tables as a save does: compacts the conductors, resets
// the colour of conductors 0..100 in the record, collects the non-empty black boxes, the
// cables, texts and rectangles beyond their first elements, conductors 100 and above when
// there are more than 100, and names 101.. up to the first blank one.
family_image encode_family(schematic& s);

// Writes a family so that a failure leaves the previous files as they were: every file is
// first written beside its target, then all are put in place together; side files that
// must not exist are removed (whatever their letter case). Throws file_error.
void write_family(const std::filesystem::path& main, family_kind kind, const family_image& image);

// encode_family + write_family, the kind taken from the extension.
void save_schematic(const std::filesystem::path& main, schematic& s);

// What reading met besides the data: errors on side files (reading went on) and values out
// of range that were dropped or clamped.
struct read_report {
    struct problem {
        std::filesystem::path file;
        int code; // error number of the file layer
    };
    std::vector<problem> errors;
    std::vector<std::string> dropped; // one line per dropped or clamped value, in French
};

// The family as stored beside `main`: the main file and the side files that exist. A side
// file that exists but cannot be read is reported and left out. Throws file_error when the
// main file cannot be read or is empty.
family_image load_family(const std::filesystem::path& main, family_kind kind, read_report& report);

// The live tables from a family's bytes, checked as reading a file checks them: cells are
// those of the record (custom symbols not yet matched), conductors 100 and above come from
// the LIG part, names are trimmed, the conductors are compacted.
schematic decode_family(const family_image& image, read_report& report);

// Reads a family into a fresh schematic. The cells are those of the record (custom symbols
// not yet matched), conductors 100 and above come from the LIG file, names are trimmed.
// Missing side files are skipped. Throws file_error when the main file cannot be read.
schematic read_schematic(const std::filesystem::path& main, read_report& report);

// The document record alone, both ways (the main file's record 1).
bytes encode_document_record(const schematic& s);
void decode_document_record(std::span<const std::uint8_t> record, schematic& s,
                            read_report& report);

} // namespace pelor
