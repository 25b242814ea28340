/*
 * Tests of the main editing window, Commande, built from a trazel_context whose home is a
 * temporary folder. home_fixture copies the shipped message file, models, library and menu into
 * that folder, reads the messages and points the session's home and course at it; on_closed only
 * counts closings. Each test builds a window and checks captions from the message table, how
 * closing depends on the document mode, the loading of models, the about box and selection
 * filters, and how pelor.ini is read at load and written at close. Tests queue answers in
 * prompt.answers and read each box the window showed back from prompt.log.
 */
#include "common/codepage.h"
#include "common/file_lookup.h"
#include "common/user_prompt.h"
#include "document/course.h"
#include "test_support.h"
#include "ui/frame/commande.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

// Decodes a record of macro_record_length zero bytes; the missing-models test compares model 1
// with it.
macro_model zero_model() {
    return decode_macro(bytes(macro_record_length, 0));
}

// A program home with the shipped message file and models, and one course.
struct home_fixture {
    test::temp_dir dir;
    message_table messages;
    session state;
    scripted_prompt prompt;
    // Incremented by ctx.on_closed each time the window reports that it closed.
    int closed = 0;
    // Built from the members declared above it, which C++ constructs first, so this member must
    // stay after them.
    trazel_context ctx{messages, state, prompt, nullptr, nullptr, {}};

    home_fixture() {
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "texte.rst", dir / "texte.rst");
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "Macrocop.mac", dir / "Macrocop.mac");
        // The library and its menu (the course folder is the home): a home without them is
        // a damaged one, said in a box.
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "biblio.sym", dir / "biblio.sym");
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "Initiation" / "bibli.su", dir / "bibli.su");
        // Loads messages 1 to last_trazel_message, which the tests use to compute expected
        // captions and box texts.
        messages.read_messages(dir / "texte.rst", 1, last_trazel_message);
        state.home = dir.path();
        state.course = {"Cours", "Initiation"};
        state.course_directory = dir.path();
        // Captures this, so the fixture must outlive the window; every test declares the fixture
        // before the window.
        ctx.on_closed = [this] { ++closed; };
    }
};

} // namespace

TEST(Commande, LoadsAnEmptySchematicWithTheCaptionsOfTheMessages) {
    home_fixture h;
    Commande w(h.ctx);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.objectName(), "Commande");
    // The window opens maximized even though the test never asks for it.
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // Title, course, message 209, then the untitled name.
    const QString caption = w.windowTitle();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("PELORANDIX 3.0 Initiation") +
                                   QString::fromStdString(h.messages.message(209))))
        << caption.toStdString();
    EXPECT_TRUE(caption.endsWith(QStringLiteral(" 1)"))) << caption.toStdString();
    // Menu captions come from the message table.
    EXPECT_EQ(w.menu(QStringLiteral("fichiers"))->title().toStdString(), h.messages.message(101));
    EXPECT_EQ(w.action(QStringLiteral("fini"))->text().toStdString(), h.messages.message(110));
    EXPECT_EQ(w.action(QStringLiteral("Simuler"))->text().toStdString(), h.messages.message(146));
    EXPECT_FALSE(w.action(QStringLiteral("effaselec"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("enregistrer"))->isVisible());
    // zoomc(0), (1) and (2) stand for zooms 100, 150 and 200, as the preference tests show;
    // zoomc(1) is the default.
    EXPECT_TRUE(w.action(QStringLiteral("zoomc(1)"))->isChecked());
    // The first open schematic and its tab.
    auto* tabs = w.findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 1);
    // The only tab's data is "A1" and its text is message 337 followed by 1.
    EXPECT_EQ(tabs->tabData(0).toString(), "A1");
    EXPECT_EQ(tabs->tabText(0).toStdString(), h.messages.message(337) + "1");
    EXPECT_EQ(w.action(QStringLiteral("schem(0)"))->text().toStdString(),
              h.messages.message(336) + "1");
    // Empty live tables; the shipped models are loaded.
    EXPECT_EQ(w.document().conductor_count, -1);
    EXPECT_EQ(w.document().at(0, 0, 0).symbol, -1);
    EXPECT_GT(w.macros().loaded, 3);
    EXPECT_EQ(w.macros().models[2].columns, 2);
    EXPECT_TRUE(w.sound_flag());
    EXPECT_TRUE(h.prompt.log.empty());
    // This home has no pelor.ini: the status line says so, in the program's words.
    EXPECT_EQ(w.statusBar()->findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString(),
              h.messages.message(485));
}

TEST(Commande, ClosingAsksAndReturnsToTheStart) {
    home_fixture h;
    h.state.document_mode = mode_normal;
    Commande w(h.ctx);
    w.show();
    // Per the comment, 0 at [3][20] marks a running timer; after the accepted close it reads -1,
    // so closing resets it.
    w.document().instance_table[3][20] = 0; // a running timer

    // A "No" answer makes close() return false: on_closed is not called and the session mode is
    // unchanged.
    h.prompt.answers = {false};
    EXPECT_FALSE(w.close()); // "No": the window stays
    ASSERT_EQ(h.prompt.log.size(), 1u);
    EXPECT_EQ(h.prompt.log[0].kind, "yes_no");
    EXPECT_EQ(h.prompt.log[0].text, h.messages.message(236));
    EXPECT_EQ(h.prompt.log[0].title, "PELORANDIX 3.0");
    EXPECT_EQ(h.closed, 0);
    EXPECT_EQ(h.state.document_mode, mode_normal);

    // A "Yes" answer closes the window, calls on_closed once and sets the mode back to
    // mode_exercise_by_number.
    h.prompt.answers = {true};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(h.closed, 1);
    EXPECT_EQ(h.state.document_mode, mode_exercise_by_number);
    EXPECT_EQ(w.document().instance_table[3][20], -1);
}

TEST(Commande, AuthorModeClosesWithoutQuestionAndShowsTheAuthorSave) {
    home_fixture h;
    h.state.document_mode = mode_author;
    // The author's new-exercise entry: the window starts empty.
    h.state.new_exercise_entry = true;
    h.state.exercise_number = 1;
    Commande w(h.ctx);
    EXPECT_TRUE(w.action(QStringLiteral("enregistrer"))->isVisible());
    // Streaming n names the action when the check fails.
    for (const char* n : {"enregistrersous", "nouveau", "enregistrer_normal", "ouvrirnormal"})
        EXPECT_FALSE(w.action(QString::fromUtf8(n))->isVisible()) << n;
    w.show();
    // No box is logged: author mode closes without the yes/no question.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(h.prompt.log.empty());
    EXPECT_EQ(h.closed, 1);
    EXPECT_EQ(h.state.document_mode, mode_exercise_by_number);
}

TEST(Commande, ExerciseModeDisablesNewAndClearAll) {
    home_fixture h;
    h.state.document_mode = mode_exercise_by_number;
    Commande w(h.ctx);
    EXPECT_FALSE(w.action(QStringLiteral("effacer"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("nouveau"))->isEnabled());
}

TEST(Commande, MissingModelsFileGivesNoModelsAndCreatesNothing) {
    home_fixture h;
    fs::remove(h.dir / "Macrocop.mac");
    Commande w(h.ctx);
    EXPECT_EQ(w.macros().loaded, 0);
    // With the file missing, nothing is loaded and model 1 equals a decoded all-zero record.
    EXPECT_EQ(w.macros().models[1], zero_model());
    EXPECT_FALSE(fs::exists(h.dir / "Macrocop.mac"));
    // Said once, with the file's name and what it means.
    ASSERT_EQ(h.prompt.log.size(), 1u);
    // The single box holds the models path and message 747.
    EXPECT_NE(h.prompt.log[0].text.find((h.dir / "Macrocop.mac").string()), std::string::npos);
    EXPECT_NE(h.prompt.log[0].text.find(h.messages.message(747)), std::string::npos);
}

TEST(Commande, AboutBoxAndPreferenceChecks) {
    home_fixture h;
    Commande w(h.ctx);
    w.action(QStringLiteral("apropo"))->trigger();
    ASSERT_EQ(h.prompt.log.size(), 1u);
    // The box title is message 208 followed by the program name.
    EXPECT_EQ(h.prompt.log[0].title, h.messages.message(208) + "PELORANDIX 3.0");
    EXPECT_NE(h.prompt.log[0].text.find("\nPELORANDIX 3.0\n"), std::string::npos);

    // Unticking the last selection filter ticks the components again.
    w.action(QStringLiteral("sélec(0)"))->setChecked(false);
    w.action(QStringLiteral("sélec(2)"))->setChecked(false);
    w.action(QStringLiteral("sélec(1)"))->setChecked(false);
    EXPECT_TRUE(w.action(QStringLiteral("sélec(1)"))->isChecked());

    // Fondblanc and Fondgris are exclusive: choosing white unticks grey.
    w.action(QStringLiteral("Fondblanc"))->trigger();
    EXPECT_EQ(w.page_colour(), QColor(Qt::white));
    EXPECT_FALSE(w.action(QStringLiteral("Fondgris"))->isChecked());
}

TEST(Commande, PreferencesAreReadAtLoadAndWrittenAtClose) {
    home_fixture h;
    h.state.document_mode = mode_normal;
    const fs::path ini = h.dir / "pelor.ini";
    // Keyword lines in cp1252 with CRLF endings; zoom, nom and prénom take their value from the
    // next line, and fin ends the file.
    test::write_bytes(ini, utf8_to_cp1252("blanc\r\ngrillenon\r\nsonnon\r\nzoom\r\n200\r\nnom\r\n"
                                          "Durand\r\nprénom\r\nÉlise\r\nchrononon\r\n"
                                          "photodomes\r\nfin\r\n"));
    {
        Commande w(h.ctx);
        EXPECT_EQ(w.page_colour(), QColor(Qt::white));
        EXPECT_TRUE(w.action(QStringLiteral("Fondblanc"))->isChecked());
        EXPECT_FALSE(w.action(QStringLiteral("grilleouinon"))->isChecked());
        EXPECT_FALSE(w.action(QStringLiteral("sonouinon"))->isChecked());
        // zoom 200 selects zoomc(2).
        EXPECT_TRUE(w.action(QStringLiteral("zoomc(2)"))->isChecked());
        EXPECT_FALSE(w.action(QStringLiteral("listevisu_chrono"))->isChecked());
        EXPECT_FALSE(w.tool(23)->isChecked()) << "the chronogram button follows its item";
        // photodomes selects phototype(1).
        EXPECT_TRUE(w.action(QStringLiteral("phototype(1)"))->isChecked());
        EXPECT_EQ(trim(w.document().title.name), "Durand");
        EXPECT_EQ(trim(w.document().title.first_name), "Élise");
        // Absent lines keep the design states.
        EXPECT_TRUE(w.action(QStringLiteral("visuéquip"))->isChecked());

        // What the user changes is written at close, the name lines as the file has them.
        w.action(QStringLiteral("Fondgris"))->trigger();
        w.action(QStringLiteral("grilleouinon"))->trigger();
        w.action(QStringLiteral("zoomc(0)"))->trigger();
        w.action(QStringLiteral("phototype(2)"))->trigger();
        w.show();
        // Answers the closing question so that close() goes on and writes the file.
        h.prompt.answers = {true};
        EXPECT_TRUE(w.close());
    }
    // All keyword lines are written in a fixed order, including those absent from the input, with
    // the changes: grey page, grid on, zoomc(0) as zoom 100, and phototype(2) as photoperso.
    EXPECT_EQ(cp1252_to_utf8(test::read_bytes(ini)),
              "gris\r\ngrilleoui\r\nsonnon\r\nnomenoui\r\nequioui\r\npointoui\r\nborneoui\r\n"
              "margenon\r\nzoom\r\n100\r\nnom\r\nDurand\r\nprénom\r\nÉlise\r\nchrononon\r\n"
              "photoperso\r\nphotooui\r\nfin\r\n");
}

TEST(Commande, UnusablePreferencesAreSaidAndTheWindowStillWorks) {
    struct Case {
        const char* what;
        std::string content; // empty: pelor.ini is a folder, neither read nor written
        int status;
        int zoom;
    };
    // Status 0 means an empty status line; in every case zoom stays 150 with zoomc(1) checked.
    const Case cases[] = {
        {"a folder", "", 543, 150},
        {"a zoom no screen can show", "zoom\r\n0\r\nfin\r\n", 0, 150},
        {"a huge zoom", "zoom\r\n99999\r\nfin\r\n", 0, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        home_fixture h;
        h.state.document_mode = mode_normal;
        const fs::path ini = h.dir / "pelor.ini";
        // A folder, with an entry inside it, at the path of pelor.ini.
        if (c.content.empty())
            fs::create_directories(ini / "inside");
        else
            test::write_bytes(ini, c.content);
        Commande w(h.ctx);
        const QLabel* status = w.statusBar()->findChild<QLabel*>(QStringLiteral("Etiquette1"));
        // Status 0 expects an empty label; other numbers expect that message.
        EXPECT_EQ(status->text().toStdString(), c.status ? h.messages.message(c.status) : "");
        EXPECT_EQ(w.prefs().zoom, c.zoom);
        EXPECT_TRUE(w.action(QStringLiteral("zoomc(1)"))->isChecked());
        w.show();
        h.prompt.answers = {true};
        EXPECT_TRUE(w.close()) << "a file that cannot be written does not keep the window open";
        EXPECT_EQ(h.closed, 1);
        // log[1] is the closing question; log[0] is the inform box about the unusable file.
        if (c.content.empty()) {
            // Said once, with the file's name, before the closing question.
            ASSERT_EQ(h.prompt.log.size(), 2u);
            EXPECT_EQ(h.prompt.log[0].kind, "inform");
            EXPECT_NE(h.prompt.log[0].text.find(ini.string()), std::string::npos);
        }
    }
}
