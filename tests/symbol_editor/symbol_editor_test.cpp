// glyphor's editor driven as the window drives it: records, tools, the mouse in
// drawing-area units, dialogs and boxes answered by script.

#include "common/codepage.h"
#include "symbol_editor/glyphor_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelor::test {
namespace {

namespace fs = std::filesystem;
void drag(symbol_editor& e, double x1, double y1, double x2, double y2) {
    e.pointer_down(x1, y1);
    e.pointer_move((x1 + x2) / 2, (y1 + y2) / 2, true);
    e.pointer_move(x2, y2, true);
    e.pointer_up();
}

TEST(GlyphorEditor, StartsOnTheEndSlotOfAnEmptyOrMissingLibrary) {
    for (const bool shipped : {false, true}) {
        glyphor_folder g;
        if (shipped) write_library(g.library(), {});
        symbol_editor& e = g.start();
        EXPECT_EQ(e.last_record(), 1);
        EXPECT_EQ(e.current_record(), 1);
        EXPECT_EQ(trim(e.record().description), "") << "the end record shows as a new symbol";
        EXPECT_EQ(e.comment_line(), g.messages.message(glyphor_msg::comment_label));
        EXPECT_EQ(e.record_line(), "Composant n° 1");
        EXPECT_EQ(e.text_menu_caption(2), "Texte 3");
        EXPECT_EQ(e.controls().instruction, glyphor_msg::idle);
        EXPECT_EQ(fs::exists(g.library()), shipped) << "nothing is created by reading";
        EXPECT_TRUE(g.prompt.log.empty());
    }
}

TEST(GlyphorEditor, DamagedOrUnreadableLibraries) {
    {
        // Garbage, and a last record cut short: what can be read is shown, without a box.
        glyphor_folder g;
        write_library(g.library(), {"Pressostat"}, false);
        std::string bytes = read_bytes(g.library());
        bytes += std::string(700, '\xff');
        write_bytes(g.library(), bytes);
        symbol_editor& e = g.start();
        EXPECT_EQ(e.last_record(), 3) << "no end record: the slot after the records read";
        EXPECT_EQ(trim(e.record().description), "Pressostat");
        e.show_record(2);
        EXPECT_TRUE(g.prompt.log.empty());
        for (const auto& v : e.record().sets[0].lines)
            for (float x : v)
                EXPECT_TRUE(std::isfinite(x) && std::abs(x) <= symbol_coordinate_limit);
    }
    {
        glyphor_folder g;
        fs::create_directory(g.library()); // a folder where the library should be
        symbol_editor& e = g.start();
        ASSERT_FALSE(g.prompt.log.empty());
        EXPECT_EQ(
            g.prompt.log[0].text.rfind(g.messages.message(glyphor_msg::library_unreadable), 0), 0u);
        EXPECT_EQ(e.record(), blank_symbol());
        EXPECT_EQ(e.last_record(), 1);
    }
}

TEST(GlyphorEditor, BrowsingReadsEachRecordAgain) {
    glyphor_folder g;
    write_library(g.library(), {"Pressostat", "Thermostat"});
    symbol_editor& e = g.start();
    EXPECT_EQ(e.last_record(), 3);
    EXPECT_EQ(trim(e.record().description), "Pressostat");
    e.modify_elements(element_kind::line);
    drag(e, 2, 4, 3, 3); // changes the first end of line 0 in memory
    e.show_record(3);
    EXPECT_EQ(trim(e.record().description), "");
    EXPECT_TRUE(is_end_record(g.on_disk(3))) << "the file keeps FIN until a save";
    EXPECT_FALSE(e.controls().delete_enabled);
    EXPECT_EQ(e.selected_item(), -1);
    e.show_record(1);
    EXPECT_EQ(e.record().sets[0].lines[0][0], -3.0f) << "unsaved changes are lost";
    EXPECT_FALSE(e.can_undo());
    e.show_record(9);
    EXPECT_EQ(e.current_record(), 3) << "the scroll bar stops at the end record";
}

TEST(GlyphorEditor, DrawingALineWithItsHandlesAndUndoingIt) {
    glyphor_folder g;
    symbol_editor& e = g.start();
    e.add_element(element_kind::line);
    EXPECT_EQ(e.tool_mode(), tool_lines);
    EXPECT_EQ(e.selected_item(), 0);
    EXPECT_TRUE(e.controls().delete_enabled);
    EXPECT_EQ(e.controls().instruction, glyphor_msg::lines_step);
    e.pointer_down(5.05, 4.95);
    EXPECT_EQ(e.click_phase(), 2) << "a new line drags its second end first";
    e.pointer_move(8.07, 4.03, true);
    e.pointer_up();
    e.pointer_down(5, 5);
    EXPECT_EQ(e.click_phase(), 1);
    e.pointer_move(2, 4, true);
    e.pointer_up();
    EXPECT_EQ(e.record().sets[0].lines[0], (element_values{-3, -1, 3, -1, 0}));
    e.pointer_move(9, 9, false);
    EXPECT_EQ(e.record().sets[0].lines[0][2], 3.0f) << "moves without the button change nothing";

    ASSERT_TRUE(e.can_undo());
    e.undo();
    EXPECT_EQ(e.record().sets[0].lines[0], (element_values{0, 0, 3, -1, 0}));
    e.undo();
    EXPECT_EQ(e.record().sets[0].lines[0], (element_values{}));
    EXPECT_FALSE(e.can_undo());
    e.redo();
    e.redo();
    EXPECT_EQ(e.record().sets[0].lines[0], (element_values{-3, -1, 3, -1, 0}));
    EXPECT_FALSE(e.can_redo());
    e.undo();
    e.add_element(element_kind::rectangle);
    drag(e, 5, 5, 7, 7);
    EXPECT_FALSE(e.can_redo()) << "a new change drops what could be redone";
}

TEST(GlyphorEditor, SelectingAndDeletingElements) {
    glyphor_folder g;
    symbol_editor& e = g.start();
    e.add_element(element_kind::line);
    // Five horizontal lines at y = 1 .. 5 in the area.
    for (int i = 0; i < 5; ++i) {
        e.add_element(element_kind::line);
        drag(e, 5, 5, 8, 1 + i);
        e.pointer_down(5, 5);
        e.pointer_move(2, 1 + i, true);
        e.pointer_up();
    }
    ASSERT_EQ(count_elements(e.record().sets[0]).lines, 5);
    e.modify_elements(element_kind::line);
    EXPECT_EQ(e.selected_item(), 0);
    e.pointer_down(5, 3.1); // on line 3, far from its ends
    EXPECT_EQ(e.selected_item(), 2);
    e.pointer_up();
    EXPECT_TRUE(e.controls().delete_enabled);
    e.delete_selection();
    EXPECT_EQ(e.selected_item(), -1);
    EXPECT_FALSE(e.controls().delete_enabled);
    const drawing_set& s = e.record().sets[0];
    EXPECT_EQ(s.lines[2][1], -1.0f) << "line 4 moved up to slot 3";
    EXPECT_EQ(s.lines[3][1], 0.0f);
    EXPECT_EQ(s.lines[4], (element_values{}));
    e.delete_selection(); // nothing selected: nothing happens
    EXPECT_EQ(count_elements(e.record().sets[0]).lines, 4);
    e.pointer_down(5, 9);
    EXPECT_EQ(e.selected_item(), -1);
    e.pointer_up();
    EXPECT_FALSE(e.controls().delete_enabled) << "a click near nothing disables deletion";
    e.undo();
    EXPECT_EQ(count_elements(e.record().sets[0]).lines, 5);
}

TEST(GlyphorEditor, AddEntriesFollowTheFreeSlots) {
    glyphor_folder g;
    symbol_editor& e = g.start();
    for (int i = 0; i < 3; ++i) {
        e.add_element(element_kind::rectangle);
        drag(e, 5, 5, 6 + i, 6 + i);
    }
    e.add_element(element_kind::rectangle);
    EXPECT_EQ(e.selected_item(), 3);
    EXPECT_FALSE(e.controls().add_rectangle) << "no free slot but the selected one";
    EXPECT_FALSE(e.controls().add_button);
    drag(e, 5, 5, 9, 9);
    EXPECT_FALSE(e.controls().add_rectangle);
    EXPECT_TRUE(e.controls().add_line);
    e.add_element(element_kind::rectangle);
    EXPECT_EQ(e.selected_item(), -1);
    EXPECT_FALSE(e.controls().delete_enabled);
    e.modify_elements(element_kind::rectangle);
    e.pointer_down(5.5, 5.5); // inside all four, far from the outlines: the first after 0
    EXPECT_EQ(e.selected_item(), 1);
    e.pointer_up();
    e.delete_selection();
    EXPECT_TRUE(e.controls().add_rectangle);
    EXPECT_TRUE(e.controls().add_button);
    e.toolbar_clicked();
    EXPECT_FALSE(e.controls().add_button) << "a toolbar click disables bajout";
    e.add_button();
    EXPECT_EQ(e.selected_item(), 3);
    EXPECT_EQ(e.tool_mode(), tool_rectangles);
}

TEST(GlyphorEditor, ConnectionSelectionAndTerminalLabels) {
    glyphor_folder g;
    symbol_editor& e = g.start();
    e.connection_tool();
    EXPECT_EQ(e.tool_mode(), tool_connections);
    EXPECT_TRUE(e.controls().connections_checked);
    EXPECT_EQ(e.controls().instruction, glyphor_msg::connections);
    // Positions 2, 1, 6, a top position (refused), then 1 again.
    for (auto [x, y] : {std::pair<double, double>{8, 4}, {2, 4}, {8, 2}, {6, 2}, {2.05, 4.1}})
        e.pointer_down(x, y);
    EXPECT_EQ(e.record().connection_list[0], 2);
    EXPECT_EQ(e.record().connection_list[1], 6);
    EXPECT_EQ(e.record().connection_list[2], 0);
    e.undo();
    EXPECT_EQ(e.record().connection_list[1], 1);
    e.connection_tool();
    EXPECT_EQ(e.tool_mode(), tool_off);
    EXPECT_FALSE(e.controls().connections_checked);

    e.label_tool();
    EXPECT_TRUE(e.controls().labels_checked);
    g.input.answers = {"13", "", "X1"};
    e.pointer_down(2, 4); // position 1
    ASSERT_EQ(g.input.asked.size(), 1u);
    const text_request& r = g.input.asked[0];
    EXPECT_EQ(r.max_length, 2);
    EXPECT_EQ(r.title, g.messages.message(glyphor_msg::label_title));
    EXPECT_EQ(r.prompt, g.messages.message(7) + "\n" + g.messages.message(8));
    EXPECT_EQ(e.record().terminal_labels[1], "13");
    e.pointer_down(2, 4);
    EXPECT_EQ(g.input.asked[1].text, "13");
    EXPECT_EQ(e.record().terminal_labels[1], "13") << "an empty answer leaves the label";
    e.pointer_down(5, 5);
    EXPECT_EQ(g.input.asked.size(), 2u) << "no position: no dialog";
    e.pointer_down(8, 8);
    EXPECT_EQ(e.record().terminal_labels[7], "X1");
    EXPECT_EQ(e.label_left_out(), 0);
    e.text_menu_opened();
    EXPECT_EQ(e.tool_mode(), tool_off);
    EXPECT_FALSE(e.controls().labels_checked);
    EXPECT_EQ(e.controls().instruction, glyphor_msg::horizontal_view);
}

TEST(GlyphorEditor, NameCommentAndTexts) {
    glyphor_folder g;
    symbol_editor& e = g.start();
    g.input.answers = {"SP", "", "Pressostat", "P>", ""};
    e.edit_name();
    EXPECT_EQ(e.record().name_prefixes[0], "SP");
    EXPECT_EQ(e.tool_mode(), tool_idle);
    EXPECT_EQ(e.controls().instruction, glyphor_msg::idle);
    e.edit_name(); // empty answer: unchanged
    EXPECT_EQ(e.record().name_prefixes[0], "SP");
    e.edit_comment();
    EXPECT_EQ(g.input.asked.back().max_length, 10);
    EXPECT_EQ(e.comment_line(), g.messages.message(glyphor_msg::comment_label) + "Pressostat");
    e.edit_text(0);
    EXPECT_EQ(e.text_menu_caption(0), "P>");
    EXPECT_EQ(e.tool_mode(), tool_texts);
    EXPECT_TRUE(e.controls().move_texts_checked);
    e.edit_text(0);
    EXPECT_EQ(e.text_menu_caption(0), "Texte 1") << "an empty answer clears a text";
    e.edit_text(1); // cancelled: the script is empty
    EXPECT_EQ(trim(e.record().texts[1]), "");

    const std::size_t asked = g.input.asked.size();
    e.vertical_view();
    e.edit_comment();
    EXPECT_EQ(g.input.asked.size(), asked) << "no comment in the vertical view";
}

TEST(GlyphorEditor, MovingTheNameAndTheTexts) {
    glyphor_folder g;
    symbol_editor& e = g.start(); // plain metrics: half an em per character
    g.input.answers = {"KA", "ab"};
    e.edit_name();
    e.edit_text(0);
    const area_fonts f = e.fonts();
    e.move_texts_tool();
    EXPECT_EQ(e.controls().instruction, glyphor_msg::move_texts);
    e.pointer_down(5, 5 + f.name / 2); // on the name, whose top is at 5
    EXPECT_EQ(e.click_phase(), 1);
    EXPECT_TRUE(e.item_highlighted());
    e.pointer_move(7.46, 2.55, true);
    e.pointer_up();
    EXPECT_EQ(e.record().params[param_name_x], 2);
    EXPECT_EQ(e.record().params[param_name_y], -2);
    e.pointer_down(5, 5); // text 1 at the centre
    EXPECT_EQ(e.click_phase(), 2);
    e.pointer_move(3.27, 8, true);
    e.pointer_up();
    EXPECT_FLOAT_EQ(e.record().text_places[0][1], -1.8f);
    EXPECT_FLOAT_EQ(e.record().text_places[0][2], 3.0f);
    EXPECT_EQ(e.click_phase(), 0);

    e.vertical_view();
    EXPECT_EQ(e.tool_mode(), tool_vertical);
    EXPECT_TRUE(e.controls().vertical);
    EXPECT_EQ(e.controls().instruction, glyphor_msg::vertical_view);
    // The name's right end at 5 - params 4 (0), its centre at params 5 + 5 (5).
    e.pointer_down(5 - f.name / 2, 5);
    EXPECT_EQ(e.click_phase(), 1);
    e.pointer_move(2.4, 7.6, true);
    e.pointer_up();
    EXPECT_EQ(e.record().params[param_name_v_right], 3);
    EXPECT_EQ(e.record().params[param_name_v_y], 3);
    e.horizontal_view();
    EXPECT_EQ(e.tool_mode(), tool_idle);
    EXPECT_FALSE(e.controls().vertical);
    EXPECT_EQ(e.controls().instruction, glyphor_msg::horizontal_view);
    e.undo();
    EXPECT_EQ(e.record().params[param_name_v_right], 0);
}

TEST(GlyphorEditor, CopyPasteAcrossRecordsClearAndImport) {
    glyphor_folder g;
    write_library(g.library(), {"Pressostat", "Thermostat"});
    symbol_editor& e = g.start();
    EXPECT_FALSE(e.controls().paste_enabled);
    e.copy();
    EXPECT_TRUE(e.controls().paste_enabled);
    e.show_record(2);
    e.coller2();
    EXPECT_EQ(trim(e.record().description), "Pressostat");
    e.undo();
    EXPECT_EQ(trim(e.record().description), "Thermostat");

    e.clear_symbol();
    EXPECT_EQ(e.record(), blank_symbol());
    EXPECT_EQ(e.text_menu_caption(0), "Texte 1");
    e.undo();
    EXPECT_EQ(trim(e.record().description), "Thermostat");

    symbol_definition other = named_symbol("Importé");
    other.texts[3] = "z";
    other.text_places[3] = {42, 1, 2};
    symbol_definition before = e.record();
    e.import_symbol(other);
    EXPECT_EQ(e.record().text_places[3][0], before.text_places[3][0]);
    EXPECT_EQ(e.record().text_places[3][1], 1.0f);
    EXPECT_EQ(trim(e.record().description), "Importé");
    EXPECT_EQ(trim(e.clipboard().description), "Importé");
    EXPECT_TRUE(is_end_record(g.on_disk(3))) << "imported, not yet saved";
}

TEST(GlyphorEditor, SavingKeepsOneEndRecordAfterTheLastSymbol) {
    glyphor_folder g;
    write_library(g.library(), {"A", "B", "C"});
    symbol_editor& e = g.start();
    e.show_record(4);
    g.input.answers = {"Pressostat"};
    e.edit_comment();
    e.set_behaviour(1); // a make contact operated by hand: nothing to warn about
    ASSERT_TRUE(e.save());
    EXPECT_EQ(g.records_on_disk(), 5);
    EXPECT_EQ(trim(g.on_disk(4).description), "Pressostat");
    EXPECT_EQ(g.on_disk(4).library_section(), custom_library_section);
    EXPECT_EQ(g.on_disk(5), make_end_record());
    EXPECT_EQ(e.last_record(), 5);
    EXPECT_EQ(e.record().library_section(), custom_library_section);
    EXPECT_EQ(e.table()[2], symbol_definition{}) << "the other entries are cleared";
    EXPECT_TRUE(is_end_record(e.table()[5]));

    e.show_record(1);
    e.show_record(2);
    e.set_behaviour(3);
    ASSERT_TRUE(e.save());
    EXPECT_EQ(g.records_on_disk(), 5) << "an earlier record leaves the end where it is";
    EXPECT_EQ(trim(e.table()[1].description), "A") << "nothing cleared without an end record";
    EXPECT_EQ(e.last_record(), 5);
    EXPECT_TRUE(g.prompt.log.empty());
}

TEST(GlyphorEditor, SaveWarningsAndRefusals) {
    glyphor_folder g;
    write_library(g.library(), {});
    symbol_editor& e = g.start();
    e.connection_tool();
    e.pointer_down(2, 4); // position 1: no line reaches it
    g.prompt.answers = {false, true};
    EXPECT_FALSE(e.save());
    ASSERT_EQ(g.prompt.log.size(), 1u);
    EXPECT_EQ(g.prompt.log[0].kind, "yes_no");
    EXPECT_NE(g.prompt.log[0].text.find(g.messages.message(glyphor_msg::warn_unreached) + "1"),
              std::string::npos);
    EXPECT_NE(g.prompt.log[0].text.find(g.messages.message(glyphor_msg::warn_no_behaviour)),
              std::string::npos);
    EXPECT_EQ(g.records_on_disk(), 1) << "declined: nothing written";
    EXPECT_TRUE(e.save());
    EXPECT_EQ(g.records_on_disk(), 2);

    g.prompt.log.clear();
    e.show_record(2);
    g.input.answers = {"FIN"};
    e.edit_comment();
    EXPECT_FALSE(e.save());
    EXPECT_EQ(g.prompt.log.back().text, g.messages.message(glyphor_msg::reserved_comment));
    EXPECT_TRUE(is_end_record(g.on_disk(2)));

    // A full library: the end slot is record 200.
    std::vector<std::string> names(199, "S");
    write_library(g.library(), names);
    symbol_editor& full = g.start();
    EXPECT_EQ(full.last_record(), 200);
    full.show_record(200);
    EXPECT_FALSE(full.save());
    EXPECT_EQ(g.prompt.log.back().text, g.messages.message(glyphor_msg::library_full));
    EXPECT_EQ(g.records_on_disk(), 200);
}

TEST(GlyphorEditor, AFailedSaveLeavesTheLibraryAndSaysWhy) {
    glyphor_folder g;
    write_library(g.library(), {"Pressostat"});
    const std::string before = read_bytes(g.library());
    symbol_editor& e = g.start();
    g.input.answers = {"Autre"};
    e.edit_comment();
    e.set_behaviour(1);

    fs::permissions(g.library(), fs::perms::owner_read | fs::perms::group_read,
                    fs::perm_options::replace);
    EXPECT_FALSE(e.save());
    ASSERT_FALSE(g.prompt.log.empty());
    EXPECT_EQ(g.prompt.log.back().text, g.messages.message(glyphor_msg::save_failed) +
                                            g.messages.message(glyphor_msg::err_permission));
    EXPECT_EQ(read_bytes(g.library()), before);
    EXPECT_EQ(trim(e.record().description), "Autre") << "the record in memory is kept";

    fs::permissions(g.library(), fs::perms::owner_all, fs::perm_options::replace);
    fs::remove(g.library());
    fs::create_directory(g.library()); // a folder where the library should be
    EXPECT_FALSE(e.save());
    EXPECT_EQ(g.prompt.log.size(), 2u);
    EXPECT_TRUE(fs::is_directory(g.library()));
}

TEST(GlyphorEditor, ExportChecksTheNameAndAsksBeforeReplacing) {
    glyphor_folder g;
    symbol_editor& e = g.start();
    g.input.answers = {"Pressostat"};
    e.edit_comment();
    const symbol_definition preview = e.take_for_export();
    using r = symbol_editor::export_result;
    EXPECT_EQ(e.export_symbol(g.dir.path(), ".syp", preview), r::missing_name);
    EXPECT_EQ(g.prompt.log.back().text, "Compléter le nom du composant.");
    EXPECT_EQ(g.prompt.log.back().title, "Erreur");
    EXPECT_EQ(e.export_symbol(g.dir.path(), "p.SYP", preview), r::missing_extension);
    EXPECT_EQ(g.prompt.log.back().text, "Compléter le nom du composant avec l'extension '.syp'.");
    EXPECT_EQ(e.export_symbol(g.dir.path(), "p.syp", preview), r::written);
    EXPECT_EQ(trim(read_syp(g.dir / "p.syp").description), "Pressostat");
    EXPECT_EQ(fs::file_size(g.dir / "p.syp"), symbol_record_length);

    g.prompt.answers = {false};
    EXPECT_EQ(e.export_symbol(g.dir.path(), "p.syp", blank_symbol()), r::declined);
    EXPECT_EQ(g.prompt.log.back().title, "Attention!");
    EXPECT_EQ(trim(read_syp(g.dir / "p.syp").description), "Pressostat");
    EXPECT_EQ(e.export_symbol(g.dir / "absent", "p.syp", preview), r::failed);
    EXPECT_EQ(g.prompt.log.back().text.rfind(g.messages.message(glyphor_msg::export_failed), 0),
              0u);
}

} // namespace
} // namespace pelor::test
