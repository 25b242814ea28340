#include "document/open_schematics.h"

#include "document/custom_symbols.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"

#include <algorithm>
#include <cctype>

namespace pelor {

namespace fs = std::filesystem;

namespace {

fs::path temp_folder(const fs::path& home) {
    return resolve_nocase(home, "Temp");
}

// The number of a working-copy main file name "temp<k>.tmp" (any case), or 0.
int working_copy_number(const std::string& name) {
    const std::string lower = cp1252_lower(name);
    if (lower.size() < 9 || lower.rfind("temp", 0) != 0 || lower.substr(lower.size() - 4) != ".tmp")
        return 0;
    const std::string digits = lower.substr(4, lower.size() - 8);
    if (digits.empty() || digits.size() > 4 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return 0;
    return std::stoi(digits);
}

} // namespace

fs::path working_copy_path(const fs::path& home, int k) {
    return temp_folder(home) / ("temp" + std::to_string(k) + ".tmp");
}

std::vector<int> list_working_copies(const fs::path& home) {
    std::vector<int> out;
    std::error_code ec;
    for (fs::directory_iterator it(temp_folder(home), ec), end; !ec && it != end;
         it.increment(ec)) {
        const int k = working_copy_number(it->path().filename().string());
        if (k > 0) out.push_back(k);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void delete_working_copy(const fs::path& home, int k) {
    const std::string prefix = "temp" + std::to_string(k);
    std::vector<fs::path> doomed;
    std::error_code ec;
    for (fs::directory_iterator it(temp_folder(home), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = cp1252_lower(it->path().filename().string());
        if (name.rfind(prefix, 0) != 0) continue;
        // temp1 must not take temp12.tmp: after the number comes a non-digit. The custom
        // symbols saved beside the copy are named temp<k><symbol>.syp (symbol 200..400).
        const std::string rest = name.substr(prefix.size());
        const bool own_file = !rest.empty() && !std::isdigit(static_cast<unsigned char>(rest[0]));
        bool own_symbol = false;
        if (rest.size() == 7 && rest.substr(3) == ".syp" &&
            std::all_of(rest.begin(), rest.begin() + 3,
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            const int symbol = std::stoi(rest.substr(0, 3));
            own_symbol = symbol >= 200 && symbol <= 400;
        }
        if (own_file || own_symbol) doomed.push_back(it->path());
    }
    for (const auto& p : doomed)
        fs::remove(p, ec);
}

open_schematics::open_schematics(fs::path home) : home_(std::move(home)) {
    entries_.push_back({1, {}, mode_normal});
}

open_entry* open_schematics::find(int k) {
    for (auto& e : entries_)
        if (e.number == k) return &e;
    return nullptr;
}

const open_entry& open_schematics::active() const {
    for (const auto& e : entries_)
        if (e.number == active_) return e;
    return entries_.front();
}

open_entry& open_schematics::active() {
    return *find(active_);
}

int open_schematics::next_number() const {
    int highest = 0;
    for (const auto& e : entries_)
        highest = std::max(highest, e.number);
    return highest + 1;
}

std::string open_schematics::entry_caption(const open_entry& e, const message_table& m) const {
    if (e.file.empty()) return m.message(336) + std::to_string(e.number);
    return m.message(338) + e.file.string();
}

std::string open_schematics::tab_caption(const open_entry& e, const message_table& m) const {
    if (e.file.empty()) return m.message(337) + std::to_string(e.number);
    return e.file.filename().string();
}

std::string open_schematics::display_name(const open_entry& e, const message_table& m) const {
    return tab_caption(e, m);
}

bool open_schematics::save_working_copy(schematic& live) {
    try {
        const fs::path p = working_copy_path(home_, active_);
        if (traces_) {
            // The traces are worth less than the schematic: a failure here is ignored.
            try {
                write_chronogram_file(chronogram_file_path(p), *traces_);
            } catch (const file_error&) {
            }
        }
        if (symbols_) save_custom_symbols(p, live, *symbols_);
        write_family(p, family_kind::sch, encode_family(live));
        return true;
    } catch (const file_error&) {
        return false;
    }
}

void open_schematics::load_working_copy(int k, schematic& live, read_report& report) {
    const fs::path p = working_copy_path(home_, k);
    try {
        live = read_schematic(p, report);
        if (symbols_) restore_custom_symbols(p, live, *symbols_);
        if (traces_) read_chronogram_file(chronogram_file_path(p), *traces_, report);
    } catch (const file_error& e) {
        report.errors.push_back({p, e.code()});
        live.clear();
    }
    has_content = true;
}

int open_schematics::new_schematic(schematic& live) {
    save_working_copy(live);
    const int k = next_number();
    entries_.push_back({k, {}, mode_normal});
    active_ = k;
    live.clear();
    has_content = false;
    return k;
}

int open_schematics::entry_for_opened_file(const fs::path& file, int mode, schematic& live) {
    if (has_content || entries_.size() > 1) {
        save_working_copy(live);
        const int k = next_number();
        entries_.push_back({k, file, mode});
        active_ = k;
    } else {
        entries_.front().file = file;
        entries_.front().mode = mode;
        active_ = entries_.front().number;
    }
    return active_;
}

void open_schematics::switch_to(int k, schematic& live, read_report& report) {
    if (k == active_ || !find(k)) return;
    save_working_copy(live);
    active_ = k;
    load_working_copy(k, live, report);
}

bool open_schematics::close_active(schematic& live, read_report& report) {
    if (entries_.size() <= 1) return false;
    has_content = false;
    live.clear();
    delete_working_copy(home_, active_);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const open_entry& e) { return e.number == active_; }),
                   entries_.end());
    active_ = entries_.front().number;
    load_working_copy(active_, live, report);
    return true;
}

std::vector<int> open_schematics::recover(schematic& live, read_report& report) {
    std::vector<int> found = list_working_copies(home_);
    if (found.empty()) return found;
    if (std::find(found.begin(), found.end(), 1) == found.end()) {
        // The untouched schematic of this run becomes working copy 1.
        active_ = 1;
        save_working_copy(live);
        found = list_working_copies(home_);
    }
    for (int k : found)
        if (!find(k)) entries_.push_back({k, {}, mode_normal});
    std::sort(entries_.begin(), entries_.end(),
              [](const open_entry& a, const open_entry& b) { return a.number < b.number; });
    active_ = found.back();
    load_working_copy(active_, live, report);
    return found;
}

} // namespace pelor
