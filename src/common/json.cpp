#include "common/json.h"

#include "common/codepage.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace pelor {

// --- reading ----------------------------------------------------------------------------------

class json_parser {
  public:
    explicit json_parser(std::string_view t) : t_(t) {}

    json_value document() {
        json_value v = value(0);
        blanks();
        if (p_ != t_.size()) fail("texte en trop après la fin du document JSON");
        return v;
    }

  private:
    // Deep enough for any schematic; a hostile file cannot exhaust the stack.
    static constexpr int max_depth = 64;

    [[noreturn]] void fail(const std::string& what) const {
        int line = 1, column = 1;
        for (std::size_t i = 0; i < p_ && i < t_.size(); ++i) {
            if (t_[i] == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(t_[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        throw json_error("ligne " + std::to_string(line) + ", colonne " + std::to_string(column) +
                         " : " + what);
    }

    void blanks() {
        while (p_ < t_.size() &&
               (t_[p_] == ' ' || t_[p_] == '\n' || t_[p_] == '\r' || t_[p_] == '\t'))
            ++p_;
    }

    bool take(char c) {
        blanks();
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }

    void expect(char c) {
        if (!take(c)) fail(std::string("« ") + c + " » attendu");
    }

    json_value value(int depth) {
        if (depth > max_depth) fail("imbrication trop profonde");
        blanks();
        if (p_ >= t_.size()) fail("fin du texte inattendue");
        json_value v;
        const char c = t_[p_];
        if (c == '{') {
            ++p_;
            v.kind_ = json_value::type::object;
            if (take('}')) return v;
            do {
                blanks();
                if (p_ >= t_.size() || t_[p_] != '"') fail("nom de champ attendu");
                std::string key = string();
                expect(':');
                v.members_.emplace_back(std::move(key), value(depth + 1));
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++p_;
            v.kind_ = json_value::type::array;
            if (take(']')) return v;
            do
                v.items_.push_back(value(depth + 1));
            while (take(','));
            expect(']');
        } else if (c == '"') {
            v.kind_ = json_value::type::string;
            v.text_ = string();
        } else if (word("true")) {
            v.kind_ = json_value::type::boolean;
            v.bool_ = true;
        } else if (word("false")) {
            v.kind_ = json_value::type::boolean;
        } else if (word("null")) {
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind_ = json_value::type::number;
            v.text_ = number();
        } else {
            fail(std::string("valeur inattendue « ") + c + " »");
        }
        return v;
    }

    bool word(std::string_view w) {
        if (t_.substr(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    std::string number() {
        const std::size_t from = p_;
        auto digits = [&] {
            const std::size_t s = p_;
            while (p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9')
                ++p_;
            if (p_ == s) fail("nombre mal écrit");
        };
        if (t_[p_] == '-') ++p_;
        digits();
        if (p_ < t_.size() && t_[p_] == '.') {
            ++p_;
            digits();
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
            digits();
        }
        return std::string(t_.substr(from, p_ - from));
    }

    unsigned hex4() {
        if (p_ + 4 > t_.size()) fail("séquence \\u incomplète");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = t_[p_++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= static_cast<unsigned>(h - 'A' + 10);
            else
                fail("séquence \\u mal écrite");
        }
        return v;
    }


    std::string string() {
        ++p_; // the opening quote
        std::string out;
        for (;;) {
            if (p_ >= t_.size()) fail("texte entre guillemets non terminé");
            const char c = t_[p_++];
            if (c == '"') return out;
            if (static_cast<unsigned char>(c) < 0x20) fail("caractère de contrôle dans un texte");
            if (c != '\\') {
                // The plain characters up to the next quote, escape or control, at once.
                const std::size_t from = p_ - 1;
                while (p_ < t_.size() && t_[p_] != '"' && t_[p_] != '\\' &&
                       static_cast<unsigned char>(t_[p_]) >= 0x20)
                    ++p_;
                out.append(t_.substr(from, p_ - from));
                continue;
            }
            if (p_ >= t_.size()) fail("texte entre guillemets non terminé");
            switch (const char e = t_[p_++]) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned cp = hex4();
                if (cp >= 0xD800 && cp < 0xDC00 && t_.substr(p_, 2) == "\\u") {
                    p_ += 2;
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail("paire de substitution incorrecte");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                append_utf8(out, static_cast<char32_t>(cp));
                break;
            }
            default:
                fail("échappement inconnu dans un texte");
            }
        }
    }

    std::string_view t_;
    std::size_t p_ = 0;
};

json_value json_value::parse(std::string_view text) {
    // A byte-order mark written by some editors is not part of the document.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return json_parser(text).document();
}

namespace {
const char* type_name(json_value::type t) {
    switch (t) {
    case json_value::type::null:
        return "null";
    case json_value::type::boolean:
        return "un booléen";
    case json_value::type::number:
        return "un nombre";
    case json_value::type::string:
        return "un texte";
    case json_value::type::array:
        return "une liste";
    case json_value::type::object:
        return "un objet";
    }
    return "?";
}

[[noreturn]] void wrong(const std::string& where, const char* wanted, json_value::type got) {
    throw json_error(where + " : " + wanted + " attendu, trouvé " + type_name(got));
}
} // namespace

bool json_value::as_bool(const std::string& where) const {
    if (kind_ != type::boolean) wrong(where, "true ou false", kind_);
    return bool_;
}

std::string json_value::as_string(const std::string& where) const {
    if (kind_ != type::string) wrong(where, "un texte", kind_);
    return text_;
}

bool json_value::to_double(double& out) const {
    if (kind_ != type::number) return false;
    const auto r = std::from_chars(text_.data(), text_.data() + text_.size(), out);
    return r.ec == std::errc() && std::isfinite(out);
}

bool json_value::to_float(float& out) const {
    if (kind_ != type::number) return false;
    const auto r = std::from_chars(text_.data(), text_.data() + text_.size(), out);
    return r.ec == std::errc() && std::isfinite(out);
}

bool json_value::to_int(long long lo, long long hi, long long& out) const {
    if (kind_ != type::number) return false;
    const auto r = std::from_chars(text_.data(), text_.data() + text_.size(), out);
    return r.ec == std::errc() && r.ptr == text_.data() + text_.size() && out >= lo && out <= hi;
}

double json_value::as_double(const std::string& where) const {
    if (kind_ != type::number) wrong(where, "un nombre", kind_);
    double v = 0;
    if (!to_double(v)) throw json_error(where + " : nombre hors limites (" + text_ + ")");
    return v;
}

float json_value::as_float(const std::string& where) const {
    if (kind_ != type::number) wrong(where, "un nombre", kind_);
    float v = 0;
    if (!to_float(v)) throw json_error(where + " : nombre hors limites (" + text_ + ")");
    return v;
}

long long json_value::as_int(const std::string& where, long long lo, long long hi) const {
    if (kind_ != type::number) wrong(where, "un nombre entier", kind_);
    long long v = 0;
    if (to_int(lo, hi, v)) return v;
    const auto r = std::from_chars(text_.data(), text_.data() + text_.size(), v);
    if (r.ec != std::errc() || r.ptr != text_.data() + text_.size())
        throw json_error(where + " : nombre entier attendu, trouvé " + text_);
    throw json_error(where + " : " + text_ + " hors des limites " + std::to_string(lo) + " à " +
                     std::to_string(hi));
}

const std::vector<json_value>& json_value::as_array(const std::string& where) const {
    if (kind_ != type::array) wrong(where, "une liste", kind_);
    return items_;
}

const json_value* json_value::find(std::string_view key) const {
    for (const auto& [k, v] : members_)
        if (k == key) return &v;
    return nullptr;
}

const json_value& json_value::at(std::string_view key, const std::string& where) const {
    if (kind_ != type::object) wrong(where, "un objet", kind_);
    const json_value* v = find(key);
    if (!v) throw json_error(where + " : champ « " + std::string(key) + " » manquant");
    return *v;
}

// --- writing ----------------------------------------------------------------------------------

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

std::string json_writer::number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string json_writer::number(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void json_writer::item(std::string_view key) {
    if (!first_.back()) out_ << ',';
    first_.back() = false;
    if (first_.size() > 1 && !compact_) out_ << '\n' << std::string(2 * (first_.size() - 1), ' ');
    if (!key.empty()) out_ << quote(key) << (compact_ ? ":" : ": ");
}

void json_writer::begin_object(std::string_view key) {
    item(key);
    out_ << '{';
    first_.push_back(true);
}

void json_writer::end_object() {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty && !compact_) out_ << '\n' << std::string(2 * (first_.size() - 1), ' ');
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
    if (!empty && !compact_) out_ << '\n' << std::string(2 * (first_.size() - 1), ' ');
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

void json_writer::value(std::string_view key, double v) {
    item(key);
    out_ << number(v);
}

void json_writer::value_float(std::string_view key, float v) {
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
        out_ << (i ? (compact_ ? "," : ", ") : "") << v[i];
    out_ << ']';
}

void json_writer::double_array(std::string_view key, const std::vector<double>& v) {
    item(key);
    out_ << '[';
    for (std::size_t i = 0; i < v.size(); ++i)
        out_ << (i ? (compact_ ? "," : ", ") : "") << number(v[i]);
    out_ << ']';
}

void json_writer::float_array(std::string_view key, const std::vector<float>& v) {
    item(key);
    out_ << '[';
    for (std::size_t i = 0; i < v.size(); ++i)
        out_ << (i ? (compact_ ? "," : ", ") : "") << number(v[i]);
    out_ << ']';
}

} // namespace pelor
