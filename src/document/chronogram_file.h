#pragma once
// The traces of the chronogram and the file that keeps them with a working copy.
//
// A trace names one contact or component drawn as a line of the chronogram. The window
// keeps eleven slots (0..10); slots 1..9 are the traces shown, from the top, without gaps.
// The slots outlive a simulation and travel with each open schematic: saving a working
// copy writes them beside it (temp<k>.chr), loading it reads them back.

#include "document/schematic_file.h"

#include <array>
#include <filesystem>
#include <string>

namespace pelor {

struct trace {
    int folio = 0, column = 0, row = 0; // the component's cell
    int instance = 0;                   // 0 marks an empty slot
    std::string name;                   // the component's functional name
    int level = 0;                      // the last sampled level, 0 or 1
    std::string label;                  // "(13-14)" after the name, or empty
    int kind = 0;                       // how the level is read from the state (0..4)

    bool empty() const { return instance == 0; }
    bool operator==(const trace&) const = default;
};

inline constexpr int trace_slot_count = 11; // slots 0..10
inline constexpr int max_traces = 9;        // slots 1..9 are drawn
using trace_slots = std::array<trace, trace_slot_count>;

// Moves the traces up over empty slots 1..9, keeping their order.
void close_trace_gaps(trace_slots& table);

// Records of 200 bytes, record k holding slot k (1..9): folio, column, row, instance as
// 16-bit integers, the name as a 16-bit length and its characters, the level, the label
// likewise, the kind; zeros up to 200 bytes.
inline constexpr std::size_t chronogram_record_length = 200;

bytes encode_trace(const trace& t);
// A record as read: false when it cannot be a trace (a length running out of the record,
// a cell or an instance out of range); `t` then holds an empty slot. `used` receives the
// bytes its fields take.
bool decode_trace(std::span<const std::uint8_t> record, trace& t, std::size_t* used = nullptr);

// The chronogram file of a working copy's main file: its name with ".chr" for its
// extension (found whatever its letter case).
std::filesystem::path chronogram_file_path(const std::filesystem::path& main);

// Writes slots 1..9 (throws file_error).
void write_chronogram_file(const std::filesystem::path& file, const trace_slots& table);
// Reads slots 1..9 from a file. A missing file changes nothing and returns false. A short
// file gives empty slots for the missing records; a damaged record gives an empty slot and
// a line in report.dropped; the traces read are then moved up over the gaps. Slots 0 and
// 10 are left alone. Other read errors go to report.errors.
bool read_chronogram_file(const std::filesystem::path& file, trace_slots& table,
                          read_report& report);
// The same from the file's contents.
void read_chronogram_records(const record_file& file, trace_slots& table, read_report& report);

} // namespace pelor
