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
        // The lock file goes with its lock.
        if (rest == ".lck") continue;
        if (own_file || own_symbol) doomed.push_back(it->path());
    }
    for (const auto& p : doomed)
        fs::remove(p, ec);
}

open_schematics::open_schematics(fs::path home)
    : home_(std::move(home)), locks_(temp_folder(home_)) {
    open_entry first;
    first.number = 1;
    // The first schematic takes copy 1 unless another running program holds it; a copy 1
    // left by an ended program is taken too, and the recovery brings it back into entry 1.
    const int copy = locks_.claim_free(1, true);
    first.copy = copy > 0 ? copy : 1;
    entries_.push_back(std::move(first));
}

open_schematics::~open_schematics() = default;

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

fs::path open_schematics::copy_path(const open_entry& e) const {
    return working_copy_path(home_, e.copy);
}

int open_schematics::new_copy(int number) {
    if (const int c = locks_.claim_free(number, false); c > 0) return c;
    // No lock can be made here (a read-only Temp folder): the copies could not be written
    // anyway; keep the numbers apart all the same.
    int c = number;
    while (std::any_of(entries_.begin(), entries_.end(),
                       [c](const open_entry& e) { return e.copy == c; }))
        ++c;
    return c;
}

bool open_schematics::write_copy(const open_entry& e, const schematic& live,
                                 const family_image& image) {
    try {
        const fs::path p = copy_path(e);
        if (traces_) {
            // The traces are worth less than the schematic: a failure here is ignored.
            try {
                write_chronogram_file(chronogram_file_path(p), *traces_);
            } catch (const file_error&) {
            }
        }
        if (symbols_) save_custom_symbols(p, live, *symbols_);
        write_family(p, family_kind::sch, image);
        return true;
    } catch (const file_error&) {
        return false;
    }
}

bool open_schematics::save_working_copy(const schematic& live) {
    return write_copy(active(), live, capture_state(live).image);
}

bool open_schematics::record_change(const schematic& live) {
    schematic_state state = capture_state(live);
    write_copy(active(), live, state.image);
    edit_history& h = active().history;
    if (h.empty()) {
        h.reset(std::move(state), false);
        return false;
    }
    return h.record(std::move(state));
}

bool open_schematics::undo(schematic& live) {
    const schematic_state* state = active().history.undo();
    if (!state) return false;
    live = restore_state(*state);
    write_copy(active(), live, state->image);
    return true;
}

bool open_schematics::redo(schematic& live) {
    const schematic_state* state = active().history.redo();
    if (!state) return false;
    live = restore_state(*state);
    write_copy(active(), live, state->image);
    return true;
}

void open_schematics::mark_saved(const schematic& live) {
    record_change(live);
    active().history.mark_saved();
}

void open_schematics::load_working_copy(open_entry& e, schematic& live, read_report& report) {
    const fs::path p = copy_path(e);
    try {
        live = read_schematic(p, report);
        if (symbols_) restore_custom_symbols(p, live, *symbols_);
        if (traces_) read_chronogram_file(chronogram_file_path(p), *traces_, report);
    } catch (const file_error& err) {
        report.errors.push_back({p, err.code()});
        live.clear();
    }
    // A recovered copy starts its history here; it was never saved.
    if (e.history.empty()) e.history.reset(capture_state(live), false);
    has_content = true;
}

int open_schematics::new_schematic(schematic& live) {
    if (!save_working_copy(live)) return 0;
    open_entry e;
    e.number = next_number();
    e.copy = new_copy(e.number);
    entries_.push_back(std::move(e));
    active_ = entries_.back().number;
    live.clear();
    active().history.reset(capture_state(live), true);
    has_content = false;
    return active_;
}

int open_schematics::entry_for_opened_file(const fs::path& file, int mode, schematic& live) {
    if (has_content || entries_.size() > 1) {
        if (!save_working_copy(live)) return 0;
        open_entry e;
        e.number = next_number();
        e.copy = new_copy(e.number);
        e.file = file;
        e.mode = mode;
        entries_.push_back(std::move(e));
        active_ = entries_.back().number;
    } else {
        entries_.front().file = file;
        entries_.front().mode = mode;
        active_ = entries_.front().number;
    }
    return active_;
}

void open_schematics::opened(const schematic& live) {
    active().history.reset(capture_state(live), true);
}

int open_schematics::entry_of_file(const fs::path& file) const {
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(fs::absolute(file, ec), ec);
    for (const auto& e : entries_) {
        if (e.file.empty()) continue;
        std::error_code ec2;
        if (fs::equivalent(e.file, file, ec2) && !ec2) return e.number;
        std::error_code ec3;
        if (fs::weakly_canonical(fs::absolute(e.file, ec3), ec3) == wanted) return e.number;
    }
    return 0;
}

bool open_schematics::switch_to(int k, schematic& live, read_report& report) {
    open_entry* target = find(k);
    if (k == active_ || !target) return false;
    if (!save_working_copy(live)) return false;
    active_ = k;
    load_working_copy(*target, live, report);
    return true;
}

bool open_schematics::close_active(schematic& live, read_report& report) {
    if (entries_.size() <= 1) return false;
    has_content = false;
    live.clear();
    const int copy = active().copy;
    delete_working_copy(home_, copy);
    locks_.release(copy);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const open_entry& e) { return e.number == active_; }),
                   entries_.end());
    active_ = entries_.front().number;
    load_working_copy(entries_.front(), live, report);
    return true;
}

void open_schematics::close_all() {
    for (const auto& e : entries_) {
        delete_working_copy(home_, e.copy);
        locks_.release(e.copy);
    }
}

std::vector<int> open_schematics::recover(schematic& live, read_report& report) {
    // The copies of programs that ended: nobody holds their locks. This program takes them.
    std::vector<int> found;
    for (int w : list_working_copies(home_))
        if (locks_.owns(w) || locks_.claim(w) || !locks_.held_elsewhere(w)) found.push_back(w);
    if (found.empty()) return found;
    open_entry& first = entries_.front();
    if (std::find(found.begin(), found.end(), first.copy) == found.end()) {
        // The untouched schematic of this run is parked as the first one.
        active_ = first.number;
        save_working_copy(live);
        found.push_back(first.copy);
        std::sort(found.begin(), found.end());
    } else {
        // Entry 1 is the copy it adopted: its history starts when it is loaded.
        first.history = edit_history{};
    }
    const int first_copy = first.copy;
    for (int w : found) {
        if (w == first_copy) continue;
        open_entry e;
        e.number = find(w) ? next_number() : w;
        e.copy = w;
        entries_.push_back(std::move(e));
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const open_entry& a, const open_entry& b) { return a.number < b.number; });
    // The last copy found becomes the active schematic.
    for (auto& e : entries_)
        if (e.copy == found.back()) {
            active_ = e.number;
            load_working_copy(e, live, report);
            break;
        }
    return found;
}

} // namespace pelor
