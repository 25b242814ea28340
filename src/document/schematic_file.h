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
    bool operator==(const family_image&) const = default;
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

// A value of a file that could not be taken as it was: dropped or clamped. Its text is
// message `message` with %1, %2, ... replaced by the values, in order.
struct dropped_value {
    int message = 0;
    std::vector<std::string> values;
    bool operator==(const dropped_value&) const = default;
};

// Message numbers of the dropped values.
inline constexpr int message_dropped_symbol = 489;      // folio, row, column, symbol
inline constexpr int message_dropped_orientation = 490; // folio, row, column, orientation
inline constexpr int message_dropped_point = 491;       // folio, row, column, position
inline constexpr int message_dropped_instance = 492;    // folio, row, column, instance
inline constexpr int message_dropped_text_value = 493;  // text index
inline constexpr int message_dropped_frame_value = 494; // frame index
inline constexpr int message_dropped_conductor = 495;   // conductor row
inline constexpr int message_truncated_file = 496;      // bytes read, bytes expected
inline constexpr int message_dropped_black_box = 497;   // record number
inline constexpr int message_dropped_conductors = 498;  // last conductor row kept
// The state of a family as a whole.
inline constexpr int message_empty_file = 776;
inline constexpr int message_cut_file = 777; // bytes read, bytes expected
inline constexpr int message_not_a_schematic = 778;
inline constexpr int message_impossible_values = 779;    // values dropped
inline constexpr int message_side_file_unreadable = 780; // the side file's name

// The text of a dropped value in the messages; without its message, the number and values.
std::string describe(const dropped_value& d, const class message_table& messages);

// What reading met besides the data: errors on side files (reading went on) and values out
// of range that were dropped or clamped.
struct read_report {
    struct problem {
        std::filesystem::path file;
        int code; // error number of the file layer
    };
    std::vector<problem> errors;
    std::vector<dropped_value> dropped; // one per dropped or clamped value
    // The equipotential numbers were missing or did not group the conductors as their ends
    // do (a schematic written by hand): they were worked out again.
    bool equipotentials_renumbered = false;
};

// The family as stored beside `main`: the main file and the side files that exist. A side
// file that exists but cannot be read is reported and left out. Throws file_error when the
// main file cannot be read or is empty.
family_image load_family(const std::filesystem::path& main, family_kind kind, read_report& report);

// The live tables from a family's bytes, checked as reading a file checks them: cells are
// those of the record (custom symbols not yet matched), conductors 100 and above come from
// the LIG part, names are trimmed, the conductors are compacted.
schematic decode_family(const family_image& image, read_report& report);

// What reading a family shows of its state: whole, or why it cannot be taken for the
// schematic it claims to be.
struct family_damage {
    enum class kind {
        none,
        empty,             // the main file holds nothing
        cut,               // the main file ends early (`bytes` read)
        not_a_schematic,   // longer than one document, text, or cells that are not cells
        impossible_values, // `values` values out of range were dropped or clamped
        side_file,         // a side file could not be read (`file`)
    };
    kind what = kind::none;
    std::size_t bytes = 0;
    std::size_t values = 0;
    std::filesystem::path file;
    explicit operator bool() const { return what != kind::none; }
};
// Looks at a family and at what decoding it reported. A text file, a picture or a course's
// collection named like a schematic is "not a schematic": no NUL byte where a record has
// many, a main file longer than one document record, or most of its cells impossible.
family_damage examine_family(const family_image& image, const read_report& report);
// The damage said in French for a teacher: "fichier vide", "fichier coupé après 500
// octets", "ce n'est pas un schéma"...
std::string describe(const family_damage& d, const class message_table& messages);

// Reads a family into a fresh schematic. The cells are those of the record (custom symbols
// not yet matched), conductors 100 and above come from the LIG file, names are trimmed.
// Missing side files are skipped. Throws file_error when the main file cannot be read.
schematic read_schematic(const std::filesystem::path& main, read_report& report);

// The document record alone, both ways (the main file's record 1).
bytes encode_document_record(const schematic& s);
void decode_document_record(std::span<const std::uint8_t> record, schematic& s,
                            read_report& report);

} // namespace pelor
