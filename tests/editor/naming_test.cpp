// Functional names, ranks of auxiliary contacts, presets, terminal numbers and the model of
// the functional-name dialog.
#include "editor/naming.h"
#include "editor/nomfonc_model.h"
#include "editor/placing.h"
#include "editor/selection.h"
#include "editor/terminals.h"
#include "symbols/symbol_file.h"

#include <gtest/gtest.h>

using namespace pelor;

namespace {

enum : int {
    coil = 1,
    push_button = 2,
    contact = 3,
    supply = 4,
    timer = 5,
    thermostat = 6,
    pressure_switch = 7,
    selector = 8, // prefixes S, S: components that may share a name
    strip = 9,
    terminal_part = 10,
    detector = 11,      // prefix B alone: owns its name
    shared_switch = 12, // prefixes B, S (a thermostat of the library)
    push_pair = 13,     // prefixes S, S (a push button of the library)
    relay_cell = 170,
};

symbol_list make_symbols() {
    symbol_list t(401, blank_symbol());
    auto def = [&](int i, std::vector<std::string> prefixes) -> symbol_definition& {
        symbol_definition& d = t[i];
        for (std::size_t k = 0; k < prefixes.size(); ++k)
            d.name_prefixes[k] = prefixes[k];
        d.params[param_library_section] = 1;
        d.connection_list[0] = 1;
        d.connection_list[1] = 2;
        return d;
    };
    def(coil, {"KA"});
    def(push_button, {"S "});
    symbol_definition& c = def(contact, {"KA", "KM", "KT"});
    c.terminal_labels[1] = "X3";
    c.terminal_labels[2] = "X4";
    def(supply, {"L ", "N "}).behaviour_mode = 5;
    symbol_definition& tm = def(timer, {"KA", "KT"});
    tm.sub_kind = 11;
    tm.terminal_labels[1] = "67";
    def(thermostat, {"BT"}).params[param_sensor_kind] = 2;
    def(pressure_switch, {"BP"}).params[param_sensor_kind] = 4;
    def(selector, {"SA", "S "});
    symbol_definition& x = def(strip, {"X "});
    x.connection_list = {};
    x.connection_list[0] = 1; // terminals at boxes of positions 1 and 13 (texts 3 and 2)
    x.connection_list[1] = 13;
    def(terminal_part, {"De"});
    def(detector, {"B "});
    def(shared_switch, {"B ", "S "});
    symbol_definition& pb = def(push_pair, {"S ", "S "});
    pb.terminal_labels[1] = "X3";
    pb.terminal_labels[2] = "X4";
    def(programmable_relay_symbol, {"Ze"});
    for (int i : {168, static_cast<int>(relay_cell)})
        def(i, {"Ze"});
    return t;
}

struct NamingRules : testing::Test {
    symbol_list symbols = make_symbols();
    schematic s;
    armed_component armed;
    std::string proposal; // the name the dialog would propose for the last component placed

    cell_ref place(int symbol, int folio, int column, int row, bool* dialog = nullptr) {
        arm_symbol(s, symbols, symbol, 0, armed);
        const world_point p = cell_to_world({folio, column, row});
        const place_result r = place_armed(s, symbols, armed, p.x, p.y, folio);
        EXPECT_EQ(r.status, edit_status::done);
        if (dialog) *dialog = r.open_naming_dialog;
        proposal = r.proposed_name;
        return r.where;
    }
    // Places a component whose symbol opens the dialog and accepts the name proposed.
    cell_ref place_named(int symbol, int folio, int column, int row) {
        const cell_ref c = place(symbol, folio, column, row);
        apply_nomfonc(s, symbols, open_nomfonc(s, symbols, c, proposal));
        return c;
    }
    std::string name_at(const cell_ref& c) const {
        return s.at(c.folio, c.column, c.row).functional_name;
    }
    void erase(const cell_ref& c) {
        component_selection sel;
        sel.folio = c.folio;
        sel.cells = {c};
        delete_selection(s, symbols, sel);
    }
};

} // namespace

TEST_F(NamingRules, NumbersArePerPrefixAndFreedByDeletion) {
    const cell_ref a = place(coil, 0, 0, 0);
    const cell_ref b = place(coil, 0, 1, 0);
    const cell_ref c = place(coil, 0, 2, 0);
    const cell_ref s1 = place(push_button, 1, 0, 0);
    EXPECT_EQ(name_at(a), "KA1");
    EXPECT_EQ(name_at(b), "KA2");
    EXPECT_EQ(name_at(c), "KA3");
    EXPECT_EQ(name_at(s1), "S 1"); // a one-letter prefix keeps its blank
    erase(b);
    EXPECT_EQ(name_at(place(coil, 0, 5, 5)), "KA2");
    EXPECT_EQ(name_at(place(coil, 0, 6, 5)), "KA4");
    // Each name has its nomenclature line.
    EXPECT_GE(find_nomenclature_line(s, "KA3"), 0);
    EXPECT_EQ(s.functional_names[static_cast<std::size_t>(find_nomenclature_line(s, "S 1"))],
              "S 1  ");
    EXPECT_EQ(s.tag_names[0], "KA");
    EXPECT_EQ(s.tag_names[1], "S ");
}

TEST_F(NamingRules, ModesOfAssignment) {
    bool dialog = false;
    EXPECT_EQ(name_at(place(supply, 0, 0, 0, &dialog)), "L");
    EXPECT_FALSE(dialog);
    // Several prefixes: the dialog opens with the first free number of the first prefix;
    // nothing is stored before it is accepted.
    const cell_ref k = place(contact, 0, 1, 0, &dialog);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(proposal, "KA1");
    EXPECT_EQ(name_at(k), "");
    EXPECT_EQ(find_nomenclature_line(s, "KA1"), -1);
    const cell_ref where{0, 2, 0};
    s.at(0, 2, 0).symbol = coil;
    s.at(0, 2, 0).instance = 9;
    naming_request r =
        assign_functional_name(s, symbols, "KM7", contact, naming_mode::dialog, where);
    EXPECT_TRUE(r.open_dialog);
    EXPECT_EQ(r.name, "KM7");
    r = assign_functional_name(s, symbols, "KM7", contact, naming_mode::copy, where);
    EXPECT_FALSE(r.open_dialog);
    EXPECT_EQ(r.name, "KM1");
}

TEST(NomFontionnel, JoinsTheDistinctPrefixes) {
    symbol_definition d = blank_symbol();
    struct Case {
        std::vector<std::string> prefixes;
        std::string expected;
    };
    const Case cases[] = {
        {{"KA"}, "KA"},
        {{"KA", "KA", "KM"}, "KA, KM"},
        {{"S ", "  ", "SB"}, "S, SB"},
        {{"Q ", "QF", "Q ", "KM"}, "Q, QF, KM"},
    };
    for (const auto& c : cases) {
        for (auto& p : d.name_prefixes)
            p = "  ";
        for (std::size_t i = 0; i < c.prefixes.size(); ++i)
            d.name_prefixes[i] = c.prefixes[i];
        EXPECT_EQ(nom_fontionnel(d), c.expected);
    }
}

TEST_F(NamingRules, TenthAuxiliaryContactHasNoRankLeft) {
    place(coil, 0, 0, 0); // KA1
    for (int i = 1; i <= 9; ++i) {
        const cell_ref c = place(contact, 0, i, 1);
        nomfonc_model m = open_nomfonc(s, symbols, c, name_at(c));
        ASSERT_TRUE(m.rank_panel);
        EXPECT_EQ(m.name(), "KA1");
        EXPECT_EQ(m.rank, i);
        EXPECT_EQ(m.rank_message, 0);
        EXPECT_TRUE(validate_nomfonc(m).ok_enabled);
        apply_nomfonc(s, symbols, m);
        EXPECT_EQ(s.at(0, i, 1).rank, i);
    }
    const cell_ref tenth = place(contact, 0, 10, 1);
    nomfonc_model m = open_nomfonc(s, symbols, tenth, name_at(tenth));
    EXPECT_EQ(m.rank_message, 432);
    EXPECT_EQ(m.rank, 9);
    EXPECT_FALSE(validate_nomfonc(m).ok_enabled);
    // Another coil's name has its ranks free.
    set_name(m, s, symbols, 1, 1); // KM1
    EXPECT_EQ(m.name(), "KM1");
    EXPECT_EQ(m.rank, 1);
    EXPECT_TRUE(validate_nomfonc(m).ok_enabled);
    // A contact keeps its own rank when reopened; another's rank is refused.
    nomfonc_model again = open_nomfonc(s, symbols, {0, 4, 1}, "KA1");
    EXPECT_EQ(again.rank, 4);
    set_rank(again, 5);
    EXPECT_FALSE(validate_nomfonc(again).ok_enabled);
}

TEST_F(NamingRules, NameValidity) {
    place(coil, 0, 0, 0);                         // KA1
    const cell_ref second = place(coil, 0, 1, 0); // KA2
    nomfonc_model m = open_nomfonc(s, symbols, second, "KA2");
    EXPECT_TRUE(validate_nomfonc(m).ok_enabled); // its own name
    EXPECT_FALSE(m.prefix_list_enabled);
    set_name(m, s, symbols, 0, 1);
    EXPECT_TRUE(validate_nomfonc(m).name_taken); // KA1 belongs to another coil
    set_name(m, s, symbols, 0, 9);
    apply_nomfonc(s, symbols, m);
    EXPECT_EQ(name_at(second), "KA9");
    EXPECT_EQ(name_at(place(coil, 0, 2, 0)), "KA2");

    // Selectors (second prefix "S") may share a name another selector carries, not a name
    // owned by a component that does not share.
    const cell_ref sa1 = place(selector, 1, 0, 0);
    apply_nomfonc(s, symbols, open_nomfonc(s, symbols, sa1, "SA1"));
    const cell_ref sa2 = place(selector, 1, 1, 0);
    nomfonc_model shared = open_nomfonc(s, symbols, sa2, "SA1");
    EXPECT_TRUE(validate_nomfonc(shared).ok_enabled);
    s.at(1, 5, 5) = s.at(1, 0, 0);
    s.at(1, 5, 5).symbol = coil;
    s.at(1, 5, 5).functional_name = "SA3";
    s.at(1, 5, 5).instance = 77;
    shared = open_nomfonc(s, symbols, sa2, "SA3");
    EXPECT_TRUE(validate_nomfonc(shared).name_taken);
}

TEST_F(NamingRules, ProposalIsTheFirstFreeNumberAndSharingNeverTakesASoleName) {
    // The second push button is proposed S 2, so that Marche and Arrêt stay two devices;
    // taking S 1 on purpose (a second contact of one button) is still allowed.
    const cell_ref marche = place_named(push_pair, 0, 0, 0);
    EXPECT_EQ(name_at(marche), "S 1");
    const cell_ref arret = place(push_pair, 0, 1, 0);
    EXPECT_EQ(proposal, "S 2");
    nomfonc_model m = open_nomfonc(s, symbols, arret, proposal);
    EXPECT_EQ(m.rank_terminals()[0], "13"); // its own first rank, not 23
    EXPECT_TRUE(validate_nomfonc(m).ok_enabled);
    set_name(m, s, symbols, 0, 1);
    EXPECT_TRUE(validate_nomfonc(m).ok_enabled);
    EXPECT_EQ(m.rank_terminals()[0], "23");

    // A detector owns B 1 alone: a thermostat is proposed B 2 and refused B 1, also when it
    // is the first component of its kind (it does not count itself as a sharer).
    place(detector, 0, 3, 0);
    const cell_ref thermo = place(shared_switch, 0, 4, 0);
    EXPECT_EQ(proposal, "B 2");
    EXPECT_EQ(name_at(thermo), "");
    nomfonc_model t = open_nomfonc(s, symbols, thermo, "B 1");
    EXPECT_TRUE(validate_nomfonc(t).name_taken);
    set_name(t, s, symbols, 0, 2);
    EXPECT_TRUE(validate_nomfonc(t).ok_enabled);
    apply_nomfonc(s, symbols, t);
    // A second thermostat may share B 2 with the first.
    const cell_ref thermo2 = place(shared_switch, 0, 5, 0);
    EXPECT_EQ(proposal, "B 3");
    EXPECT_TRUE(validate_nomfonc(open_nomfonc(s, symbols, thermo2, "B 2")).ok_enabled);
}

TEST(SensorPresets, SensorEncodingBothWays) {
    struct Case {
        sensor_panel kind;
        sensor_settings v;
        int preset;
    };
    const Case cases[] = {
        {sensor_panel::temperature, {2, 10, 30}, -(2 * 10000 + 50 * 100 + 30)},
        {sensor_panel::temperature, {0, -20, -20}, 0},
        {sensor_panel::temperature, {1, -5, 60}, -(10000 + 80 * 100 + 15)},
        {sensor_panel::pressure, {0, 3, 45}, -4503},
        {sensor_panel::pressure, {0, 0, 99}, -9900},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode_sensor_preset(c.kind, c.v), c.preset);
        const sensor_settings back = decode_sensor_preset(c.kind, c.preset);
        EXPECT_EQ(back.zone, c.v.zone);
        EXPECT_EQ(back.set_point1, c.v.set_point1);
        EXPECT_EQ(back.set_point2, c.v.set_point2);
    }
}

TEST_F(NamingRules, DialogPanelsForSensorsAndTimers) {
    const cell_ref t = place(thermostat, 0, 0, 0);
    nomfonc_model m = open_nomfonc(s, symbols, t, name_at(t));
    ASSERT_EQ(m.sensor, sensor_panel::temperature);
    set_sensor(m, {2, 10, 30});
    apply_nomfonc(s, symbols, m);
    EXPECT_EQ(s.at(0, 0, 0).preset, -25030);
    // Set-point 2 may not go below set-point 1.
    set_sensor(m, {0, 40, 30});
    EXPECT_EQ(m.settings.set_point2, 40);

    const cell_ref p = place(pressure_switch, 0, 1, 0);
    m = open_nomfonc(s, symbols, p, name_at(p));
    EXPECT_EQ(m.sensor, sensor_panel::pressure);
    set_sensor(m, {0, 12, 150});
    EXPECT_EQ(m.settings.set_point2, 99);

    const cell_ref k = place(timer, 0, 2, 0);
    m = open_nomfonc(s, symbols, k, name_at(k));
    EXPECT_TRUE(m.delay_panel);
    EXPECT_EQ(m.delay, 1); // preset 0 becomes 1
    EXPECT_FALSE(m.rank_enabled);
    EXPECT_EQ(m.rank, 6); // first character of terminal label 1
    m.delay = 90;
    apply_nomfonc(s, symbols, m);
    EXPECT_EQ(s.at(0, 2, 0).preset, 90);
    EXPECT_EQ(s.at(0, 2, 0).rank, 6);
}

TEST(TerminalNumberPacking, FourDigitsArePacked) {
    const std::string packed = pack_terminal_number(1234);
    ASSERT_EQ(packed.size(), 3u);
    EXPECT_EQ(packed[0], 31);
    EXPECT_EQ(packed[1], 12);
    EXPECT_EQ(packed[2], 34);
    struct Case {
        std::string stored;
        int number;
        std::string shown;
    };
    const Case cases[] = {
        {packed, 1234, "1234"},
        {"12", 12, "12"},
        {"999", 999, "999"},
        {std::string(3, '\0'), 0, ""},
        {"", 0, ""},
        {std::string{31, 12}, 1232, "1232"}, // a trailing code 32 trimmed by a reader
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unpack_terminal_number(c.stored), c.number);
        EXPECT_EQ(terminal_number_text(c.stored), c.shown);
    }
    EXPECT_EQ(pack_terminal_number(0), "");
    EXPECT_EQ(pack_terminal_number(7), "7");
}

TEST_F(NamingRules, StripTerminalsAreNumberedAndChecked) {
    const cell_ref a = place(strip, 0, 0, 0); // X 1
    ASSERT_EQ(name_at(a), "X 1");
    s.black_box_grid[0][0][0].pin_label[2] = pack_terminal_number(1234);
    const cell_ref b = place(strip, 0, 1, 0);
    nomfonc_model m = open_nomfonc(s, symbols, b, "X 2");
    set_name(m, s, symbols, 0, 1); // onto strip X 1
    // Its two terminals without a number follow the strip's largest.
    EXPECT_EQ(m.strip_list, (std::vector<int>{1234, 1235, 1236}));
    EXPECT_EQ(unpack_terminal_number(m.terminals[1]), 1235);
    EXPECT_EQ(unpack_terminal_number(m.terminals[2]), 1236);
    EXPECT_EQ(select_strip_terminal(m, 2), 0);
    EXPECT_EQ(set_strip_number(m, 1234), 455);
    EXPECT_EQ(unpack_terminal_number(m.terminals[1]), 1235);
    EXPECT_EQ(set_strip_number(m, 5), 0);
    EXPECT_EQ(m.strip_list, (std::vector<int>{5, 1234, 1236}));
    apply_nomfonc(s, symbols, m);
    EXPECT_EQ(s.black_box_grid[0][1][0].pin_label[2], "5");
    EXPECT_EQ(strip_numbers(s, "X 1"), (std::vector<int>{5, 1234, 1236}));
    m.terminals[0] = "77"; // a number that is not on the strip
    m.terminal_present[0] = true;
    EXPECT_EQ(select_strip_terminal(m, 1), 454);
}

TEST_F(NamingRules, TerminalComponentBoxesAndCable) {
    const cell_ref d = place(terminal_part, 0, 0, 0);
    nomfonc_model m = open_nomfonc(s, symbols, d, name_at(d));
    EXPECT_TRUE(m.terminal_boxes);
    // Positions 1 and 2 are box 2: stored text 3 in the horizontal orientation.
    EXPECT_EQ(m.terminal_present, (std::array<bool, 4>{false, false, true, false}));
    set_terminal_box(m, 2, "A12345");
    m.outside = true;
    m.cable_name = "W1";
    set_nomenclature(m, "xy   Bornier de puissance"); // the name part cannot be typed over
    EXPECT_EQ(m.nomenclature, "De1  Bornier de puissance");
    apply_nomfonc(s, symbols, m);
    EXPECT_EQ(s.black_box_grid[0][0][0].pin_label[3], "A12");
    EXPECT_EQ(s.black_box_grid[0][0][0].outside, -1);
    EXPECT_EQ(s.black_box_grid[0][0][0].cable_name[0], "W1");
    ASSERT_EQ(s.cable_table.size(), 2u);
    EXPECT_EQ(s.cable_table[1].name, "W1");
    EXPECT_EQ(s.functional_names[static_cast<std::size_t>(find_nomenclature_line(s, "De1"))],
              "De1  Bornier de puissance");
    // The same cable is not added twice; reopening shows the description.
    apply_nomfonc(s, symbols, m);
    EXPECT_EQ(s.cable_table.size(), 2u);
    EXPECT_EQ(open_nomfonc(s, symbols, d, "De1").nomenclature, "De1  Bornier de puissance");
}

TEST_F(NamingRules, CopiedProgrammableRelayBlockGetsOneNewName) {
    // A horizontal block: 2 columns by 4 rows, top-left symbol 168, all named Ze1.
    for (int dc = 0; dc < 2; ++dc)
        for (int dr = 0; dr < 4; ++dr) {
            cell& c = s.at(0, 2 + dc, 1 + dr);
            c.symbol = dc == 0 && dr == 0 ? 168 : relay_cell;
            c.orientation = 0;
            c.instance = 1 + dc * 4 + dr;
            c.functional_name = "Ze1";
            c.rank = 1;
        }
    component_selection sel = select_rectangle(s, {21, 11}, {39, 49}, 0, {});
    ASSERT_EQ(sel.cells.size(), 8u);
    ASSERT_EQ(move_selection(s, symbols, sel, 5, 0, 0, true).status, move_status::done);
    for (int dc = 0; dc < 2; ++dc)
        for (int dr = 0; dr < 4; ++dr) {
            EXPECT_EQ(s.at(0, 7 + dc, 1 + dr).functional_name, "Ze2");
            EXPECT_EQ(s.at(0, 7 + dc, 1 + dr).rank, 2);
            EXPECT_EQ(s.at(0, 2 + dc, 1 + dr).functional_name, "Ze1");
        }
    // A third copy takes the next name.
    sel = select_rectangle(s, {21, 11}, {39, 49}, 0, {});
    ASSERT_EQ(move_selection(s, symbols, sel, 0, 0, 1, true).status, move_status::done);
    EXPECT_EQ(s.at(1, 3, 4).functional_name, "Ze3");
    EXPECT_EQ(verif_nomf_zelio(s, symbols), 0); // nothing left to rename

    naming_tables t = rebuild_naming_tables(s, symbols);
    const int owner = t.owner("Ze2");
    EXPECT_NE(owner, 0);
    effacer_nomf_zelio(t, "Ze2", owner);
    EXPECT_EQ(t.owner("Ze2"), 0);
}

TEST_F(NamingRules, DoubleClickRenaming) {
    const cell_ref k = place(coil, 0, 0, 0);
    const cell_ref l = place(supply, 0, 1, 0);
    s.at(0, 2, 0) = s.at(0, 0, 0);
    s.at(0, 2, 0).functional_name = "Ze4";
    s.at(0, 3, 0) = s.at(0, 0, 0);
    s.at(0, 3, 0).preset = 1003;
    EXPECT_EQ(double_click_action(s, symbols, k), rename_action::open_dialog);
    EXPECT_EQ(double_click_action(s, symbols, l), rename_action::open_dialog);
    EXPECT_EQ(double_click_action(s, symbols, {0, 2, 0}), rename_action::keep_name);
    EXPECT_EQ(double_click_action(s, symbols, {0, 3, 0}), rename_action::black_box_dialog);
    EXPECT_EQ(double_click_action(s, symbols, {0, 9, 9}), rename_action::none);
    // A supply's dialog shows only the cable part.
    EXPECT_FALSE(open_nomfonc(s, symbols, l, "L").name_panels);
}

TEST_F(NamingRules, RankPanelShowsTheTerminalNumbers) {
    place(coil, 0, 0, 0);
    const cell_ref c = place(contact, 0, 1, 0);
    nomfonc_model m = open_nomfonc(s, symbols, c, "KA1");
    EXPECT_EQ(m.rank_terminals(), (std::array<std::string, 2>{"13", "14"}));
    set_rank(m, 7);
    EXPECT_EQ(m.rank_terminals(), (std::array<std::string, 2>{"73", "74"}));
}

TEST_F(NamingRules, TerminalNumbersOnTheCanvas) {
    const cell_ref x = place(strip, 0, 2, 3); // X 1
    black_box& b = s.black_box_grid[0][2][3];
    b.pin_label[1] = pack_terminal_number(1234);
    b.pin_label[2] = std::string(3, '\0'); // shows nothing
    b.pin_label[3] = "0";                  // a strip terminal numbered 0 shows nothing
    b.pin_label[4] = "7";
    std::vector<terminal_label> labels = terminal_labels_of(s, x, 1.0);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "1234");
    EXPECT_DOUBLE_EQ(labels[0].at.x, 25);
    EXPECT_DOUBLE_EQ(labels[0].at.y, 30 + 8.7 - 2);
    EXPECT_EQ(labels[1].text, "7");
    EXPECT_DOUBLE_EQ(labels[1].at.y, 30 + 8.7 - 8);
    s.at(0, 2, 3).orientation = 1;
    labels = terminal_labels_of(s, x, 1.0);
    EXPECT_TRUE(labels[1].vertical);
    EXPECT_DOUBLE_EQ(labels[1].at.x, 20 + 8 - 1);
    EXPECT_DOUBLE_EQ(labels[1].at.y, 34.8);
    // Other components show no terminal numbers.
    EXPECT_TRUE(terminal_labels_of(s, place(coil, 0, 5, 5), 1.0).empty());
}
