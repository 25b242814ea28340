// The ways a pupil lost work, replayed as the pupil works: nothing is lost any more.

#include "document/open_schematics.h"
#include "document/schematic_file.h"
#include "ui_fixtures.h"

#include <QTabBar>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

// A schematic file with one lamp, titled.
void lamp_file(const fs::path& p, const std::string& title) {
    schematic s;
    s.title.title = title;
    s.at(0, 2, 2).symbol = lamp_symbol;
    s.at(0, 2, 2).orientation = 0;
    s.at(0, 2, 2).instance = 1;
    s.at(0, 2, 2).functional_name = "H 1";
    save_schematic(p, s);
}

// Clicks the tab of open schematic k, as the pupil does.
void click_tab(Commande& w, int k) {
    auto* tabs = w.findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabData(i).toString() == QStringLiteral("A%1").arg(k))
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
}

std::vector<std::string> tab_texts(Commande& w) {
    auto* tabs = w.findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    std::vector<std::string> out;
    for (int i = 0; i < tabs->count(); ++i)
        out.push_back(tabs->tabText(i).toStdString());
    return out;
}

void place_lamp(Commande& w, cell_ref c) {
    click_palette(w, lamp_symbol);
    click_cell(w, c);
}

} // namespace

TEST(LostWork, AnUntitledSchematicIsSavedUnderItsOwnName) {
    window_home h;
    const fs::path cours = h.dir / "cours";
    lamp_file(cours / "other.sch", "Autre");
    lamp_file(cours / "lamp.sch", "Lampe");
    const std::string lamp_before = read_bytes(cours / "lamp.sch");
    Commande w(h.ctx);
    show_window(w);

    ASSERT_TRUE(w.open_schematic_file(cours / "other.sch"));
    w.action(QStringLiteral("nouveau"))->trigger();
    const int untitled = w.schematics().active_number();
    place_lamp(w, {0, 5, 5});
    answer_file_dialog("lamp.sch");
    w.action(QStringLiteral("ouvrirnormal"))->trigger();
    ASSERT_EQ(trim(w.document().title.title), "Lampe");
    click_tab(w, untitled);
    ASSERT_EQ(w.schematics().active_number(), untitled);

    // "Enregistrer": the dialog proposes no name, in the course folder.
    std::string proposed;
    bool seen = false;
    when_shown<ouvrirfichier>(
        [&](ouvrirfichier& d) {
            proposed = d.findChild<QLineEdit*>(QStringLiteral("Texte1"))->text().toStdString();
            EXPECT_EQ(d.directory(), cours);
            d.reject();
        },
        &seen);
    w.action(QStringLiteral("enregistrer_normal"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_EQ(proposed, ".sch");

    // Saving it under the name of a file open in another tab is refused: lamp.sch stays.
    h.prompt.answers = {true}; // "replace lamp.sch?": yes
    bool again = false;
    answer_file_dialog("lamp", nullptr, nullptr, [&] { cancel_file_dialog(&again); });
    EXPECT_FALSE(w.save_schematic_as(false));
    EXPECT_TRUE(again); // the dialog came back for another name
    EXPECT_TRUE(h.shown(h.message(500) + "lamp.sch"));
    EXPECT_EQ(read_bytes(cours / "lamp.sch"), lamp_before);

    answer_file_dialog("tp1");
    ASSERT_TRUE(w.save_schematic_as(true));
    EXPECT_TRUE(fs::exists(cours / "tp1.sch"));
    EXPECT_EQ(read_bytes(cours / "lamp.sch"), lamp_before);
    EXPECT_EQ(tab_texts(w), (std::vector<std::string>{"other.sch", "tp1.sch", "lamp.sch"}));
}

TEST(LostWork, ATypedPathNeverReplacesAFileWithoutAsking) {
    window_home h;
    const fs::path cours = h.dir / "cours";
    fs::create_directories(h.dir / "autre" / "dossier");
    fs::create_directories(cours / "sous");
    struct Case {
        std::string typed;
        fs::path target;
    };
    // In turn: the dialog opens where the schematic was last saved (first the course folder).
    const Case cases[] = {
        {"sous/plan.sch", cours / "sous" / "plan.sch"},
        {"../../autre/plan", h.dir / "autre" / "plan.sch"},
        {(h.dir / "autre" / "dossier" / "plan").string(), h.dir / "autre" / "dossier" / "plan.sch"},
    };
    Commande w(h.ctx);
    show_window(w);
    place_lamp(w, {0, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        lamp_file(c.target, "Ancien");
        const std::string before = read_bytes(c.target);
        h.prompt.log.clear();
        h.prompt.answers = {false}; // "replace?": no
        answer_file_dialog(c.typed);
        EXPECT_FALSE(w.save_schematic_as(false));
        ASSERT_FALSE(h.prompt.log.empty());
        EXPECT_EQ(h.prompt.log.back().text, h.message(447) + "plan.sch");
        EXPECT_EQ(read_bytes(c.target), before);
        h.prompt.answers = {true}; // yes
        answer_file_dialog(c.typed);
        ASSERT_TRUE(w.save_schematic_as(false));
        EXPECT_EQ(w.schematics().active().file, c.target);
        read_report report;
        EXPECT_EQ(read_schematic(c.target, report).at(0, 1, 1).symbol, lamp_symbol);
    }
    // A folder that does not exist is named in the refusal.
    h.prompt.log.clear();
    answer_file_dialog("nulle/part/plan");
    EXPECT_FALSE(w.save_schematic_as(false));
    ASSERT_FALSE(h.prompt.log.empty());
    EXPECT_EQ(h.prompt.log.front().text,
              h.message(499) + (h.dir / "autre" / "dossier" / "nulle" / "part").string());
}

TEST(LostWork, AFileOpenAlreadyShowsItsTab) {
    window_home h;
    const fs::path cours = h.dir / "cours";
    lamp_file(cours / "lamp.sch", "Lampe");
    Commande w(h.ctx);
    show_window(w);
    answer_file_dialog("lamp.sch");
    w.action(QStringLiteral("ouvrirnormal"))->trigger();
    w.action(QStringLiteral("nouveau"))->trigger();
    place_lamp(w, {0, 4, 4});
    ASSERT_EQ(w.schematics().entries().size(), 2u);
    // Again, by the list, then by another path to it.
    for (const char* typed : {"lamp.sch", "../cours/lamp.sch"}) {
        SCOPED_TRACE(typed);
        click_tab(w, 2);
        answer_file_dialog(typed);
        w.action(QStringLiteral("ouvrirnormal"))->trigger();
        EXPECT_EQ(w.schematics().entries().size(), 2u);
        EXPECT_EQ(w.schematics().active_number(), 1);
        EXPECT_EQ(trim(w.document().title.title), "Lampe");
    }
    // The untitled schematic kept its lamp.
    click_tab(w, 2);
    EXPECT_EQ(w.document().at(0, 4, 4).symbol, lamp_symbol);
    EXPECT_TRUE(h.prompt.log.empty()) << h.prompt.log.front().text;
}

TEST(LostWork, TwoProgramsOnOneHomeLeaveEachOthersWorkingCopies) {
    window_home h;
    Commande first(h.ctx);
    show_window(first);
    place_lamp(first, {0, 3, 3});
    first.action(QStringLiteral("nouveau"))->trigger(); // the lamp is parked
    place_lamp(first, {0, 6, 6});
    const auto first_copies = list_working_copies(h.dir.path());
    ASSERT_EQ(first_copies.size(), 2u);

    {
        // A double launch: the second program recovers nothing and, quitting, deletes
        // nothing of the first.
        scripted_prompt prompt2;
        session state2 = h.state;
        trazel_context ctx2{h.messages, state2, prompt2, nullptr, nullptr, {}};
        Commande second(ctx2);
        show_window(second);
        QApplication::processEvents();
        EXPECT_EQ(second.schematics().entries().size(), 1u);
        EXPECT_EQ(second.document().at(0, 3, 3).symbol, -1);
        place_lamp(second, {0, 8, 8});
        prompt2.answers = {true, false}; // close: yes; save: no
        EXPECT_TRUE(second.close());
        for (const auto& s : prompt2.log)
            EXPECT_NE(s.text, h.message(335));
    }
    for (int k : first_copies)
        EXPECT_TRUE(fs::exists(working_copy_path(h.dir.path(), k))) << k;
    click_tab(first, 1);
    EXPECT_EQ(first.document().at(0, 3, 3).symbol, lamp_symbol);
    EXPECT_TRUE(h.prompt.log.empty()) << h.prompt.log.front().text;
}

TEST(LostWork, CopiesOfAProgramThatEndedComeBack) {
    window_home h;
    {
        // A program that ends without closing its schematics (a crash, a power cut).
        auto first = std::make_unique<Commande>(h.ctx);
        show_window(*first);
        place_lamp(*first, {0, 3, 3});
        first->action(QStringLiteral("nouveau"))->trigger();
        place_lamp(*first, {0, 6, 6});
    }
    Commande next(h.ctx);
    show_window(next);
    next.recover_working_copies();
    EXPECT_EQ(next.schematics().entries().size(), 2u);
    EXPECT_TRUE(h.shown(h.message(335)));
    EXPECT_EQ(next.document().at(0, 6, 6).symbol, lamp_symbol);
    click_tab(next, 1);
    EXPECT_EQ(next.document().at(0, 3, 3).symbol, lamp_symbol);
}

TEST(LostWork, AWorkingCopyThatCannotBeWrittenKeepsTheSchematic) {
    window_home h(false);
    write_bytes(h.dir / "Temp", "not a folder"); // as a read-only program folder would
    lamp_file(h.dir / "cours" / "lamp.sch", "Lampe");
    Commande w(h.ctx);
    show_window(w);
    place_lamp(w, {0, 5, 5});
    w.document().title.title = "Mon travail";

    w.action(QStringLiteral("nouveau"))->trigger();
    EXPECT_TRUE(h.shown(h.message(484)));
    answer_file_dialog("lamp.sch");
    h.prompt.log.clear();
    w.action(QStringLiteral("ouvrirnormal"))->trigger();
    EXPECT_TRUE(h.shown(h.message(484)));
    EXPECT_EQ(w.schematics().entries().size(), 1u);
    EXPECT_EQ(w.document().at(0, 5, 5).symbol, lamp_symbol);
    EXPECT_EQ(w.document().title.title, "Mon travail");
    EXPECT_TRUE(w.schematics().active().file.empty());
}

TEST(LostWork, CancellingTheSaveDialogCancelsTheClosing) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    w.action(QStringLiteral("nouveau"))->trigger();
    place_lamp(w, {0, 5, 5});

    // "Fermer", "Oui" to saving, then the file dialog cancelled: the schematic stays.
    h.prompt.answers = {true};
    bool seen = false;
    cancel_file_dialog(&seen);
    w.action(QStringLiteral("fermerschéma"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(w.schematics().entries().size(), 2u);
    EXPECT_EQ(w.document().at(0, 5, 5).symbol, lamp_symbol);
    EXPECT_TRUE(fs::exists(working_copy_path(h.dir.path(), w.schematics().active().copy)));

    // Quitting the same way leaves the window open with the work.
    h.prompt.answers = {true, true}; // leave the editor: yes; save: yes
    seen = false;
    cancel_file_dialog(&seen);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(seen);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.document().at(0, 5, 5).symbol, lamp_symbol);
    EXPECT_EQ(list_working_copies(h.dir.path()).size(), 2u);
}

TEST(LostWork, CarryingAComponentKeepsItsDescription) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    w.action(QStringLiteral("utilnom"))->setChecked(true); // the nomenclature list shown
    place_lamp(w, {0, 2, 2});
    const int line = find_nomenclature_line(w.document(), "H 1");
    ASSERT_GE(line, 0);
    w.document().functional_names[static_cast<std::size_t>(line)] = "H 1  Voyant de marche";
    // Lifted, carried over the canvas, dropped elsewhere: one move, the description stays.
    click_cell(w, {0, 2, 2});
    QTest::mouseMove(w.canvas().picture(), pixel_of(w, cell_to_world({0, 6, 4})));
    click_cell(w, {0, 6, 4});
    ASSERT_EQ(w.document().at(0, 6, 4).symbol, lamp_symbol);
    EXPECT_EQ(w.document().functional_names[static_cast<std::size_t>(line)],
              "H 1  Voyant de marche");
}
