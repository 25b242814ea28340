// The file commands of the main window, driven as a user would: menus, dialog, tabs.

#include "common/codepage.h"
#include "common/user_prompt.h"
#include "document/open_schematics.h"
#include "document/schematic_file.h"
#include "test_support.h"
#include "ui/document/cartouche.h"
#include "ui/document/ouvrirfichier.h"
#include "ui/frame/commande.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

struct home_fixture {
    test::temp_dir dir;
    message_table messages;
    session state;
    scripted_prompt prompt;
    trazel_context ctx{messages, state, prompt, nullptr, nullptr, {}};

    home_fixture() {
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "texte.rst", dir / "texte.rst");
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "pelor.ini", dir / "pelor.ini");
        for (const char* f : {"Macrocop.mac", "biblio.sym"})
            fs::copy_file(fs::path(PELOR_TEST_HOME) / f, dir / f);
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "Initiation" / "bibli.su", dir / "bibli.su");
        fs::create_directory(dir / "Temp");
        fs::create_directory(dir / "travail");
        messages.read_messages(dir / "texte.rst", 1, 700);
        state.home = dir.path();
        state.course = {"Cours", "Initiation"};
        state.course_directory = dir.path();
    }
};

// Answers the next file dialog with a name typed in `folder`, then OK.
void answer_dialog(ouvrirfichier& d, const fs::path& folder, const std::string& name) {
    QTimer::singleShot(0, &d, [&d, folder, name] {
        d.set_directory(folder);
        // The lists follow the folder as a click in the folder list would.
        d.findChild<QLineEdit*>(QStringLiteral("Texte1"))->setText(QString::fromStdString(name));
        d.accept_clicked();
        if (d.isVisible()) d.reject();
    });
}

void place_symbol(Commande& w, int folio, int col, int row) {
    cell& c = w.document().at(folio, col, row);
    c.symbol = 5;
    c.orientation = 0;
    c.functional_name = "KM001";
}

} // namespace

TEST(FilesUi, SaveAsThenOpenAgainInASecondSchematic) {
    home_fixture h;
    Commande w(h.ctx);
    place_symbol(w, 0, 2, 3);
    w.document().title.title = "Marche-arrêt";

    // The dialog opens on the home's folder the first time: point it at "travail".
    w.file_dialog().set_directory(h.dir / "travail");
    answer_dialog(w.file_dialog(), h.dir / "travail", "plan");
    ASSERT_TRUE(w.save_schematic_as(false));
    EXPECT_TRUE(fs::exists(h.dir / "travail" / "plan.sch"));
    EXPECT_EQ(w.schematics().active().file, h.dir / "travail" / "plan.sch");
    EXPECT_NE(w.windowTitle().toStdString().find("Marche-arrêt (plan.sch)"), std::string::npos)
        << w.windowTitle().toStdString();
    auto* tabs = w.findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    EXPECT_EQ(tabs->tabText(0), "plan.sch");
    EXPECT_EQ(w.action(QStringLiteral("schem(1)"))->text().toStdString(),
              h.messages.message(338) + (h.dir / "travail" / "plan.sch").string());

    // "Enregistrer" with a known name writes without asking.
    w.document().at(0, 2, 3).functional_name = "KM002";
    ASSERT_TRUE(w.save_schematic_as(true));
    read_report report;
    EXPECT_EQ(read_schematic(h.dir / "travail" / "plan.sch", report).at(0, 2, 3).functional_name,
              "KM002");

    // "Nouveau", then open another copy of the plan: a third entry, and the file comes back
    // as it was.
    fs::copy_file(h.dir / "travail" / "plan.sch", h.dir / "travail" / "copie.sch");
    w.new_schematic();
    EXPECT_EQ(w.schematics().active_number(), 2);
    EXPECT_EQ(w.document().at(0, 2, 3).symbol, -1);
    answer_dialog(w.file_dialog(), h.dir / "travail", "copie.sch");
    w.open_schematic();
    EXPECT_EQ(w.schematics().active_number(), 3);
    EXPECT_EQ(w.document().at(0, 2, 3).functional_name, "KM002");
    EXPECT_EQ(tabs->count(), 3);

    // Switching by the tab strip parks and brings back each schematic.
    w.switch_schematic(1);
    EXPECT_EQ(trim(w.document().title.title), "Marche-arrêt");
    EXPECT_EQ(tabs->tabData(tabs->currentIndex()).toString(), "A1");
    w.switch_schematic(2);
    EXPECT_EQ(w.document().at(0, 2, 3).symbol, -1);
    EXPECT_TRUE(h.prompt.log.empty()) << h.prompt.log.front().text;
}

TEST(FilesUi, DialogRefusesNamesAsTheRulesSay) {
    home_fixture h;
    Commande w(h.ctx);
    ouvrirfichier& d = w.file_dialog();
    test::write_bytes(h.dir / "travail" / "exist.sch", std::string(document_record_length, '\0'));

    // Opening a typed name that is not in the list.
    d.set_save_mode(false);
    d.set_pattern("*.exo;*.sch");
    answer_dialog(d, h.dir / "travail", "absent.sch");
    EXPECT_FALSE(d.run());
    ASSERT_FALSE(h.prompt.log.empty());
    EXPECT_EQ(h.prompt.log.back().text,
              h.messages.message(449) + "absent.sch" + h.messages.message(450));
    EXPECT_EQ(h.prompt.log.back().title, h.messages.message(290));

    // Opening a name with an extension the pattern does not allow.
    answer_dialog(d, h.dir / "travail", "notes.txt");
    EXPECT_FALSE(d.run());
    EXPECT_EQ(h.prompt.log.back().text, h.messages.message(446) + "notes.txt");

    // Saving ".sch" alone is refused; saving over an existing file asks first.
    d.set_save_mode(true);
    d.set_pattern("*.sch");
    answer_dialog(d, h.dir / "travail", ".sch");
    EXPECT_FALSE(d.run());
    EXPECT_EQ(h.prompt.log.back().text, h.messages.message(446) + ".sch");
    h.prompt.answers = {false};
    answer_dialog(d, h.dir / "travail", "exist");
    EXPECT_FALSE(d.run());
    EXPECT_EQ(h.prompt.log.back().text, h.messages.message(447) + "exist.sch");
    EXPECT_EQ(h.prompt.log.back().title, h.messages.message(448));
    h.prompt.answers = {true};
    answer_dialog(d, h.dir / "travail", "exist.txt");
    EXPECT_TRUE(d.run());
    EXPECT_EQ(d.chosen_path(), h.dir / "travail" / "exist.sch");
}

TEST(FilesUi, FailedSaveSaysWhyKeepsTheTablesAndAsksAgain) {
    home_fixture h;
    Commande w(h.ctx);
    place_symbol(w, 1, 4, 4);
    fs::create_directory(h.dir / "travail" / "bloque.sch"); // a folder where the file should go
    bool second = false;
    QTimer::singleShot(0, &w.file_dialog(), [&] {
        auto& d = w.file_dialog();
        d.set_directory(h.dir / "travail");
        d.findChild<QLineEdit*>(QStringLiteral("Texte1"))->setText(QStringLiteral("bloque"));
        h.prompt.answers = {true}; // "replace?": yes
        d.accept_clicked();
        // After the error the dialog comes back: give up this time.
        QTimer::singleShot(0, &d, [&] {
            second = d.isVisible();
            d.reject();
        });
    });
    EXPECT_FALSE(w.save_schematic_as(false));
    EXPECT_TRUE(second);
    bool error_shown = false;
    for (const auto& s : h.prompt.log)
        error_shown |= s.text == h.messages.message(228);
    EXPECT_TRUE(error_shown);
    EXPECT_EQ(w.document().at(1, 4, 4).symbol, 5);
    EXPECT_TRUE(w.schematics().active().file.empty());
}

TEST(FilesUi, WorkingCopiesLeftByAnEarlierRunComeBack) {
    home_fixture h;
    schematic two, five;
    two.title.title = "deux";
    five.title.title = "cinq";
    save_schematic(working_copy_path(h.dir.path(), 2), two);
    save_schematic(working_copy_path(h.dir.path(), 5), five);
    Commande w(h.ctx);
    w.recover_working_copies();
    std::vector<int> numbers;
    for (const auto& e : w.schematics().entries())
        numbers.push_back(e.number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(w.schematics().active_number(), 5);
    EXPECT_EQ(trim(w.document().title.title), "cinq");
    ASSERT_FALSE(h.prompt.log.empty());
    EXPECT_EQ(h.prompt.log.front().text, h.messages.message(335));
    auto* tabs = w.findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabData(tabs->currentIndex()).toString(), "A5");
    // Closing schematic 5 removes its working copy and shows the first remaining one.
    w.close_schematic();
    EXPECT_FALSE(fs::exists(working_copy_path(h.dir.path(), 5)));
    EXPECT_EQ(w.schematics().active_number(), 1);
    // Closing the window asks for nothing here (nothing drawn) and leaves no working copy.
    h.prompt.answers = {true};
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(list_working_copies(h.dir.path()).empty());
}

TEST(FilesUi, TitleBlockDialogFollowsTheModeAndKeepsNameDefaults) {
    home_fixture h;
    title_block tb;
    tb.title = "Titre";
    preferences prefs;
    prefs.name_default = "Durand";
    bool changed = false;
    {
        Cartouche c(h.messages, mode_exercise_by_number, tb, prefs, changed);
        EXPECT_FALSE(c.findChild<QLineEdit*>(QStringLiteral("Texte3"))->isEnabled());
        EXPECT_FALSE(c.findChild<QPlainTextEdit*>(QStringLiteral("Texte4"))->isEnabled());
        EXPECT_TRUE(c.findChild<QLineEdit*>(QStringLiteral("Texte1"))->isEnabled());
        EXPECT_EQ(c.findChild<QLineEdit*>(QStringLiteral("Texte1"))->text(),
                  ""); // no default in mode 1
    }
    {
        Cartouche c(h.messages, mode_normal, tb, prefs, changed);
        auto* name = c.findChild<QLineEdit*>(QStringLiteral("Texte1"));
        EXPECT_EQ(name->text(), "Durand"); // an empty name takes the default
        name->clear();
        QTest::keyClicks(name, QStringLiteral("  Petit "));
        c.findChild<QLineEdit*>(QStringLiteral("Texte3"))->setText(QStringLiteral("  Schéma n°2 "));
        c.findChild<QPushButton*>(QStringLiteral("Commande1"))->click();
    }
    EXPECT_EQ(trim(tb.name), "Petit");
    EXPECT_EQ(tb.title, fit_fixed("Schéma n°2", 50));
    EXPECT_EQ(prefs.name_default, "Petit");
    EXPECT_TRUE(changed);
    {
        Cartouche c(h.messages, mode_exercise_file, tb, prefs, changed);
        EXPECT_FALSE(c.findChild<QLineEdit*>(QStringLiteral("Texte1"))->isEnabled());
        EXPECT_FALSE(changed); // cleared when the dialog loads
    }
}
