// A course description descrip.men read from memory: the kind and the name come trimmed,
// within their 50 characters, without characters of code 0 at their ends, and write back
// to a record that reads the same.
//
// Input: the file.

#include "../fuzz_support.h"

#include "common/codepage.h"
#include "document/course.h"

using namespace pelor;
using namespace pelor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const record_file file = record_file::from_bytes(in.rest(), course_record_length);
    const course_description d = decode_course_description(file.read(1));
    for (const std::string* t : {&d.kind, &d.name}) {
        FUZZ_CHECK(utf8_length(*t) <= 50);
        FUZZ_CHECK(trim(*t) == *t);
        // A short file reads zeros past its end: they are not text.
        FUZZ_CHECK(t->find('\0') == std::string::npos);
    }
    record_writer w(course_record_length);
    w.text(d.kind, 50);
    w.text(d.name, 50);
    const course_description back = decode_course_description(w.record());
    FUZZ_CHECK(back.kind == d.kind && back.name == d.name);
    return 0;
}
