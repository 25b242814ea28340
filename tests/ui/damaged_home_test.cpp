// trazel's window on a program home whose files are missing or damaged: it says what is
// wrong in one box and starts with what it could read.

#include "common/file_lookup.h"
#include "symbols/symbol_file.h"
#include "ui/shipped_home.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

// Truncates the file to `size` bytes, leaving a partial last record.
void cut_to(const fs::path& file, std::uintmax_t size) {
    fs::resize_file(file, size);
}

// Overwrites bytes of a file at `offset`.
void patch(const fs::path& file, std::size_t offset, const std::string& b) {
    // Opening with in as well as out keeps the existing contents; out alone would truncate the
    // file before the write.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// One damage to the home, the lines the single box must hold, and a check of what the window still
// loaded.
struct damage_case {
    const char* what;
    std::function<void(const fs::path& home)> damage;
    // The lines the box must hold: a message and its values (file names relative to home).
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    // What the window loaded anyway.
    std::function<void(const Commande&)> loaded;
};

TEST(DamagedHome, EachFileSaysWhatIsWrongAndTheWindowStarts) {
    const std::vector<damage_case> cases = {
        {"library missing",
         [](const fs::path& h) { fs::remove(h / "biblio.sym"); },
         {{740, {"biblio.sym"}}, {744, {}}},
         [](const Commande& w) {
             EXPECT_EQ(w.library().library_count, 0);
             for (const auto& page : w.pages())
                 EXPECT_TRUE(page.custom || page.symbols.empty());
         }},
        {"library cut in its third record",
         [](const fs::path& h) { cut_to(h / "biblio.sym", 2 * symbol_record_length + 100); },
         {{742, {"biblio.sym"}}},
         [](const Commande& w) { EXPECT_EQ(w.library().library_count, 3); }},
        {"library with impossible values in record 4",
         // The connection list of record 4 (offset 2514 in a record).
         [](const fs::path& h) {
             // Offset 3 records plus 2514 lies in record 4; the check expects table[3]'s first
             // connection to read 0 while more than 100 symbols still load.
             patch(h / "biblio.sym", 3 * symbol_record_length + 2514, "\x34\x12");
         },
         {{743, {"biblio.sym", "4"}}},
         [](const Commande& w) {
             EXPECT_GT(w.library().library_count, 100);
             EXPECT_EQ(w.library().table[3].connection_list[0], 0);
         }},
        {"menu missing",
         [](const fs::path& h) { fs::remove(h / "cours" / "bibli.su"); },
         {{740, {"cours/bibli.su"}}, {745, {}}},
         [](const Commande& w) {
             ASSERT_EQ(w.pages().size(), 1u);
             EXPECT_TRUE(w.pages()[0].custom);
         }},
        {"menu cut",
         [](const fs::path& h) { cut_to(h / "cours" / "bibli.su", 300); },
         {{742, {"cours/bibli.su"}}},
         [](const Commande& w) { EXPECT_FALSE(w.pages().empty()); }},
        {"models missing",
         [](const fs::path& h) { fs::remove(h / "Macrocop.mac"); },
         {{740, {"Macrocop.mac"}}, {747, {}}},
         [](const Commande& w) { EXPECT_EQ(w.macros().loaded, 0); }},
        {"models unreadable",
         [](const fs::path& h) {
             // A folder where the file should be: only message 747 is expected, without message
             // 740.
             fs::remove(h / "Macrocop.mac");
             fs::create_directory(h / "Macrocop.mac");
         },
         {{747, {}}},
         [](const Commande& w) { EXPECT_EQ(w.macros().loaded, 0); }},
        {"model 2 three columns wide",
         [](const fs::path& h) { patch(h / "Macrocop.mac", macro_record_length, "\x03\x00"); },
         {{746, {"Macrocop.mac", "2"}}},
         [](const Commande& w) {
             EXPECT_EQ(w.macros().models[2].columns, 0);
             EXPECT_EQ(w.macros().models[1].columns, 2);
         }},
        {"models cut before their end mark",
         [](const fs::path& h) { cut_to(h / "Macrocop.mac", macro_record_length + 10); },
         {{742, {"Macrocop.mac"}}},
         [](const Commande& w) { EXPECT_EQ(w.macros().models[1].columns, 2); }},
        {"preferences damaged",
         [](const fs::path& h) {
             // The blanc line is used, the out-of-range zoom leaves 150, and the box reports
             // message 748.
             write_bytes(h / "pelor.ini", "blanc\r\nzoom\r\n9999\r\n\x7f\x01\r\n");
         },
         {{748, {"pelor.ini", "2"}}},
         [](const Commande& w) {
             EXPECT_TRUE(w.prefs().white_page); // what could be read is used
             EXPECT_EQ(w.prefs().zoom, 150);
         }},
    };
    for (const damage_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh home, so no damage carries over to the next case.
        shipped_home h;
        c.damage(h.dir.path());
        Commande w(h.ctx);
        w.show();
        QApplication::processEvents();
        ASSERT_EQ(h.prompt.log.size(), 1u);
        const auto& box = h.prompt.log[0];
        EXPECT_EQ(box.kind, "inform");
        EXPECT_EQ(box.title, "PELORANDIX 3.0");
        // rfind(..., 0) == 0 checks that the box text begins with message 749.
        EXPECT_EQ(box.text.rfind(h.messages.message(749), 0), 0u) << box.text;
        for (const auto& [number, values] : c.lines) {
            std::vector<std::string> filled;
            for (const std::string& v : values)
                filled.push_back(v.find(".") != std::string::npos ? (h.dir / v).string() : v);
            const std::string line = fill_message(h.messages.message(number), filled);
            // An empty message would fill to a line that find() always matches, so the message
            // itself must exist.
            EXPECT_FALSE(h.messages.message(number).empty()) << number;
            EXPECT_NE(box.text.find(line), std::string::npos) << box.text << "\n-- " << line;
        }
        c.loaded(w);
    }
}

TEST(DamagedHome, ASoundHomeSaysNothing) {
    shipped_home h;
    Commande w(h.ctx);
    EXPECT_TRUE(h.prompt.log.empty());
    EXPECT_GT(w.library().library_count, 100);
    EXPECT_GT(w.macros().loaded, 3);
}

} // namespace
} // namespace pelor::test
