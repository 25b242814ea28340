#pragma once
// What the fuzz targets share: reading structured values from the fuzzer's bytes, checking
// what must hold (a broken check aborts, so that the fuzzer keeps the input), a drawing
// surface that checks every coordinate it is given, and the shipped symbol library.
//
// Every target defines LLVMFuzzerTestOneInput. Built with clang it is driven by libFuzzer;
// in the ordinary build the replay driver feeds it the corpus and the regression inputs.

#include "common/record_file.h"
#include "common/surface.h"
#include "document/schematic.h"
#include "symbols/symbol_definition.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace pelor::fuzz {

// Reports a broken rule with the input's place in the target and aborts.
[[noreturn]] void broken(const char* what, const char* file, int line);

#define FUZZ_CHECK(cond) ((cond) ? void(0) : ::pelor::fuzz::broken(#cond, __FILE__, __LINE__))

// Takes values from the front of the input; past its end every value reads as 0 and every
// piece as empty, so that any input is a valid one.
class input {
  public:
    input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    std::size_t left() const { return pos_ < size_ ? size_ - pos_ : 0; }

    std::uint8_t byte();
    std::uint16_t u16();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    // A number lo..hi from one or two bytes.
    int pick(int lo, int hi);
    // The next n bytes (fewer at the end).
    bytes take(std::size_t n);
    // A piece whose length is the next 16-bit number (cut at the end).
    bytes piece() { return take(u16()); }
    bytes rest() { return take(left()); }
    std::string_view rest_text();

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Checks that everything drawn is made of finite numbers and sensible fonts; draws nothing.
class checking_surface : public Surface {
  public:
    void line(double x1, double y1, double x2, double y2, rgb_colour) override;
    void rectangle(double x1, double y1, double x2, double y2, rgb_colour,
                   std::optional<rgb_colour> = std::nullopt) override;
    void fill_rectangle(double x1, double y1, double x2, double y2, rgb_colour) override;
    void arc(double cx, double cy, double radius, double start, double end, rgb_colour,
             std::optional<rgb_colour> = std::nullopt) override;
    void set_font(const font_spec& font) override;
    font_spec font() const override { return font_; }
    double text_width(std::string_view text) const override;
    double text_height(std::string_view text) const override;
    void text(double x, double y, std::string_view text, rgb_colour, int rotation = 0) override;
    void set_line_width(int) override {}
    void set_line_style(line_style) override {}

    long calls() const { return calls_; }

  private:
    font_spec font_;
    long calls_ = 0;
};

// The program home the targets take the shipped library from: $PELOR_FUZZ_HOME, else the
// home of the build the target belongs to.
std::string fuzz_home();
// trazel's symbol table from that home, loaded once (every entry sanitized, as at start-up).
const std::vector<symbol_definition>& shipped_table();

// Rules every live table read from a file keeps, whatever the file held. A family read from
// files also has its conductors compacted: rows 1..conductor_count are whole conductors.
void check_schematic_ranges(const schematic& s, bool compacted = true);

} // namespace pelor::fuzz
