#pragma once
// The 2576-byte symbol record on disk, and the files made of such records: the libraries
// (biblio.sym, bibliop.sym) and the single-symbol .syp files.
//
// Two-dimensional arrays are stored first index fastest: all (i, 0), then all (i, 1)...
// decode and encode are exact inverses: any 2576 bytes decode and encode back unchanged,
// whatever they hold. Values that would hurt drawing or simulation are made harmless by
// sanitize_symbol, which the loaders apply, never by decoding itself.

#include "common/record_file.h"
#include "symbols/symbol_definition.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace pelor {

symbol_definition decode_symbol(std::span<const std::uint8_t> record);
// Exactly 2576 bytes; texts are cut or blank-padded to their field length.
bytes encode_symbol(const symbol_definition& def);

// The end mark of a library: the trimmed description is "FIN".
bool is_end_record(const symbol_definition& def);
// The end record glyphor keeps after the last custom symbol: a cleared record whose
// description is "FIN" and whose library_section is 200.
symbol_definition make_end_record();
// A cleared record as a fresh record reads: every text blank, every number 0.
symbol_definition blank_symbol();

// The library_section of every custom symbol.
inline constexpr int custom_library_section = 200;

// Record k (from 1) of a library or .syp file held in memory; past the end reads zeros.
symbol_definition read_symbol(const record_file& file, std::int64_t k);
void write_symbol(record_file& file, std::int64_t k, const symbol_definition& def);

// A .syp file: exactly one record. Reading throws file_error (53 when missing); a short
// file gives its bytes followed by zeros.
symbol_definition read_syp(const std::filesystem::path& path);
void write_syp(const std::filesystem::path& path, const symbol_definition& def);

// Makes a definition read from an untrusted file safe to draw and simulate: connection
// positions outside 0..16 become 0, coordinates and angles that are not finite become 0
// and huge ones are clamped to +-symbol_coordinate_limit, a macro index outside 0..100
// becomes 0. Returns true when something was changed.
inline constexpr float symbol_coordinate_limit = 50.0f;
bool sanitize_symbol(symbol_definition& def);

// Position p (1..16) on the +-3 square: the point in symbol units, horizontal orientation.
struct symbol_point {
    float x = 0, y = 0;
};
symbol_point connection_point(int position);

} // namespace pelor
