#include "cli/json_writer.h"

#include <cmath>
#include <cstdio>

namespace pelor::cli {

std::string json_writer::quote(std::string_view s) {
    std::string r = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            r += "\\\"";
            break;
        case '\\':
            r += "\\\\";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\r':
            r += "\\r";
            break;
        case '\t':
            r += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                r += buf;
            } else {
                r += static_cast<char>(c);
            }
        }
    }
    return r + "\"";
}

void json_writer::item(std::string_view key) {
    if (!first_.back()) out_ << ',';
    first_.back() = false;
    if (first_.size() > 1) out_ << '\n' << std::string(2 * (first_.size() - 1), ' ');
    if (!key.empty()) out_ << quote(key) << ": ";
}

void json_writer::begin_object(std::string_view key) {
    item(key);
    out_ << '{';
    first_.push_back(true);
}

void json_writer::end_object() {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) out_ << '\n' << std::string(2 * (first_.size() - 1), ' ');
    out_ << '}';
    if (first_.size() == 1) out_ << '\n';
}

void json_writer::begin_array(std::string_view key) {
    item(key);
    out_ << '[';
    first_.push_back(true);
}

void json_writer::end_array() {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) out_ << '\n' << std::string(2 * (first_.size() - 1), ' ');
    out_ << ']';
}

void json_writer::value(std::string_view key, std::string_view v) {
    item(key);
    out_ << quote(v);
}

void json_writer::value(std::string_view key, long long v) {
    item(key);
    out_ << v;
}

namespace {
std::string number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}
} // namespace

void json_writer::value(std::string_view key, double v) {
    item(key);
    out_ << number(v);
}

void json_writer::value(std::string_view key, bool v) {
    item(key);
    out_ << (v ? "true" : "false");
}

void json_writer::int_array(std::string_view key, const std::vector<long long>& v) {
    item(key);
    out_ << '[';
    for (std::size_t i = 0; i < v.size(); ++i)
        out_ << (i ? ", " : "") << v[i];
    out_ << ']';
}

void json_writer::double_array(std::string_view key, const std::vector<double>& v) {
    item(key);
    out_ << '[';
    for (std::size_t i = 0; i < v.size(); ++i)
        out_ << (i ? ", " : "") << number(v[i]);
    out_ << ']';
}

} // namespace pelor::cli
