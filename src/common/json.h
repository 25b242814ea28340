#pragma once
// A small JSON reader and writer (UTF-8). The reader keeps the text of each number so that
// a 32-bit float is read back from its own digits, and the order of the keys of an object.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelor {

// A text that is not JSON, or JSON that is not what the reader expects; the message says
// where ("ligne 12, colonne 5 : ..." or "cells[3].symbol : ...").
class json_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class json_value {
  public:
    enum class type { null, boolean, number, string, array, object };

    json_value() = default;
    type kind() const { return kind_; }
    bool is_null() const { return kind_ == type::null; }
    bool is_object() const { return kind_ == type::object; }
    bool is_array() const { return kind_ == type::array; }

    // Typed access; `where` names the value in the error message.
    bool as_bool(const std::string& where) const;
    std::string as_string(const std::string& where) const;
    double as_double(const std::string& where) const;
    float as_float(const std::string& where) const;
    // A whole number between lo and hi.
    long long as_int(const std::string& where, long long lo, long long hi) const;
    const std::vector<json_value>& as_array(const std::string& where) const;

    // The same without a message, for readers that name the place only when it is wrong:
    // false when the value is not what is asked (then the as_ form says why).
    bool to_int(long long lo, long long hi, long long& out) const;
    bool to_float(float& out) const;
    bool to_double(double& out) const;
    // The elements of a list (none for anything else).
    const std::vector<json_value>& items() const { return items_; }

    // Object members: null when absent.
    const json_value* find(std::string_view key) const;
    // A member that must be there.
    const json_value& at(std::string_view key, const std::string& where) const;
    const std::vector<std::pair<std::string, json_value>>& members() const { return members_; }

    static json_value parse(std::string_view text);

  private:
    friend class json_parser;
    type kind_ = type::null;
    bool bool_ = false;
    std::string text_; // string contents, or the number as written
    std::vector<json_value> items_;
    std::vector<std::pair<std::string, json_value>> members_;
};

// Writes pretty-printed JSON: objects and arrays one item a line, two blanks per level.
class json_writer {
  public:
    // `compact`: the whole value on one line, without blanks (one object per line, as JSON
    // Lines want it); else indented by two blanks.
    explicit json_writer(std::ostream& out, bool compact = false) : out_(out), compact_(compact) {}

    void begin_object(std::string_view key = {});
    void end_object();
    void begin_array(std::string_view key = {});
    void end_array();
    void value(std::string_view key, std::string_view v);
    void value(std::string_view key, const char* v) { value(key, std::string_view(v)); }
    void value(std::string_view key, long long v);
    void value(std::string_view key, int v) { value(key, static_cast<long long>(v)); }
    void value(std::string_view key, double v);
    // A 32-bit float, in the fewest digits that read back to the same float.
    void value_float(std::string_view key, float v);
    void value(std::string_view key, bool v);
    void int_array(std::string_view key, const std::vector<long long>& v);
    void double_array(std::string_view key, const std::vector<double>& v);
    void float_array(std::string_view key, const std::vector<float>& v);

    static std::string quote(std::string_view s);
    // The fewest digits that read back to the same number ("null" when not finite).
    static std::string number(double v);
    static std::string number(float v);

  private:
    void item(std::string_view key);
    std::ostream& out_;
    bool compact_ = false;
    std::vector<bool> first_{true}; // per nesting level: nothing written yet
};

} // namespace pelor
