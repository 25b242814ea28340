// The symbol help file biblio1.aid read from memory: every entry's texts are trimmed, hold
// no character of code 0 and write back to a record that reads the same.
//
// Input: the library entry asked for (one byte), then the file.

#include "../fuzz_support.h"

#include "common/codepage.h"
#include "symbols/library.h"

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const int asked = in.byte() - 8; // a few negative entries too
    const record_file file = record_file::from_bytes(in.rest(), help_record_length);
    for (int k = asked; k < asked + 4; ++k) {
        const symbol_help h = read_help(file, k);
        if (k < 0 || k >= file.record_count()) FUZZ_CHECK(h == symbol_help{});
        for (const std::string* t : {&h.description, &h.behaviour}) {
            FUZZ_CHECK(t->find('\0') == std::string::npos);
            FUZZ_CHECK(trim(*t) == *t);
            FUZZ_CHECK(utf8_length(*t) <= help_text_length);
        }
        FUZZ_CHECK(decode_help(encode_help(h)) == h);
    }
    return 0;
}
