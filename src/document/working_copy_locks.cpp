#include "document/working_copy_locks.h"

#include "common/file_lookup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pelor {

namespace fs = std::filesystem;

namespace {

// Opens (creating it when possible) a lock file; -1 when it cannot be opened at all.
int open_lock_file(const fs::path& p, bool create) {
    int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    // A read-only folder still lets an existing lock file be tested.
    if (fd < 0) fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

working_copy_locks::working_copy_locks(fs::path temp_folder) : folder_(std::move(temp_folder)) {}

working_copy_locks::~working_copy_locks() {
    // The files stay: a program that owned copies and ends without closing them leaves them
    // to the next run, which finds their locks free.
    for (const auto& [k, fd] : held_)
        ::close(fd);
}

fs::path working_copy_locks::lock_path(int k) const {
    return resolve_nocase(folder_, "temp" + std::to_string(k) + ".lck");
}

bool working_copy_locks::claim(int k) {
    if (owns(k)) return true;
    const int fd = open_lock_file(lock_path(k), true);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    held_[k] = fd;
    return true;
}

void working_copy_locks::release(int k) {
    const auto it = held_.find(k);
    if (it == held_.end()) return;
    std::error_code ec;
    fs::remove(lock_path(k), ec);
    ::close(it->second);
    held_.erase(it);
}

bool working_copy_locks::held_elsewhere(int k) const {
    if (owns(k)) return false;
    const int fd = open_lock_file(lock_path(k), false);
    if (fd < 0) return false; // no lock file: nobody holds it
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd); // closing lets our test lock go
    return held;
}

int working_copy_locks::claim_free(int from, bool adopt_leftovers) {
    for (int k = std::max(1, from); k <= 9999; ++k) {
        if (owns(k)) continue;
        if (!adopt_leftovers) {
            std::error_code ec;
            if (fs::exists(resolve_nocase(folder_, "temp" + std::to_string(k) + ".tmp"), ec))
                continue;
        }
        if (claim(k)) return k;
        // Not claimable: held elsewhere, or no lock can be made here at all.
        if (!held_elsewhere(k)) return 0;
    }
    return 0;
}

} // namespace pelor
