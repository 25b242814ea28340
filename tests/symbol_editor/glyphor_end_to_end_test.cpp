// A symbol drawn and saved by glyphor in the perso/ folder of a home, then found on trazel's
// custom page, placed in a schematic, simulated by trazel-cli, and carried beside the
// schematic as a .syp file that another home takes in.

#include "common/codepage.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "editor/palette.h"
#include "simulator/circuit_builder.h"
#include "symbol_editor/custom_library.h"
#include "symbol_editor/glyphor_fixture.h"
#include "symbols/library.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;

std::string run_cli(const std::string& args) {
    const std::string cmd = std::string(PELOR_TEST_HOME) + "/trazel-cli " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

// A program home whose library is the simulator's test symbols, with an empty custom
// library and glyphor's messages in perso/.
void make_home(const fs::path& home) {
    record_file lib(symbol_record_length);
    const auto table = test_symbols();
    for (int k = 0; k < symbol_count; ++k)
        lib.write(k + 1, encode_symbol(table[static_cast<std::size_t>(k)]));
    lib.write(symbol_count + 1, encode_symbol(make_end_record()));
    lib.save(home / "biblio.sym");
    const fs::path shipped(PELOR_TEST_HOME);
    fs::copy_file(shipped / "texte.rst", home / "texte.rst");
    fs::create_directories(home / "perso");
    fs::copy_file(shipped / "perso" / "bibliop.sym", home / "perso" / "bibliop.sym");
    fs::copy_file(shipped / "perso" / "texte.rst", home / "perso" / "texte.rst");
}

// Draws a pressure switch as a teacher does in glyphor: comment, name prefix, the two side
// connection points, their terminal labels, the contact and the sensing bellows.
void draw_pressure_switch(symbol_editor& e, scripted_text_input& input) {
    input.answers = {"Pressostat", "SP", "P>", "1", "2"};
    e.edit_comment();
    e.edit_name();
    e.edit_text(0);
    e.connection_tool();
    e.pointer_down(2, 4); // position 1
    e.pointer_down(8, 4); // position 2
    e.label_tool();
    e.pointer_down(2, 4);
    e.pointer_down(8, 4);
    auto line = [&](double x1, double y1, double x2, double y2) {
        e.add_element(element_kind::line);
        e.pointer_down(5, 5); // the second end first
        e.pointer_move(x2, y2, true);
        e.pointer_up();
        e.pointer_down(5, 5);
        e.pointer_move(x1, y1, true);
        e.pointer_up();
    };
    line(2, 4, 4, 4);   // from position 1
    line(4, 4, 6, 3);   // the blade
    line(6, 4, 8, 4);   // to position 2
    line(5, 3.5, 5, 6); // the link to the bellows
    // Driven here by a coil of the same name (SP1).
    e.set_behaviour(5);
    e.add_element(element_kind::rectangle);
    e.pointer_down(5, 5);
    e.pointer_move(6, 7, true);
    e.pointer_up();
    e.pointer_down(5, 5);
    e.pointer_move(4, 6, true);
    e.pointer_up();
}

// A custom symbol placed where the circuit has a contact `at`: the cell takes the library
// entry and its connection points.
void use_custom_symbol(circuit& c, const part& at, const symbol_definition& def) {
    cell& x = c.tables().at(at.folio, at.column, at.row);
    x.symbol = custom_first_entry;
    for (int k = 0; k < 8; ++k)
        x.cell_values[k + 1] = def.connection_list[static_cast<std::size_t>(k)];
}

// The circuit numbered and saved as plan.sch in `home`, its custom symbols beside it.
fs::path save_plan(circuit& c, const trazel_library& lib, const fs::path& home) {
    number_equipotentials(c.tables(), lib.table);
    const fs::path plan = home / "plan.sch";
    save_schematic(plan, c.tables());
    save_custom_symbols(plan, c.tables(), lib.table);
    return plan;
}

TEST(GlyphorEndToEnd, DrawnSavedPlacedSimulatedAndCarried) {
    temp_dir home;
    make_home(home.path());

    // glyphor, in the perso/ folder of the home.
    message_table glyphor_messages;
    glyphor_messages.read_messages(home / "perso" / "texte.rst", 1, glyphor_msg::last);
    scripted_prompt prompt;
    scripted_text_input input;
    symbol_editor e(home / "perso", glyphor_messages, prompt, input);
    e.start();
    ASSERT_EQ(e.last_record(), 1);
    draw_pressure_switch(e, input);
    ASSERT_TRUE(e.save());
    EXPECT_TRUE(prompt.log.empty()) << "every point reached, nothing outside: no warning";
    const symbol_definition drawn = e.record();

    // trazel at its next start: the custom page offers the symbol.
    trazel_library lib = load_trazel_library(home.path(), home.path());
    ASSERT_TRUE(lib.custom_ok);
    const auto pages = build_library_pages(lib.table, lib.menu, lib.custom_ok, "Personnels");
    ASSERT_FALSE(pages.empty());
    const library_page& custom = pages.back();
    ASSERT_TRUE(custom.custom);
    ASSERT_FALSE(custom.symbols.empty());
    EXPECT_EQ(custom.symbols.front(), custom_first_entry);
    const symbol_definition& placed = lib.table[custom_first_entry];
    EXPECT_EQ(placed, drawn);
    EXPECT_EQ(trim(placed.description), "Pressostat");

    // A schematic: SB1 drives the coil SP1; the pressure switch SP1 lights HL1.
    circuit c;
    const part q = mains(c);
    const part sb1 = c.place(push_no, 0, 2, 1, "SB1");
    const part coil = c.place(coil_230, 0, 4, 1, "SP1");
    const part sp1 = c.place(contact_no, 0, 2, 3, "SP1");
    const part hl1 = c.place(lamp_230, 0, 4, 3, "HL1");
    use_custom_symbol(c, sp1, placed);
    c.wire(q, 14, sb1, 1);
    c.wire(sb1, 2, coil, 1);
    c.wire(coil, 2, q, 7);
    c.wire(q, 14, sp1, 1);
    c.wire(sp1, 2, hl1, 1);
    c.wire(hl1, 2, q, 7);
    const fs::path plan = save_plan(c, lib, home.path());

    // Simulated in the same home.
    const std::string base = "simulate " + plan.string() + " --home " + home.path().string();
    const std::string at_rest = run_cli(base + " --do \"show\"");
    EXPECT_NE(at_rest.find("HL1  HL  état 0"), std::string::npos) << at_rest;
    const std::string pressed = run_cli(base + " --do \"press SB1\"");
    EXPECT_NE(pressed.find("HL1  HL  état 1"), std::string::npos) << pressed;

    // The .syp beside the schematic holds the symbol as glyphor saved it.
    const auto side = custom_symbol_file(plan, custom_first_entry);
    ASSERT_TRUE(side && fs::exists(*side));
    EXPECT_EQ(side->filename(), "plan200.syp");
    EXPECT_EQ(read_syp(*side), drawn);

    // Another home, whose custom library is empty, takes the symbol from the .syp.
    temp_dir other;
    make_home(other.path());
    for (const char* name : {"plan.sch", "plan200.syp"})
        fs::copy_file(home / name, other / name);
    for (const auto& f : fs::directory_iterator(home.path()))
        if (f.path().stem() == "plan" && !fs::exists(other / f.path().filename().string()))
            fs::copy_file(f.path(), other / f.path().filename().string());
    trazel_library other_lib = load_trazel_library(other.path(), other.path());
    EXPECT_TRUE(is_end_record(other_lib.table[custom_first_entry]));
    read_report report;
    schematic opened = read_schematic(other / "plan.sch", report);
    EXPECT_EQ(restore_custom_symbols(other / "plan.sch", opened, other_lib.table),
              std::vector<int>{custom_first_entry});
    EXPECT_EQ(other_lib.table[custom_first_entry], drawn);
    const std::string elsewhere = run_cli("simulate " + (other / "plan.sch").string() + " --home " +
                                          other.path().string() + " --do \"press SB1\"");
    EXPECT_NE(elsewhere.find("HL1  HL  état 1"), std::string::npos) << elsewhere;

    // And glyphor imports trazel's side file as it stands.
    e.show_record(2);
    e.import_symbol(read_import_file(*side).def);
    EXPECT_EQ(trim(e.record().description), "Pressostat");
}

// A float switch drawn in glyphor with the behaviour "contact à fermeture commandé à la main":
// placed in a schematic, trazel-cli operates it by its name. Drawn without a behaviour,
// glyphor warns before saving and trazel has nothing to operate.
TEST(GlyphorEndToEnd, AFloatSwitchWithItsBehaviourIsOperatedInSimulation) {
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "behaviour chosen" : "no behaviour");
        temp_dir home;
        make_home(home.path());
        message_table glyphor_messages;
        glyphor_messages.read_messages(home / "perso" / "texte.rst", 1, glyphor_msg::last);
        scripted_prompt prompt;
        scripted_text_input input;
        symbol_editor e(home / "perso", glyphor_messages, prompt, input);
        e.start();
        draw_pressure_switch(e, input); // the same contact and float drawing
        input.answers = {"Flotteur", "SL"};
        e.edit_comment();
        e.edit_name();
        e.set_behaviour(chosen ? 1 : 0);
        prompt.answers = {true};
        ASSERT_TRUE(e.save());
        EXPECT_EQ(prompt.log.empty(), chosen);
        if (!chosen) {
            EXPECT_NE(
                prompt.log[0].text.find(glyphor_messages.message(glyphor_msg::warn_no_behaviour)),
                std::string::npos);
        }

        trazel_library lib = load_trazel_library(home.path(), home.path());
        const symbol_definition& placed = lib.table[custom_first_entry];
        EXPECT_EQ(trim(placed.description), "Flotteur");
        // SL1 in series with the lamp HL1.
        circuit c;
        const part q = mains(c);
        const part sl1 = c.place(contact_no, 0, 2, 1, "SL1");
        const part hl1 = c.place(lamp_230, 0, 4, 1, "HL1");
        use_custom_symbol(c, sl1, placed);
        c.wire(q, 14, sl1, 1);
        c.wire(sl1, 2, hl1, 1);
        c.wire(hl1, 2, q, 7);
        const fs::path plan = save_plan(c, lib, home.path());

        const std::string base = "simulate " + plan.string() + " --home " + home.path().string();
        const std::string closed = run_cli(base + " --do \"click SL1; show\"");
        if (chosen) {
            EXPECT_NE(closed.find("HL1  HL  état 1"), std::string::npos) << closed;
            const std::string opened = run_cli(base + " --do \"click SL1; click SL1; show\"");
            EXPECT_NE(opened.find("HL1  HL  état 0"), std::string::npos) << opened;
        } else {
            EXPECT_EQ(closed.find("HL1  HL  état 1"), std::string::npos) << closed;
            // trazel says why it cannot operate it.
            EXPECT_NE(
                closed.find("SL1 est un symbole personnalisé sans comportement en simulation"),
                std::string::npos)
                << closed;
        }
    }
}

} // namespace
} // namespace pelor::test
