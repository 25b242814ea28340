#include "common/file_set.h"

#include "common/file_error.h"

#include <random>

namespace pelor {

namespace fs = std::filesystem;

namespace {

fs::path beside(const fs::path& target, const char* tag) {
    static thread_local std::mt19937 rng{std::random_device{}()};
    return target.parent_path() /
           (target.filename().string() + "." + tag + std::to_string(rng() % 1000000));
}

void remove_quietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

} // namespace

void replace_files(const std::vector<file_change>& changes) {
    struct step {
        fs::path target;
        const std::optional<bytes>* data;
        fs::path fresh; // the new content, written beside the target
        fs::path old;   // the previous file, moved aside
    };
    std::vector<step> steps;
    for (const auto& c : changes)
        steps.push_back({c.target, &c.data, {}, {}});

    for (const auto& s : steps) {
        std::error_code ec;
        if (fs::is_directory(s.target, ec))
            throw file_error(err_permission_denied, s.target,
                             s.target.string() + " : un dossier porte ce nom.");
    }

    // 1. Write every new file beside its target.
    try {
        for (auto& s : steps) {
            if (!*s.data) continue;
            s.fresh = beside(s.target, "~nouveau");
            write_file_atomic(s.fresh, **s.data);
        }
    } catch (...) {
        for (auto& s : steps)
            if (!s.fresh.empty()) remove_quietly(s.fresh);
        throw;
    }

    // 2. Move the previous files aside, put the new ones in place; undo on failure.
    std::size_t done = 0;
    try {
        for (; done < steps.size(); ++done) {
            step& s = steps[done];
            std::error_code ec;
            if (fs::exists(s.target, ec)) {
                s.old = beside(s.target, "~ancien");
                fs::rename(s.target, s.old, ec);
                if (ec) {
                    s.old.clear();
                    throw_file_error(s.target, ec);
                }
            }
            if (*s.data) {
                fs::rename(s.fresh, s.target, ec);
                if (ec) throw_file_error(s.target, ec);
                s.fresh.clear();
            }
        }
    } catch (...) {
        for (std::size_t i = 0; i <= done && i < steps.size(); ++i) {
            step& s = steps[i];
            if (!s.fresh.empty()) remove_quietly(s.fresh);
            if (!s.old.empty()) {
                std::error_code ec;
                if (*s.data) fs::remove(s.target, ec);
                fs::rename(s.old, s.target, ec);
            }
        }
        for (auto& s : steps)
            if (!s.fresh.empty()) remove_quietly(s.fresh);
        throw;
    }

    // 3. Everything is in place: the previous files can go.
    for (auto& s : steps)
        if (!s.old.empty()) remove_quietly(s.old);
}

} // namespace pelor
