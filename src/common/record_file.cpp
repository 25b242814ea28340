#include "common/record_file.h"

#include "common/codepage.h"
#include "common/file_error.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

namespace pelor {

namespace fs = std::filesystem;

record_file::record_file(std::size_t record_length) : length_(record_length) {}

bytes read_whole_file(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        throw file_error(err_file_not_found, path, path.string() + " : fichier introuvable");
    }
    if (fs::is_directory(path, ec))
        throw_file_error(path, std::make_error_code(std::errc::is_a_directory));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw_file_error(path, std::error_code(errno, std::generic_category()));
    bytes data;
    std::uint8_t buf[65536];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f);
        data.insert(data.end(), buf, buf + n);
        if (n < sizeof buf) break;
    }
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) throw_file_error(path, std::error_code(err ? err : EIO, std::generic_category()));
    return data;
}

fs::path temporary_beside(const fs::path& file) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    fs::path candidate;
    for (int attempt = 0; attempt < 100; ++attempt) {
        candidate = file.parent_path() /
                    (file.filename().string() + ".~" + std::to_string(rng() % 1000000) + ".tmp");
        std::error_code ec;
        if (!fs::exists(candidate, ec)) break;
    }
    return candidate;
}

void write_file_atomic(const fs::path& path, std::span<const std::uint8_t> data) {
    const fs::path tmp = temporary_beside(path);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw_file_error(path, std::error_code(errno, std::generic_category()));
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    int err = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    std::error_code ec;
    if (!ok) {
        fs::remove(tmp, ec);
        throw_file_error(path, std::error_code(err ? err : EIO, std::generic_category()));
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        throw_file_error(path, ec);
    }
}

record_file record_file::load(const fs::path& path, std::size_t record_length) {
    return from_bytes(read_whole_file(path), record_length);
}

record_file record_file::from_bytes(bytes contents, std::size_t record_length) {
    record_file f(record_length);
    f.data_ = std::move(contents);
    return f;
}

record_file record_file::load_or_empty(const fs::path& path, std::size_t record_length) {
    std::error_code ec;
    if (!fs::exists(path, ec) && !ec) return record_file(record_length);
    return load(path, record_length);
}

std::int64_t record_file::record_count() const {
    return static_cast<std::int64_t>((data_.size() + length_ - 1) / length_);
}

bytes record_file::read(std::int64_t k) const {
    bytes rec(length_, 0);
    if (k < 1) return rec;
    const auto start = static_cast<std::uint64_t>(k - 1) * length_;
    if (start < data_.size()) {
        const std::size_t n = std::min<std::uint64_t>(length_, data_.size() - start);
        std::memcpy(rec.data(), data_.data() + start, n);
    }
    return rec;
}

void record_file::write(std::int64_t k, std::span<const std::uint8_t> record) {
    if (k < 1) return;
    const auto start = static_cast<std::size_t>(k - 1) * length_;
    if (data_.size() < start + length_) data_.resize(start + length_, 0);
    const std::size_t n = std::min(record.size(), length_);
    std::memcpy(data_.data() + start, record.data(), n);
    std::memset(data_.data() + start + n, 0, length_ - n);
}

void record_file::truncate(std::int64_t k) {
    const auto end = static_cast<std::size_t>(std::max<std::int64_t>(k, 0)) * length_;
    if (data_.size() > end) data_.resize(end);
}

void record_file::save(const fs::path& path) const {
    write_file_atomic(path, data_);
}

// record_reader

std::uint64_t record_reader::raw(std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v |= static_cast<std::uint64_t>(byte_at(pos_ + i)) << (8 * i);
    pos_ += n;
    return v;
}

std::int16_t record_reader::i16() {
    return static_cast<std::int16_t>(raw(2));
}
std::int32_t record_reader::i32() {
    return static_cast<std::int32_t>(raw(4));
}
float record_reader::f32() {
    return std::bit_cast<float>(static_cast<std::uint32_t>(raw(4)));
}
double record_reader::f64() {
    return std::bit_cast<double>(raw(8));
}

void record_reader::raw_bytes(std::span<std::uint8_t> out) {
    for (auto& b : out)
        b = byte_at(pos_++);
}

std::string record_reader::text(std::size_t n) {
    std::string b(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<char>(byte_at(pos_ + i));
    pos_ += n;
    return cp1252_to_utf8(b);
}

// record_writer

void record_writer::put(std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i, ++pos_)
        if (pos_ < rec_.size()) rec_[pos_] = static_cast<std::uint8_t>(v >> (8 * i));
}

void record_writer::i16(std::int16_t v) {
    put(static_cast<std::uint16_t>(v), 2);
}
void record_writer::i32(std::int32_t v) {
    put(static_cast<std::uint32_t>(v), 4);
}
void record_writer::f32(float v) {
    put(std::bit_cast<std::uint32_t>(v), 4);
}
void record_writer::f64(double v) {
    put(std::bit_cast<std::uint64_t>(v), 8);
}

void record_writer::text(std::string_view utf8, std::size_t n) {
    const std::string b = encode_fixed(utf8, n);
    for (char c : b)
        put(static_cast<unsigned char>(c), 1);
}

void record_writer::raw_bytes(std::span<const std::uint8_t> b) {
    for (auto c : b)
        put(c, 1);
}

} // namespace pelor
