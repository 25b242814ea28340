#pragma once
// File and device errors, mapped to the error numbers the program reports by.
//
//   53 file not found       64 bad file name        68 device unavailable
//   70 permission denied    71 disk not ready       any other number: unexpected error

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pelor {

class message_table;

enum file_error_code : int {
    err_file_not_found = 53,
    err_bad_file_name = 64,
    err_device_unavailable = 68,
    err_permission_denied = 70,
    err_disk_not_ready = 71,
    err_disk_full = 61,
    err_input_past_end = 62,
    err_path_not_found = 76,
    err_io = 57,
};

class file_error : public std::runtime_error {
  public:
    file_error(int code, const std::filesystem::path& path, const std::string& what);
    int code() const { return code_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    int code_;
    std::filesystem::path path_;
};

// Maps an operating-system error to the program's error numbers.
int file_error_code_of(const std::error_code& ec);

// A short French description of an error number, for command-line tools and logs.
const char* file_error_summary(int code);

// Throws a file_error for the current errno (after a failed open, read or write).
[[noreturn]] void throw_file_error(const std::filesystem::path& path, const std::error_code& ec);

// The text a box shows for an error number: message 228 (70), 229 (71), 230 (68), 231 (64);
// any other number: message 211, the number, message 212.
std::string file_error_text(int code, const message_table& messages);

} // namespace pelor
