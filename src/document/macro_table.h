#pragma once
// Black-box models, read once at start from Macrocop.mac (records of 258 bytes).

#include "common/record_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelor {

inline constexpr std::size_t macro_record_length = 258;
inline constexpr int macro_count = 100;
inline constexpr int macro_end_mark = 99;

struct macro_model {
    int columns = 0; // width in cells
    int rows = 0;    // height in cells
    // Per cell: entry row * 2 + column (0..25) is the cell's symbol index + 1; entry
    // 26 + row * 2 + column the drawing value given when the cell is first drawn.
    std::array<std::int16_t, 104> cells{};
    int end_mark = 0;
    std::array<std::uint8_t, 24> extra{}; // further model data, kept as read
    std::string name;                     // String*20

    bool operator==(const macro_model&) const = default;
};

macro_model decode_macro(std::span<const std::uint8_t> record);
// A block of at most 2 columns and 13 rows whose cells name symbols -1..400 (stored as the
// index + 1), or a zero record.
bool macro_usable(const macro_model& m);
bytes encode_macro(const macro_model& m);

// Entries 1..100 (entry 0 unused). Models after the end mark, or past the end of the file,
// are zero records.
struct macro_table {
    std::array<macro_model, macro_count + 1> models{};
    int loaded = 0; // number of models read before the end mark or the end of the file
    // Models whose size or cells cannot be a block of the grid: they are kept as zero
    // records, so that nothing places them.
    std::vector<int> damaged;
    bool ended = false; // the end mark was found (a file without one was cut short)

    const macro_model* find(int index) const {
        return index >= 1 && index <= macro_count ? &models[index] : nullptr;
    }
};

// Reads the models; a missing or short file gives zero models past what could be read and
// is not created. Throws file_error only for an unreadable file (not for a missing one).
macro_table read_macro_table(const std::filesystem::path& file);
// The same from the file's contents.
macro_table decode_macro_table(const record_file& file);

} // namespace pelor
