// Cables: created by name from the naming dialog and the black-box dialog, edited in the
// cable dialog's model, listed with the components that use them, kept by the files.

#include "common/codepage.h"
#include "document/schematic_file.h"
#include "document/schematic_json.h"
#include "editor/black_box_fixture.h"
#include "editor/nomfonc_model.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

TEST(Cables, ANameIsAddedOnceTrimmedAndCutToFiveCharacters) {
    schematic s;
    struct Case {
        std::string typed;
        int index; // -1: nothing added
    };
    const Case cases[] = {
        {"W1", 1},    {" W1  ", 1},
        {"W2", 2},    {"", -1},
        {"   ", -1},  {"CABLE7", 3}, // stored as "CABLE"
        {"CABLE", 3}, {std::string("\0W9", 3), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(add_cable(s, c.typed), c.index) << '"' << c.typed << '"';
    EXPECT_EQ(cable_names(s), (std::vector<std::string>{"W1", "W2", "CABLE"}));
    // A stored name beginning with code 0 counts as empty.
    s.cable_table[2].name = std::string("\0W2", 3);
    EXPECT_EQ(find_cable(s, "W2"), -1);
    EXPECT_EQ(cable_names(s), (std::vector<std::string>{"W1", "CABLE"}));
}

TEST(Cables, TheDialogListsEveryComponentThatUsesTheCable) {
    library_circuit c;
    schematic& s = c.tables();
    const part q = c.place(lib::mains_1ph, 0, 0, 0, "AL");
    const part a = c.place(lib::push_no, 0, 2, 2, "S1");
    const part b = c.place(lib::lamp_230, 0, 4, 2, "H1");
    c.place(lib::lamp_230, 0, 6, 2, "H2");
    auto use = [&](const part& p, int k, const std::string& cable) {
        black_box& x = s.black_box_grid[p.folio][p.column][p.row];
        x.outside = -1;
        x.cable_name[static_cast<std::size_t>(k)] = cable;
        add_cable(s, cable);
    };
    use(a, 0, "W1");
    use(b, 3, "W1"); // any of the nine texts
    use(q, 0, "W1");
    use(b, 0, "W2");
    s.functional_names[0] = "S1   Bouton marche";
    s.functional_names[1] = "H1   Voyant";
    macro_table macros = shipped_macros();
    const black_box_block box = place_model(s, c.symbols(), macros, 2, {0, 8, 4});
    label_pin(s, c.symbols(), box, 1, 1, 2, "Q", "W1"); // a cell without a name of its own

    const propcable_model w1 = open_propcable(s, c.symbols(), "W1");
    EXPECT_TRUE(w1.known);
    EXPECT_EQ(w1.users,
              (std::vector<std::string>{"Bn1", "H1   Voyant", "Réseau 230 V (phase + neutre)",
                                        "S1   Bouton marche"}));
    EXPECT_EQ(open_propcable(s, c.symbols(), "W2").users,
              (std::vector<std::string>{"H1   Voyant"}));
    // A cable that nothing uses shows an empty list.
    add_cable(s, "W3");
    EXPECT_TRUE(open_propcable(s, c.symbols(), "W3").users.empty());
    EXPECT_TRUE(open_propcable(s, c.symbols(), "W9").users.empty());
}

TEST(Cables, TheDialogEditsSectionDesignationAndProtectiveConductor) {
    schematic s;
    add_cable(s, "W1");
    s.cable_table[1].cross_section = "1.5";
    s.cable_table[1].flag = -1;
    s.cable_table[1].type = "H07 RN-F";
    const symbol_list none;
    propcable_model m = open_propcable(s, none, "W1");
    EXPECT_EQ(m.section, 4);
    EXPECT_TRUE(m.pe);
    EXPECT_EQ(m.designation, "H07 RN-F");

    set_designation(m, "U-1000 R2V 5G2.5 RIGIDE"); // twenty-odd characters typed
    EXPECT_EQ(m.designation, "U-1000 R2V 5G2.");
    m.section = 0; // the empty entry
    m.pe = false;
    apply_propcable(s, m);
    EXPECT_EQ(s.cable_table[1].type, "U-1000 R2V 5G2.");
    EXPECT_EQ(s.cable_table[1].cross_section, "");
    EXPECT_EQ(s.cable_table[1].flag, 0);

    // A section that is not in the list selects nothing.
    s.cable_table[1].cross_section = "3";
    EXPECT_EQ(open_propcable(s, none, "W1").section, -1);

    // A name typed in the naming dialog and not yet accepted: OK creates the cable rather
    // than lose what was typed.
    propcable_model fresh = open_propcable(s, none, "W7");
    EXPECT_FALSE(fresh.known);
    fresh.section = 6;
    apply_propcable(s, fresh);
    ASSERT_EQ(find_cable(s, "W7"), 2);
    EXPECT_EQ(s.cable_table[2].cross_section, "4");
    EXPECT_EQ(cable_designations().front(), "A07 RN-F") << "the list is sorted";
}

TEST(Cables, ACableTypedInTheNamingDialogIsOfferedByTheNextOnes) {
    library_circuit c;
    schematic& s = c.tables();
    const part a = c.place(lib::push_no, 0, 2, 2, "S 1");
    const part b = c.place(lib::push_no, 0, 4, 2, "S 2");
    nomfonc_model m = open_nomfonc(s, c.symbols(), {0, a.column, a.row}, "S 1");
    EXPECT_TRUE(m.cable_names.empty());
    m.outside = true;
    m.cable_name = "W4";
    apply_nomfonc(s, c.symbols(), m);
    const nomfonc_model next = open_nomfonc(s, c.symbols(), {0, b.column, b.row}, "S 2");
    EXPECT_EQ(next.cable_names, (std::vector<std::string>{"W4"}));
    EXPECT_EQ(open_propcable(s, c.symbols(), "W4").users, (std::vector<std::string>{"S 1"}));
}

TEST(Cables, AHundredCablesGoThroughTheFilesInTheirOrder) {
    schematic s;
    for (int i = 1; i <= 100; ++i) {
        add_cable(s, "W" + std::to_string(i));
        s.cable_table.back().cross_section = cable_sections()[static_cast<std::size_t>(i % 15)];
        s.cable_table.back().type = cable_designations()[static_cast<std::size_t>(i % 17)];
        s.cable_table.back().flag = i % 2 ? -1 : 0;
    }
    ASSERT_EQ(s.cable_table.size(), 101u);
    temp_dir dir;
    save_schematic(dir / "cables.sch", s);
    EXPECT_EQ(read_bytes(dir / "cables.CAB").size(), 101u * 31);
    read_report report;
    const schematic back = read_schematic(dir / "cables.sch", report);
    ASSERT_EQ(back.cable_table.size(), s.cable_table.size());
    for (std::size_t i = 0; i < s.cable_table.size(); ++i) {
        const cable_item &a = back.cable_table[i], &b = s.cable_table[i];
        EXPECT_EQ(trim(a.name), b.name) << i;
        EXPECT_EQ(trim(a.cross_section), b.cross_section) << i;
        EXPECT_EQ(trim(a.type), b.type) << i;
        EXPECT_EQ(a.flag, b.flag) << i;
    }
    EXPECT_EQ(cable_names(back).size(), 100u);
    EXPECT_EQ(cable_names(back)[99], "W100");
    // Read back from its side file, the table reads as it was written, empty element 0
    // included.
    EXPECT_EQ(schematic_json(back), schematic_json(s));
}

} // namespace
