// The message file read from a stream: only numbers within the range asked are kept, the
// first text of a number wins, every text is valid UTF-8 of a single line, and lookups of
// any number (unknown ones and those beyond 16 bits included) answer without failing.
//
// Input: the first and last numbers kept (16 bits each), then the file.

#include "../fuzz_support.h"

#include "common/codepage.h"
#include "common/message_table.h"

#include <map>
#include <sstream>

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const int first = in.i16();
    const int last = in.i16();
    std::istringstream file{std::string(in.rest_text())};
    message_table t;
    t.read_messages(file, first, last);

    const auto& entries = t.entries();
    FUZZ_CHECK(!entries.empty() && entries[0].id == 0 && entries[0].text.empty());
    // Entry 0 comes first: message 0 stays empty whatever the file says.
    std::map<int, const std::string*> first_text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        if (i > 0) FUZZ_CHECK(e.id >= first && e.id <= last);
        FUZZ_CHECK(e.text.find('\n') == std::string::npos &&
                   e.text.find('\r') == std::string::npos);
        FUZZ_CHECK(cp1252_to_utf8(utf8_to_cp1252(e.text)) == e.text);
        first_text.try_emplace(e.id, &e.text);
    }
    FUZZ_CHECK(t.message(0).empty());
    for (const auto& [id, text] : first_text)
        FUZZ_CHECK(t.message(id) == *text);
    for (int n : {-70000, -32769, -1, 1, 700, 32767, 32768, 99999})
        if (!first_text.count(n)) FUZZ_CHECK(t.message(n).empty());
    (void)fill_message(t.message(first), {"a", "b"});
    return 0;
}
