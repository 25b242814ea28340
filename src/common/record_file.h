#pragma once
// Random-access files of fixed-length little-endian records, numbered from 1: record k
// starts at byte (k - 1) * length. No header, no padding.
//
// A record_file is the whole file held in memory: readers load it once and take records
// from it; reading past the end gives a zero record, writing past the end extends the file.
// save() replaces the file on disk through a temporary file, so that a failed write never
// leaves a half-written file behind.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelor {

using bytes = std::vector<std::uint8_t>;

class record_file {
  public:
    explicit record_file(std::size_t record_length);

    // Loads a file; throws file_error (53 when it does not exist).
    static record_file load(const std::filesystem::path& path, std::size_t record_length);
    // Loads a file, or gives an empty one when it does not exist (as a random-access open
    // would, without creating anything on disk). Other errors throw file_error.
    static record_file load_or_empty(const std::filesystem::path& path, std::size_t record_length);
    // A file's contents already in memory, read exactly as load() would read them from disk.
    static record_file from_bytes(bytes contents, std::size_t record_length);

    std::size_t record_length() const { return length_; }
    // Number of records, a partial last record counting as one.
    std::int64_t record_count() const;
    std::size_t size_in_bytes() const { return data_.size(); }
    const bytes& contents() const { return data_; }

    // Record k (k >= 1); the part past the end of the file reads as zeros.
    bytes read(std::int64_t k) const;
    // Writes record k (k >= 1) in memory; the data is cut or zero-padded to the record length.
    void write(std::int64_t k, std::span<const std::uint8_t> record);
    // Drops everything past record k.
    void truncate(std::int64_t k);

    // Writes the whole file: to a temporary file beside it, then renamed over it.
    void save(const std::filesystem::path& path) const;

  private:
    std::size_t length_;
    bytes data_;
};

// An unused file name beside `file` ("NAME.~123456.tmp"), for a file written there and
// then renamed over it; the same folder keeps the rename on one device.
std::filesystem::path temporary_beside(const std::filesystem::path& file);

// Writes a whole file atomically (temporary file beside it, then rename).
void write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> data);
// Reads a whole file; throws file_error.
bytes read_whole_file(const std::filesystem::path& path);

// Reads the fields of one record in order, little-endian. Reading past the end of the
// record gives zeros, like a short file. The reader keeps its own copy of the record, so it
// may be built from a temporary.
class record_reader {
  public:
    explicit record_reader(std::span<const std::uint8_t> record)
        : rec_(record.begin(), record.end()) {}
    explicit record_reader(bytes&& record) : rec_(std::move(record)) {}
    std::int16_t i16();
    std::int32_t i32();
    float f32();
    double f64();
    // A fixed-length text of n bytes, decoded to UTF-8, blanks kept.
    std::string text(std::size_t n);
    // Raw bytes into `out` (reserved fields kept as read).
    void raw_bytes(std::span<std::uint8_t> out);
    void skip(std::size_t n) { pos_ += n; }
    std::size_t position() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }

  private:
    std::uint8_t byte_at(std::size_t i) const { return i < rec_.size() ? rec_[i] : 0; }
    std::uint64_t raw(std::size_t n);
    bytes rec_;
    std::size_t pos_ = 0;
};

// Builds one record field by field, little-endian.
class record_writer {
  public:
    explicit record_writer(std::size_t length) : rec_(length, 0) {}
    void i16(std::int16_t v);
    void i32(std::int32_t v);
    void f32(float v);
    void f64(double v);
    // A text cut or blank-padded to n bytes of Windows-1252.
    void text(std::string_view utf8, std::size_t n);
    // Raw bytes, as they were read (reserved fields kept as read).
    void raw_bytes(std::span<const std::uint8_t> b);
    void skip(std::size_t n) { pos_ += n; }
    std::size_t position() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    const bytes& record() const { return rec_; }

  private:
    void put(std::uint64_t v, std::size_t n);
    bytes rec_;
    std::size_t pos_ = 0;
};

} // namespace pelor
