// A behaviour scenario parsed from text (a teacher's file, or steps given on the command
// line): it is accepted or refused with the line named, never anything else; every step
// accepted is one the runner understands, and its text parses again to the same step.
//
// Input: one byte of options (bit 0: steps separated by ";", bit 1: "show" allowed, bit 2:
// expectations refused), then the text.

#include "../fuzz_support.h"

#include "teaching/scenario.h"

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const int flags = in.byte();
    scenario_options o;
    o.separator = flags & 1 ? ';' : '\n';
    o.allow_show = flags & 2;
    o.allow_expect = !(flags & 4);
    const std::string_view text = in.rest_text();

    std::vector<scenario_step> steps;
    try {
        steps = parse_scenario(text, o);
    } catch (const scenario_error& e) {
        FUZZ_CHECK(e.line() >= 1);
        return 0;
    }
    int previous_line = 0;
    for (const scenario_step& s : steps) {
        FUZZ_CHECK(!s.words.empty() && s.line > previous_line);
        previous_line = s.line;
        for (const std::string& w : s.words)
            FUZZ_CHECK(!w.empty() && w.find_first_of(" \t\n\v\f\r") == std::string::npos);
        const std::string& v = s.verb();
        if (v == "press" || v == "release" || v == "click" || v == "pressure") {
            const component_target t = parse_target(s, 1);
            if (t.by_cell)
                FUZZ_CHECK(t.folio >= 0 && t.folio < 3 && t.column >= 0 && t.column < 15 &&
                           t.row >= 0 && t.row < 10);
        }
        // One step alone, as written, is the same step.
        const auto again = parse_scenario(s.text(), o);
        FUZZ_CHECK(again.size() == 1 && again[0].words == s.words);
    }
    return 0;
}
