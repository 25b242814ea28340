#pragma once
// The busy flag of the session, set for the lifetime of a guard: while a modal dialog or a
// long file operation runs, the deferred redraw waits.

namespace pelor {

struct busy_guard {
    bool& flag;
    explicit busy_guard(bool& f) : flag(f) { flag = true; }
    ~busy_guard() { flag = false; }
    busy_guard(const busy_guard&) = delete;
    busy_guard& operator=(const busy_guard&) = delete;
};

} // namespace pelor
