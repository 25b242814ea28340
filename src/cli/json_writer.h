#pragma once
// A small JSON writer for the command-line output (UTF-8, pretty-printed).

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace pelor::cli {

class json_writer {
  public:
    explicit json_writer(std::ostream& out) : out_(out) {}

    void begin_object(std::string_view key = {});
    void end_object();
    void begin_array(std::string_view key = {});
    void end_array();
    void value(std::string_view key, std::string_view v);
    void value(std::string_view key, const char* v) { value(key, std::string_view(v)); }
    void value(std::string_view key, long long v);
    void value(std::string_view key, int v) { value(key, static_cast<long long>(v)); }
    void value(std::string_view key, double v);
    void value(std::string_view key, bool v);
    void int_array(std::string_view key, const std::vector<long long>& v);
    void double_array(std::string_view key, const std::vector<double>& v);

    static std::string quote(std::string_view s);

  private:
    void item(std::string_view key);
    std::ostream& out_;
    std::vector<bool> first_{true}; // per nesting level: nothing written yet
};

} // namespace pelor::cli
