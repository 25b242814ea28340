/*
 * Stores the exercises of a course folder in three kinds of file: a header file of fixed records
 * (number, statement, title), a main file with one document record per exercise, and per-exercise
 * files named by a letter and a two-digit number. The exercise list is the run of header records
 * from record 1 up to the first one numbered 0. Opening decodes the main record and side files
 * through decode_family. Saving, deleting and writing a scenario or solution each gather their
 * file changes into one list and pass it to a single replace_files call.
 */
#include "document/exercise_collection.h"

#include "common/codepage.h"
#include "common/file_error.h"
#include "common/file_lookup.h"
#include "common/file_set.h"
#include "common/json.h"
#include "document/schematic_json.h"

#include <algorithm>
#include <array>

namespace pelor {

namespace fs = std::filesystem;

namespace {

// Letters of the side files, in the order of side_file; the scenario's letter is 's', the
// teacher's solution's 'k' (corrigé).
constexpr std::array<char, side_file_count> side_letters = {'e', 'c', 't', 'R', 'l', 'N'};
constexpr char scenario_letter = 's';
constexpr char solution_letter = 'k';

// side_name(3, 'e') gives "exercice.e03"; side_name(12, 'k') gives "exercice.k12".
std::string side_name(int n, char letter) {
    return std::string("exercice.") + letter + exercise_number_suffix(n);
}

// Every file of one exercise: the six side files, the scenario, then the solution.
constexpr int scenario_file = side_file_count;
constexpr int solution_file = side_file_count + 1;
constexpr int exercise_file_count = side_file_count + 2;

// k of 0..5 picks a side letter and 6 the scenario's; every other k gives the solution's letter.
char file_letter(int k) {
    if (k < side_file_count) return side_letters[static_cast<std::size_t>(k)];
    return k == scenario_file ? scenario_letter : solution_letter;
}

// The file k of exercise n as it exists (any letter case), and as the program writes it.
fs::path existing_file(const fs::path& course, int n, int k) {
    return resolve_nocase(course, side_name(n, file_letter(k)));
}
fs::path canonical_file(const fs::path& course, int n, int k) {
    return course / side_name(n, file_letter(k));
}

// Gives none only when the file is absent; a failure inside read_whole_file reaches the caller.
std::optional<bytes> read_if_present(const fs::path& p) {
    std::error_code ec;
    if (!fs::exists(p, ec)) return std::nullopt;
    return read_whole_file(p);
}

// Puts `data` (or nothing) in the place of file k of exercise n; a file there in another
// letter case goes.
void place_file(std::vector<file_change>& changes, const fs::path& course, int n, int k,
                std::optional<bytes> data) {
    // With exercice.E03 on disk and exercice.e03 wanted, the old spelling is removed before the
    // new one is written, so a case-sensitive file system does not keep both. Data of none removes
    // the file.
    const fs::path existing = existing_file(course, n, k);
    const fs::path wanted = canonical_file(course, n, k);
    if (existing != wanted) changes.push_back({existing, std::nullopt});
    changes.push_back({wanted, std::move(data)});
}

void check_number(int n) {
    // Exercise numbers run from 1 to last_exercise_number.
    if (n < 1 || n > last_exercise_number)
        throw exercise_error("Numéro d'exercice impossible : " + std::to_string(n) + ".");
}

[[noreturn]] void no_such_exercise(int n, std::size_t count) {
    // The message differs for a course with no exercises at all.
    throw exercise_error(count == 0
                             ? "Ce cours ne contient aucun exercice (exercice n° " +
                                   std::to_string(n) + " demandé)."
                             : "Ce cours ne contient pas d'exercice n° " + std::to_string(n) +
                                   " : ses exercices vont de 1 à " + std::to_string(count) + ".");
}

} // namespace

std::string exercise_number_suffix(int n) {
    // Pads 0..9 to two digits: 7 gives "07", while 12 and 123 stay as they are. Negative numbers
    // get no padding.
    return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}

fs::path exercise_side_path(const fs::path& course, int n, side_file which) {
    return existing_file(course, n, which);
}

fs::path exercise_scenario_path(const fs::path& course, int n) {
    return existing_file(course, n, scenario_file);
}

fs::path exercise_solution_path(const fs::path& course, int n) {
    return existing_file(course, n, solution_file);
}

fs::path exercise_main_path(const fs::path& course) {
    return resolve_nocase(course, "exercice.ex");
}

fs::path exercise_header_path(const fs::path& course) {
    return resolve_nocase(course, "exercice.tx");
}

bytes encode_exercise_header(const exercise_header& h) {
    record_writer w(exercise_header_length);
    w.i16(static_cast<std::int16_t>(h.number));
    w.text(h.statement, 1024);
    w.text(h.title, 50);
    return w.record();
}

// Unlike descrip.men, zeros are removed rather than turned into blanks. The text is trimmed again
// because removing them can uncover blanks.
exercise_header decode_exercise_header(std::span<const std::uint8_t> record) {
    record_reader r(record);
    exercise_header h;
    h.number = r.i16();
    h.statement = trim(r.text(1024));
    h.title = trim(r.text(50));
    // Characters of code 0 (a record read past the end, a damaged file) are not text.
    for (std::string* t : {&h.statement, &h.title}) {
        t->erase(std::remove(t->begin(), t->end(), '\0'), t->end());
        *t = trim(*t);
    }
    return h;
}

exercise_header read_exercise_header(const fs::path& course, int n) {
    // A missing header file reads as an empty one instead of failing.
    const record_file f =
        record_file::load_or_empty(exercise_header_path(course), exercise_header_length);
    return decode_exercise_header(f.read(n));
}

std::vector<exercise_header> list_exercises(const fs::path& course) {
    return list_exercises(
        record_file::load_or_empty(exercise_header_path(course), exercise_header_length));
}

// Stops at the first header numbered 0 or after last_exercise_number records. A zero header in
// record 4 therefore leaves three exercises even if later records hold data. An exercise's number
// is its place in this list.
std::vector<exercise_header> list_exercises(const record_file& f) {
    std::vector<exercise_header> out;
    const std::int64_t last = std::min<std::int64_t>(f.record_count(), last_exercise_number);
    for (std::int64_t k = 1; k <= last; ++k) {
        exercise_header h = decode_exercise_header(f.read(k));
        if (h.number == 0) break;
        out.push_back(std::move(h));
    }
    return out;
}

// n is 1-based and must lie within the list, or exercise_error is thrown.
exercise_header exercise_in_list(const std::vector<exercise_header>& headers, int n) {
    check_number(n);
    if (static_cast<std::size_t>(n) > headers.size()) no_such_exercise(n, headers.size());
    return headers[static_cast<std::size_t>(n - 1)];
}

bytes exercise_record(const bytes& all, int n) {
    bytes record;
    if (n < 1) return record;
    // Record n starts (n - 1) record lengths into the whole file. A record past the end gives an
    // empty result, and one running past the end is cut short.
    const std::size_t from = static_cast<std::size_t>(n - 1) * document_record_length;
    if (from < all.size())
        record.assign(all.begin() + static_cast<std::ptrdiff_t>(from),
                      all.begin() + static_cast<std::ptrdiff_t>(
                                        std::min(all.size(), from + document_record_length)));
    return record;
}

schematic decode_exercise(const exercise_header& h, const family_image& image,
                          read_report& report) {
    schematic s = decode_family(image, report);
    // The header's title and statement replace whatever the decoded family holds.
    s.title.title = h.title;
    s.title.comments = h.statement;
    return s;
}

schematic open_exercise(const fs::path& course, int n, read_report& report) {
    // The number is checked against the list first, so an unknown exercise throws before any file
    // is read.
    const exercise_header h = exercise_in_list(list_exercises(course), n);
    family_image img;
    // The main file must be readable, while each side file may be absent. A side that fails to
    // read is reported and left as none, and decoding goes on.
    img.main = exercise_record(read_whole_file(exercise_main_path(course)), n);
    for (int k = 0; k < side_file_count; ++k) {
        const fs::path p = existing_file(course, n, k);
        try {
            img.sides[static_cast<std::size_t>(k)] = read_if_present(p);
        } catch (const file_error& e) {
            report.errors.push_back({p, e.code()});
        }
    }
    return decode_exercise(h, img, report);
}

void save_exercise(const fs::path& course, int n, schematic& s,
                   const std::optional<std::string>& scenario) {
    check_number(n);
    const auto headers = list_exercises(course);
    // In a course of 4 exercises, 5 adds one, 1..4 replace one, and 6 throws.
    const auto first_free = static_cast<int>(headers.size()) + 1;
    if (n > first_free)
        throw exercise_error("Impossible d'enregistrer l'exercice n° " + std::to_string(n) +
                             " : le prochain numéro libre de ce cours est " +
                             std::to_string(first_free) + ".");
    // The lock is checked only when an existing exercise is replaced.
    if (n < first_free && headers[static_cast<std::size_t>(n - 1)].number == locked_exercise_number)
        throw exercise_error("L'exercice n° " + std::to_string(n) +
                             " est verrouillé : il ne peut pas être modifié.");

    const family_image img = encode_family(s);
    record_file main =
        record_file::load_or_empty(exercise_main_path(course), document_record_length);
    main.write(n, img.main);
    record_file tx =
        record_file::load_or_empty(exercise_header_path(course), exercise_header_length);
    exercise_header h{n, trim(s.title.comments), trim(s.title.title)};
    tx.write(n, encode_exercise_header(h));
    // A new exercise takes the end of the list: the list now ends after it.
    if (n == first_free && tx.record_count() > n &&
        decode_exercise_header(tx.read(n + 1)).number != 0)
        tx.write(n + 1, encode_exercise_header({}));

    std::vector<file_change> changes;
    changes.push_back({exercise_main_path(course), main.contents()});
    changes.push_back({exercise_header_path(course), tx.contents()});
    // Every side is placed, so a side the new image lacks removes the file left from before.
    for (int k = 0; k < side_file_count; ++k)
        place_file(changes, course, n, k, img.sides[static_cast<std::size_t>(k)]);
    // Without a scenario the existing one stays. The solution is never touched here.
    if (scenario)
        place_file(changes, course, n, scenario_file, bytes(scenario->begin(), scenario->end()));
    replace_files(changes);
}

std::optional<schematic> open_solution(const fs::path& course, int n) {
    (void)exercise_in_list(list_exercises(course), n);
    const std::optional<bytes> text = read_if_present(exercise_solution_path(course, n));
    // Having no solution file is not an error.
    if (!text) return std::nullopt;
    try {
        return read_schematic_json(
            std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    } catch (const json_error& e) {
        // JSON errors become exercise_error naming the exercise.
        throw exercise_error("Le corrigé de l'exercice n° " + std::to_string(n) +
                             " est illisible : " + e.what());
    }
}

namespace {

// Writes one text file of exercise n (its scenario or solution), the exercise left as it is.
void save_exercise_text(const fs::path& course, int n, int k, const std::string& text) {
    check_number(n);
    const auto headers = list_exercises(course);
    (void)exercise_in_list(headers, n);
    // A locked exercise also refuses a new scenario or solution.
    if (headers[static_cast<std::size_t>(n - 1)].number == locked_exercise_number)
        throw exercise_error("L'exercice n° " + std::to_string(n) +
                             " est verrouillé : il ne peut pas être modifié.");
    std::vector<file_change> changes;
    place_file(changes, course, n, k, bytes(text.begin(), text.end()));
    replace_files(changes);
}

} // namespace

void save_solution(const fs::path& course, int n, const schematic& s) {
    // The solution is kept as the schematic's JSON text.
    save_exercise_text(course, n, solution_file, schematic_json(s));
}

// The scenario text is stored as it is given.
void save_scenario(const fs::path& course, int n, const std::string& scenario) {
    save_exercise_text(course, n, scenario_file, scenario);
}

void delete_exercise(const fs::path& course, int n) {
    check_number(n);
    const auto headers = list_exercises(course);
    const auto count = static_cast<int>(headers.size());
    // Deleting exercise 2 of 4 moves records and files 3 and 4 to numbers 2 and 3, then numbers
    // record 4's header 0 and removes its files.
    if (n > count) no_such_exercise(n, headers.size());

    const fs::path main_path = exercise_main_path(course);
    std::error_code ec;
    // Checked before load_or_empty, so deleting from a course with no main file does not create
    // one.
    const bool has_main = fs::exists(main_path, ec);
    record_file main = record_file::load_or_empty(main_path, document_record_length);
    record_file tx =
        record_file::load_or_empty(exercise_header_path(course), exercise_header_length);
    std::vector<file_change> changes;
    // Exercises n+1..count move down one number; their files with them.
    for (int i = n; i < count; ++i) {
        // Moving in ascending order reads i + 1 before writing i, so no record is overwritten
        // before it moves.
        main.write(i, main.read(i + 1));
        tx.write(i, tx.read(i + 1));
        for (int k = 0; k < exercise_file_count; ++k)
            place_file(changes, course, i, k, read_if_present(existing_file(course, i + 1, k)));
    }
    // The header after the last exercise, numbered 0, ends the list one place earlier.
    bytes end = tx.read(count + 1);
    // The header's number is its first two bytes, written first by encode_exercise_header;
    // clearing them turns the record into the list's end.
    end[0] = end[1] = 0;
    tx.write(count, end);
    for (int k = 0; k < exercise_file_count; ++k)
        place_file(changes, course, count, k, std::nullopt);

    // The change list ends up with the header file first, then the main file, then the
    // per-exercise file changes.
    if (has_main) changes.insert(changes.begin(), {main_path, main.contents()});
    changes.insert(changes.begin(), {exercise_header_path(course), tx.contents()});
    replace_files(changes);
}

} // namespace pelor
