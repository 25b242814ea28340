#pragma once
// The table of user-interface texts, looked up by number.
//
// The message file is a text file in Windows-1252 made of two-line blocks: a key line
// "ID_<number>" and the message text on the next line, taken unchanged. Other lines are
// ignored.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelor {

// trazel's messages: 1 to 700 in the original numbering, and ours after them.
inline constexpr int last_trazel_message = 999;

class message_table {
  public:
    struct entry {
        std::int16_t id = 0;
        std::string text; // UTF-8
    };

    // The table starts with its empty entry 0.
    message_table();

    // Fills the table from a message file, keeping the numbers first..last. Throws
    // file_error when the file cannot be opened or read.
    void read_messages(const std::filesystem::path& file, int first, int last);
    // The same from an already open stream of Windows-1252 text.
    void read_messages(std::istream& in, int first, int last);

    // The text of message n; empty when unknown. The first entry of a number wins.
    const std::string& message(int n) const;
    std::string operator()(int n) const { return message(n); }

    const std::vector<entry>& entries() const { return entries_; }

    // Key lines that had no text line after them (the last line of the file), for reporting.
    int dangling_keys() const { return dangling_keys_; }
    // Lines holding a character of code 0, which no text holds: a damaged or binary file.
    int binary_lines() const { return binary_lines_; }

  private:
    std::vector<entry> entries_;
    std::unordered_map<std::int16_t, std::size_t> first_of_; // id -> first entry
    int dangling_keys_ = 0;
    int binary_lines_ = 0;
};

// What is wrong with a message file just read, said in words of its own: the file cannot
// say it, its texts being what may be missing. A file without any message is unusable (the
// program has nothing to speak with); one cut after a key line or holding binary lines is
// damaged (the program can start, some texts may be missing).
struct message_file_check {
    enum class verdict { sound, damaged, unusable };
    verdict what = verdict::sound;
    std::string text; // French, empty when sound
};
message_file_check check_message_file(const message_table& t, const std::filesystem::path& file);

// A message with its places filled: %1 .. %9 become args[0] .. args[8]; a place without an
// argument stays as it is.
std::string fill_message(std::string_view text, const std::vector<std::string>& args);

// Splits a text stream into lines the way the message and preferences files are read:
// CR LF, LF or a lone CR end a line; a last line without a terminator still counts.
bool read_text_line(std::istream& in, std::string& line);

} // namespace pelor
