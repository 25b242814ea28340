// Consistency of the library shipped in the assembled home: every simulator behaviour is
// present, drawings meet their connection points, labels, sections and help texts are there,
// the black-box models find their symbols, and the dump compiles back to the same files.

#include "common/codepage.h"
#include "common/message_table.h"
#include "common/record_file.h"
#include "common/user_prompt.h"
#include "document/macro_table.h"
#include "document/schematic.h"
#include "editor/equipotentials.h"
#include "simulator/simulation.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace pelor {
namespace {

namespace fs = std::filesystem;

const fs::path home = PELOR_TEST_HOME;

struct ShippedLibrary : ::testing::Test {
    static void SetUpTestSuite() {
        lib_ = new trazel_library(load_trazel_library(home, home / "Initiation"));
    }
    static void TearDownTestSuite() {
        delete lib_;
        lib_ = nullptr;
    }
    // Library entries before the end record.
    static std::vector<int> symbols() {
        std::vector<int> out;
        for (int k = 0; k < lib_->library_count; ++k) {
            const auto& d = lib_->table[k];
            if (is_end_record(d)) break;
            if (!trim(d.description).empty()) out.push_back(k);
        }
        return out;
    }
    static const symbol_definition& at(int k) { return lib_->table[k]; }
    static trazel_library* lib_;
};
trazel_library* ShippedLibrary::lib_ = nullptr;

std::vector<int> positions(const symbol_definition& d) {
    std::vector<int> out;
    for (int i = 0; i < 17 && d.connection_list[i] != 0; ++i)
        out.push_back(d.connection_list[i]);
    return out;
}

bool set_is_empty(const drawing_set& s) {
    return s == drawing_set{};
}

TEST_F(ShippedLibrary, LibraryLoadsWithItsEndRecordAndEmptyCustomLibrary) {
    ASSERT_GT(lib_->library_count, 80);
    EXPECT_TRUE(is_end_record(at(lib_->library_count - 1)));
    EXPECT_TRUE(lib_->custom_ok);
    EXPECT_EQ(lib_->custom_count, 1);
    EXPECT_TRUE(is_end_record(at(200)));
    EXPECT_EQ(at(200).library_section(), custom_library_section);
    EXPECT_EQ(fs::file_size(home / "perso" / "bibliop.sym"), symbol_record_length);
}

TEST_F(ShippedLibrary, EveryBehaviourOfTheSimulatorHasASymbol) {
    std::set<int> modes, passive_kinds, sensors;
    std::set<std::pair<int, int>> coils; // (rated voltage, current kind) of mode 1
    bool transformer_230 = false, transformer_400 = false;
    for (int k : symbols()) {
        const auto& d = at(k);
        modes.insert(d.behaviour_mode);
        if (d.behaviour_mode == 0) passive_kinds.insert(d.sub_kind);
        if (d.sensor_kind()) sensors.insert(d.sensor_kind());
        if (d.behaviour_mode == 1)
            coils.insert({d.rated_voltage(), d.rated_voltage() == 24 ? d.current_kind() : 0});
        if (d.behaviour_mode == 3) {
            const auto p = positions(d);
            transformer_230 |= std::count(p.begin(), p.end(), 8) > 0;
            transformer_400 |= std::count(p.begin(), p.end(), 13) > 0;
        }
    }
    for (int m : {0,  1,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                  15, 16, 17, 18, 19, 20, 23, 25, 26, 27, 51, 52})
        EXPECT_TRUE(modes.count(m)) << "behaviour_mode " << m;
    for (int s : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23})
        EXPECT_TRUE(passive_kinds.count(s)) << "sub_kind " << s;
    for (int s = 1; s <= 5; ++s)
        EXPECT_TRUE(sensors.count(s)) << "sensor_kind " << s;
    for (auto c : {std::pair{24, 0}, std::pair{24, 1}, std::pair{24, 2}, std::pair{230, 0},
                   std::pair{400, 0}})
        EXPECT_TRUE(coils.count(c)) << "coil " << c.first << " V, current kind " << c.second;
    EXPECT_TRUE(transformer_230);
    EXPECT_TRUE(transformer_400);
}

TEST_F(ShippedLibrary, DrawingsMeetTheirConnectionPointsInsideTheCell) {
    for (int k : symbols()) {
        const auto& d = at(k);
        const auto pos = positions(d);
        EXPECT_LE(pos.size(), 8u) << k;
        for (int s = 0; s < 3; ++s) {
            const drawing_set& set = d.sets[s];
            if (s > 0 && set_is_empty(set)) continue;
            for (const auto& l : set.lines)
                for (int i = 0; i < 4; ++i)
                    EXPECT_LE(std::fabs(l[i]), 5.0f) << k << " set " << s;
            for (const auto& r : set.rectangles)
                for (int i = 0; i < 4; ++i)
                    EXPECT_LE(std::fabs(r[i]), 5.0f) << k;
            for (const auto& a : set.arcs)
                if (a[2] != 0) {
                    EXPECT_LE(std::fabs(a[0]) + a[2], 5.0f) << k;
                    EXPECT_LE(std::fabs(a[1]) + a[2], 5.0f) << k;
                }
            for (int p : pos) {
                ASSERT_GE(p, 1) << k;
                ASSERT_LE(p, 16) << k;
                const symbol_point pt = connection_point(p);
                bool met = false;
                for (const auto& l : set.lines)
                    met |= (l[0] == pt.x && l[1] == pt.y) || (l[2] == pt.x && l[3] == pt.y);
                EXPECT_TRUE(met) << "symbol " << k << " set " << s << " position " << p;
            }
            // The first all-zero line ends the list: no drawn line may be all zero.
            for (const auto& l : set.lines) {
                if (l[0] == 0 && l[1] == 0 && l[2] == 0 && l[3] == 0) break;
                EXPECT_FALSE(l[0] == l[2] && l[1] == l[3]) << "empty line in " << k;
            }
        }
    }
}

TEST_F(ShippedLibrary, TerminalLabelsWhereTheDeviceHasThem) {
    for (int k : symbols()) {
        const auto& d = at(k);
        const int section = d.library_section();
        // Supplies are labelled with their outputs' names (L, N, L1...), drawn in their box.
        // Strips and terminal components (numbered in the cell), black boxes (labelled in their dialog) and plain two-ended links.
        // Signalling devices (prefix H) write X1 and X2 in their drawing: see
        // SignallingDevicesReadX1X2WithoutRank.
        const bool unlabelled =
            d.behaviour_mode == 51 || section == 18 || section == 19 ||
            section == 21 ||
            (d.behaviour_mode == 0 && d.sub_kind == 9 && positions(d).size() == 2) ||
            trim(d.name_prefixes[0]) == "H";
        for (int p : positions(d)) {
            const std::string label = trim(d.terminal_labels[p]);
            if (unlabelled)
                EXPECT_TRUE(label.empty()) << k << " position " << p;
            else
                EXPECT_FALSE(label.empty()) << trim(d.description) << " position " << p;
        }
        // Rank-numbered labels come in pairs: X3/X4 on a contact numbered 13-14, 23-24...
        const std::string l1 = trim(d.terminal_labels[1]);
        if (!l1.empty() && l1[0] == 'X') {
            EXPECT_EQ(trim(d.terminal_labels[2]).substr(0, 1), "X") << k;
        }
        // Timer contacts take their rank from the first digit of their first label.
        if (d.sub_kind >= 11 && d.sub_kind <= 14) {
            EXPECT_TRUE(l1 == "67" || l1 == "55") << k;
        }
    }
}

TEST_F(ShippedLibrary, NamesSectionsAndHelpTexts) {
    const library_menu_file& menu = lib_->menu;
    ASSERT_GE(menu.section_count, 1);
    ASSERT_LE(menu.section_count, 21);
    for (int s = 0; s < menu.section_count; ++s) {
        EXPECT_FALSE(trim(menu.captions[s]).empty()) << s;
        EXPECT_LE(utf8_length(trim(menu.captions[s])), 20u) << s;
    }
    for (int k : symbols()) {
        const auto& d = at(k);
        const std::string prefix = trim(d.name_prefixes[0]);
        EXPECT_FALSE(prefix.empty()) << k;
        bool listed = false;
        for (int s = 0; s < menu.section_count; ++s)
            listed |= menu.section_takes(s, d.library_section());
        if (menu.enable_flags[k] != 0)
            EXPECT_TRUE(listed) << trim(d.description);
        else
            // Only the cells of black boxes and programmable relays, placed with their block.
            EXPECT_TRUE(d.library_section() == 21 || d.library_section() == 50)
                << "hidden symbol outside the blocks: " << k;
        const symbol_help help = read_help(home, k);
        EXPECT_GT(help.description.size(), 20u) << k;
        EXPECT_GT(help.behaviour.size(), 20u) << k;
    }
    // Every course folder of the home carries the same menu.
    for (const auto& e : fs::directory_iterator(home)) {
        if (!fs::exists(e.path() / "descrip.men")) continue;
        EXPECT_EQ(read_menu(e.path()), menu) << e.path();
    }
}

TEST_F(ShippedLibrary, ProgrammableRelayAndBlackBoxes) {
    for (int k : {99, 165, 168, 169, 173, 174}) {
        EXPECT_EQ(trim(at(k).name_prefixes[0]), "Ze") << k;
        EXPECT_EQ(at(k).library_section(), 50) << k;
    }
    EXPECT_EQ(at(168).behaviour_mode, 27); // 24 V direct supply: outputs toggle when fed
    const macro_table macros = read_macro_table(home / "Macrocop.mac");
    ASSERT_GE(macros.loaded, 1);
    std::map<int, int> palette; // macro index -> symbol
    for (int k : symbols())
        if (at(k).macro_index() > 0) palette[at(k).macro_index()] = k;
    for (int m = 1; m <= macros.loaded; ++m) {
        const macro_model& model = macros.models[m];
        ASSERT_TRUE(palette.count(m)) << "no palette symbol for model " << m;
        // A black box (section 21) or a programmable relay (section 50), its cells of the
        // same section.
        const int section = at(palette[m]).library_section();
        EXPECT_TRUE(section == 21 || section == 50) << "model " << m;
        for (int r = 0; r < model.rows; ++r)
            for (int c = 0; c < model.columns; ++c) {
                const int sym = model.cells[r * 2 + c] - 1;
                ASSERT_GE(sym, 0) << "model " << m;
                ASSERT_LT(sym, lib_->library_count) << "model " << m;
                EXPECT_EQ(at(sym).library_section(), section)
                    << "model " << m << " cell symbol " << sym;
                EXPECT_EQ(at(sym).macro_index(), 0) << sym;
            }
    }
}

TEST_F(ShippedLibrary, CoilsCountTheirChangesSoThatTheyDriveTheirContacts) {
    // 230 V and 400 V coils add their sub_kind to the sweep's change count: with 0 they
    // would never pass their state to the components of the same name.
    for (int k : symbols()) {
        const auto& d = at(k);
        const int m = d.behaviour_mode;
        if (m == 1 || m == 8 || m == 9 || m == 10 || m == 11 || m == 13 || m == 15 || m == 16 ||
            m == 18 || m == 26 || m == 27) {
            EXPECT_GE(d.sub_kind, 1) << trim(d.description);
        }
    }
}

// Small real circuits made of shipped symbols, placed as a pupil places them.
class shipped_circuit {
  public:
    explicit shipped_circuit(const std::vector<symbol_definition>& table)
        : table_(table), sim_(s_, table_, messages_, prompt_) {}

    struct part {
        int instance, column, row, orientation;
    };
    // Vertical placement renumbers the positions by the quarter turn.
    static int turned(int p) {
        static const int map[17] = {0, 3, 4, 14, 13, 10, 12, 11, 9, 6, 7, 5, 8, 15, 16, 2, 1};
        return p >= 0 && p <= 16 ? map[p] : 0;
    }
    part place(int sym, int column, int row, const std::string& name, int orientation = 1) {
        cell& c = s_.at(0, column, row);
        c.symbol = sym;
        c.orientation = orientation;
        for (int k = 0; k < 8; ++k) {
            const int p = table_[sym].connection_list[k];
            c.cell_values[k + 1] = orientation == 1 ? turned(p) : p;
        }
        c.instance = next_++;
        c.functional_name = name;
        c.preset = table_[sym].default_preset;
        return {c.instance, column, row, orientation};
    }
    // A conductor between positions of the definitions (turned like their parts).
    void wire(const part& x, int a, const part& y, int b) {
        const int row = std::max(1, s_.conductor_count + 1); // an empty table counts -1
        conductor& k = s_.conductor_table.at(row);
        k.start_instance = static_cast<float>(x.instance);
        k.start_point = static_cast<float>(x.orientation ? turned(a) : a);
        k.end_instance = static_cast<float>(y.instance);
        k.end_point = static_cast<float>(y.orientation ? turned(b) : b);
        s_.conductor_count = row;
    }
    void start() {
        number_equipotentials(s_, table_);
        sim_.enter();
    }
    void press(const part& p) { sim_.operator_action_at(0, p.column, p.row, 1, 1); }
    void release(const part& p) { sim_.operator_action_at(0, p.column, p.row, 0, 1); }
    int state(const part& p) const { return sim_.state_of(p.instance); }

  private:
    schematic s_;
    const std::vector<symbol_definition>& table_;
    message_table messages_;
    scripted_prompt prompt_;
    simulator sim_;
    int next_ = 1;
};

TEST_F(ShippedLibrary, SelfHoldingContactorInTheVerticalLayout) {
    shipped_circuit c(lib_->table);
    const auto q = c.place(0, 0, 0, "AL");       // 230 V: L on 14, N on 7
    const auto stop = c.place(26, 1, 1, "S 1");  // NC push button
    const auto start = c.place(25, 1, 2, "S 2"); // NO push button
    const auto hold = c.place(40, 2, 2, "KM1");  // NO contact
    const auto km = c.place(54, 1, 3, "KM1");    // 230 V contactor coil
    const auto h = c.place(63, 3, 3, "H 1");     // lamp on a second NO contact
    const auto run = c.place(40, 3, 2, "KM1");
    c.wire(q, 14, stop, 1);
    c.wire(stop, 2, start, 1);
    c.wire(start, 2, km, 1);
    c.wire(stop, 2, hold, 1);
    c.wire(hold, 2, km, 1);
    c.wire(km, 2, q, 7);
    c.wire(q, 14, run, 1);
    c.wire(run, 2, h, 1);
    c.wire(h, 2, q, 7);
    c.start();
    EXPECT_EQ(c.state(km), 0);
    c.press(start);
    c.release(start);
    EXPECT_EQ(c.state(km), 1) << "held by its own contact";
    EXPECT_EQ(c.state(hold), 1);
    EXPECT_EQ(c.state(h), 1);
    c.press(stop);
    c.release(stop);
    EXPECT_EQ(c.state(km), 0);
    EXPECT_EQ(c.state(h), 0);
}

TEST_F(ShippedLibrary, MotorsRunFromTheThreePhaseSupplyInTheVerticalLayout) {
    // The supply's bottom outputs L1, L2, L3 line up with U, V, W at the top of the motor.
    const struct {
        int motor;
        std::vector<std::pair<int, int>> wires; // supply position -> motor position
        int expected;
    } cases[] = {
        {70, {{14, 13}, {2, 1}, {6, 5}}, 1},
        {70, {{14, 1}, {2, 13}, {6, 5}}, 2},
        {71, {{14, 13}, {2, 1}, {6, 5}}, 3},
        {72, {{14, 14}, {2, 2}, {6, 6}}, 1},
    };
    for (const auto& k : cases) {
        shipped_circuit c(lib_->table);
        const auto q = c.place(2, 0, 0, "AL");
        const auto m = c.place(k.motor, 0, 2, "M 1");
        for (auto [from, to] : k.wires)
            c.wire(q, from, m, to);
        c.start();
        EXPECT_EQ(c.state(m), k.expected) << "motor " << k.motor;
    }
}

TEST_F(ShippedLibrary, TwentyFourVoltCoilBehindTheTransformer) {
    shipped_circuit c(lib_->table);
    const auto q = c.place(0, 0, 0, "AL");
    const auto t = c.place(6, 0, 2, "T 1");
    const auto s = c.place(28, 2, 2, "S 1"); // latching switch
    const auto ka = c.place(50, 2, 4, "KA1");
    c.wire(q, 14, t, 1);
    c.wire(q, 7, t, 8);
    c.wire(t, 2, s, 1);
    c.wire(s, 2, ka, 1);
    c.wire(ka, 2, t, 7);
    c.start();
    EXPECT_EQ(c.state(ka), 0);
    c.press(s);
    EXPECT_EQ(c.state(ka), 1);
}

// Runs the library tool built beside the home.
int run_tool(const std::string& args) {
    const fs::path tool = home.parent_path() / "bin" / "pelor-library";
    return std::system(("\"" + tool.string() + "\" " + args).c_str());
}

TEST(ShippedLibraryDump, CompilesBackToTheSameFiles) {
    test::temp_dir dir;
    const auto q = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    ASSERT_EQ(run_tool("dump " + q(home / "biblio.sym") + " --aide " + q(home / "biblio1.aid") +
                       " --menu " + q(home / "Initiation" / "bibli.su") + " -o " +
                       q(dir / "lib.txt")),
              0);
    ASSERT_EQ(run_tool("build " + q(dir / "lib.txt") + " " + q(dir / "b.sym") + " " +
                       q(dir / "b.aid") + " " + q(dir / "b.su")),
              0);
    EXPECT_EQ(test::read_bytes(dir / "b.sym"), test::read_bytes(home / "biblio.sym"));
    EXPECT_EQ(test::read_bytes(dir / "b.aid"), test::read_bytes(home / "biblio1.aid"));
    EXPECT_EQ(test::read_bytes(dir / "b.su"), test::read_bytes(home / "Initiation" / "bibli.su"));

    // Any library, even one that a program would reject, dumps and compiles back unchanged.
    bytes odd(2 * symbol_record_length);
    for (std::size_t i = 0; i < odd.size(); ++i)
        odd[i] = static_cast<std::uint8_t>(i * 131 + 7);
    test::write_bytes(dir / "odd.sym", std::string(odd.begin(), odd.end()));
    ASSERT_EQ(run_tool("dump " + q(dir / "odd.sym") + " -o " + q(dir / "odd.txt")), 0);
    // The compiler adds an end record after a library that has none.
    ASSERT_EQ(run_tool("build " + q(dir / "odd.txt") + " " + q(dir / "odd2.sym")), 0);
    const std::string back = test::read_bytes(dir / "odd2.sym");
    ASSERT_EQ(back.size(), 3 * symbol_record_length);
    EXPECT_EQ(back.substr(0, odd.size()), std::string(odd.begin(), odd.end()));
    EXPECT_TRUE(is_end_record(decode_symbol(bytes(back.begin() + odd.size(), back.end()))));

    ASSERT_EQ(run_tool("dump " + q(home / "perso" / "bibliop.sym") + " -o " + q(dir / "p.txt")), 0);
    ASSERT_EQ(run_tool("build " + q(dir / "p.txt") + " " + q(dir / "p.sym")), 0);
    EXPECT_EQ(test::read_bytes(dir / "p.sym"), test::read_bytes(home / "perso" / "bibliop.sym"));
}

} // namespace
} // namespace pelor

namespace pelor {
namespace {

TEST(LibrarySource, MistakesStopTheCompilerWithAMessage) {
    const std::string good = "[symbole 0]\ndescription: \"Voyant\"\nmode: 1\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"description too long", "[symbole 0]\ndescription: " + std::string(31, 'x') + "\n"},
        {"unknown key", good + "couleur: 3\n"},
        {"bad number", good + "sous_type: un\n"},
        {"entry twice", good + good},
        {"entry out of range", "[symbole 201]\ndescription: \"x\"\n"},
        {"prefix too long", good + "prefixes: \"KMA\"\n"},
        {"position out of range", good + "bornes: 17=\"A1\"\n"},
        {"27 lines", good + "repos:\n" +
                         [] {
                             std::string l;
                             for (int i = 0; i < 27; ++i)
                                 l += "  ligne 0 0 1 1\n";
                             return l;
                         }()},
        {"character outside the code page", good + "aide: \u2192\n"},
        {"copy of an unknown entry", "[symbole 3]\ncopie: 2\n"},
    };
    test::temp_dir dir;
    const auto q = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    test::write_bytes(dir / "ok.txt", good);
    EXPECT_EQ(run_tool("build " + q(dir / "ok.txt") + " " + q(dir / "ok.sym")), 0);
    EXPECT_EQ(fs::file_size(dir / "ok.sym"), 2 * symbol_record_length);
    for (const auto& c : cases) {
        test::write_bytes(dir / "bad.txt", c.text);
        EXPECT_NE(run_tool("build " + q(dir / "bad.txt") + " " + q(dir / "bad.sym") + " 2>" +
                           q(dir / "err.txt")),
                  0)
            << c.name;
        EXPECT_NE(test::read_bytes(dir / "err.txt").find("bad.txt:"), std::string::npos) << c.name;
        EXPECT_FALSE(fs::exists(dir / "bad.sym")) << c.name;
    }
}

} // namespace
} // namespace pelor
