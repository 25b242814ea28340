// The black-box models Macrocop.mac read from memory: only models that are blocks of the
// grid are kept (the others are reported and left as zero records), nothing after the end
// mark is read, and the models kept write back to records that read the same.
//
// Input: the file.

#include "../fuzz_support.h"

#include "document/macro_table.h"

#include <algorithm>

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const record_file file = record_file::from_bytes(in.rest(), macro_record_length);
    const macro_table t = decode_macro_table(file);
    static const macro_model zero = decode_macro(bytes(macro_record_length, 0));

    FUZZ_CHECK(t.loaded >= 0 && t.loaded <= macro_count && t.loaded <= file.record_count());
    FUZZ_CHECK(t.models[0] == zero);
    bool ended = false;
    for (int k = 1; k <= macro_count; ++k) {
        const macro_model& m = t.models[static_cast<std::size_t>(k)];
        if (ended) {
            FUZZ_CHECK(m == zero);
            continue;
        }
        const macro_model read = decode_macro(file.read(k));
        ended = read.end_mark == macro_end_mark;
        if (ended) {
            FUZZ_CHECK(m == zero);
            continue;
        }
        FUZZ_CHECK(macro_usable(m));
        const bool dropped = std::find(t.damaged.begin(), t.damaged.end(), k) != t.damaged.end();
        FUZZ_CHECK(dropped == !macro_usable(read));
        FUZZ_CHECK(m == (dropped ? zero : read));
        FUZZ_CHECK(decode_macro(encode_macro(m)) == m);
        FUZZ_CHECK(t.find(k) == &m);
    }
    FUZZ_CHECK(t.find(0) == nullptr && t.find(macro_count + 1) == nullptr);
    return 0;
}
