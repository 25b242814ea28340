// Exercises in the main window, from the start dialog to its return: a pupil opens an
// exercise by its number, an author writes a new exercise into the course, withdraws one,
// and the window offers in each mode what that mode allows.

#include "document/course.h"
#include "document/exercise_collection.h"
#include "document/start_choices.h"
#include "ui/common/qt_text.h"
#include "ui/document/cartouche.h"
#include "ui/frame/start_dialog.h"
#include "ui/frame/start_procedure.h"
#include "ui/teaching/check_windows.h"
#include "ui_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

// The shipped home with its "cours" folder made a course of `count` exercises: exercise i
// has a lamp in column i of folio 1, the title "Exercice i" and the statement "Énoncé i".
struct course_home : window_home {
    fs::path course = dir / "cours";
    explicit course_home(int count = 0) {
        write_course_description(course, {"Cours", "Essai"});
        for (int i = 1; i <= count; ++i) {
            schematic s;
            s.title.title = "Exercice " + std::to_string(i);
            s.title.comments = "Énoncé " + std::to_string(i);
            cell& c = s.at(0, i, 1);
            c.symbol = lamp_symbol;
            c.orientation = 0;
            c.instance = 1;
            c.functional_name = "H" + std::to_string(i);
            save_exercise(course, i, s);
        }
    }
    // The choice the start dialog makes for exercise n of a course folder.
    start_choice choice(const fs::path& folder, int n, bool author) const {
        for (const auto& node : exercise_tree(list_courses(dir.path()), messages))
            if (node.course.directory == folder)
                return choose_exercise(node, node.exercises.at(static_cast<std::size_t>(n - 1)),
                                       author, messages);
        ADD_FAILURE() << "no course " << folder;
        return {};
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const auto& x : list_exercises(course))
            out.push_back(x.title);
        return out;
    }
};

void copy_course(const fs::path& from, const fs::path& to) {
    fs::copy(from, to, fs::copy_options::recursive);
}

// Lets the main window that closed go, as the event loop does.
void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The title-block dialog answered with a title and, when given, a statement.
void answer_title_block(const std::string& title, const std::string* statement = nullptr,
                        bool* seen = nullptr) {
    when_shown<Cartouche>(
        [title, statement](Cartouche& d) {
            d.findChild<QLineEdit*>(QStringLiteral("Texte3"))->setText(qs(title));
            if (statement)
                d.findChild<QPlainTextEdit*>(QStringLiteral("Texte4"))
                    ->setPlainText(qs(*statement));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Commande1")),
                              Qt::LeftButton);
        },
        seen);
}

Commande& started(start_procedure& p) {
    Commande* w = p.main_window();
    EXPECT_NE(w, nullptr);
    w->resize(1400, 900);
    QApplication::processEvents();
    return *w;
}

QString tab_text(Commande& w) {
    auto* tabs = w.findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    return tabs->tabText(tabs->currentIndex());
}

} // namespace

TEST(ExerciseUi, APupilOpensExercisesByNumberFromTheShippedCourse) {
    course_home h;
    const fs::path initiation = h.dir / "Initiation";
    copy_course(fs::path(PELOR_TEST_HOME) / "Initiation", initiation);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    int finished = 0;
    QObject::connect(&p, &start_procedure::finished, [&] { ++finished; });

    // Exercise 4 chosen in the dialog as the pupil does; 9 and 10 use side files ending in
    // "09" and "10".
    for (int n : {4, 9, 10}) {
        SCOPED_TRACE(n);
        if (n == 4) {
            start_dialog& d = p.dialog();
            d.show();
            d.show_panel(start_dialog::panel::exercises);
            auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("Arbre1"));
            const exercise_header h4 = read_exercise_header(initiation, 4);
            QTreeWidgetItem* item = nullptr;
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                for (int k = 0; k < tree->topLevelItem(i)->childCount(); ++k)
                    if (tree->topLevelItem(i)->child(k)->text(0) == qs("4 - " + h4.title))
                        item = tree->topLevelItem(i)->child(k);
            ASSERT_NE(item, nullptr);
            tree->setCurrentItem(item);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Commande2")),
                              Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        } else {
            p.start(h.choice(initiation, n, false));
        }
        Commande& w = started(p);
        const course_description course = *read_course_description(initiation);
        read_report report;
        const schematic expected = open_exercise(initiation, n, report);
        const exercise_header header = read_exercise_header(initiation, n);

        EXPECT_TRUE(h.state.pupil_exercise());
        EXPECT_EQ(w.document().cell_grid, expected.cell_grid);
        EXPECT_EQ(w.document().conductor_count, expected.conductor_count);
        EXPECT_EQ(w.document().text_table, expected.text_table);
        EXPECT_EQ(w.document().title.title, header.title);
        EXPECT_EQ(w.document().title.comments, header.statement);
        EXPECT_EQ(w.windowTitle().toStdString(), "PELORANDIX 3.0 " + course.name + " " +
                                                     course.kind + h.message(210) + header.title);
        auto* strip = w.findChild<QPlainTextEdit*>(QStringLiteral("Texte3"));
        EXPECT_TRUE(strip->isVisible());
        std::string statement = header.statement;
        std::erase(statement, '\r');
        EXPECT_EQ(strip->toPlainText().toStdString(), statement);
        // The statements run over several lines: the strip opens tall enough to read what
        // to do (its whole text fits, no scrolling).
        EXPECT_GE(strip->height(), 4 * strip->fontMetrics().lineSpacing());
        EXPECT_EQ(strip->verticalScrollBar()->maximum(), 0) << "the statement is cut";
        EXPECT_EQ(tab_text(w).toStdString(), fill_message(h.message(534), {std::to_string(n)}));
        EXPECT_EQ(w.action(QStringLiteral("schem(1)"))->text().toStdString(),
                  h.message(338) + fill_message(h.message(534), {std::to_string(n)}));
        // What the window tells the commands that depend on the exercise.
        EXPECT_EQ(w.document_mode(), mode_exercise_by_number);
        EXPECT_EQ(w.exercise_number(), n);
        EXPECT_TRUE(w.exercise_in_collection());
        EXPECT_EQ(w.course_directory(), initiation);
        EXPECT_TRUE(h.prompt.log.empty()) << h.prompt.log.front().text;

        // Closing asks, then the dialog comes back with the exercise still chosen.
        h.prompt.answers = {true};
        w.close();
        settle();
        EXPECT_EQ(p.main_window(), nullptr);
        EXPECT_TRUE(p.dialog().isVisible());
        EXPECT_EQ(h.state.document_mode, mode_exercise_by_number);
        h.prompt.log.clear();
    }
    EXPECT_EQ(p.dialog().current_panel(), start_dialog::panel::exercises);
    EXPECT_EQ(finished, 0);
    p.dialog().close();
    EXPECT_EQ(finished, 1);
}

TEST(ExerciseUi, AnExerciseBeyondTheEndOpensEmptyWithAClearMessage) {
    course_home h(2);
    h.state.document_mode = mode_exercise_by_number;
    h.state.course_directory = h.course;
    h.state.exercise_number = 7;
    Commande w(h.ctx);
    ASSERT_EQ(h.prompt.log.size(), 1u);
    EXPECT_EQ(h.prompt.log[0].text.rfind(fill_message(h.message(537), {"7", ""}), 0), 0u)
        << h.prompt.log[0].text;
    EXPECT_EQ(w.document().at(0, 1, 1).symbol, -1);
}

TEST(ExerciseUi, AnAuthorWritesANewExerciseIntoTheCourse) {
    course_home h(2);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    const start_choice choice = h.choice(h.course, 3, true);
    ASSERT_TRUE(choice.new_exercise_entry);
    p.start(choice);
    Commande& w = started(p);
    EXPECT_TRUE(h.state.author_work());
    EXPECT_EQ(w.document().at(0, 1, 1).symbol, -1) << "a new exercise starts empty";
    // The new exercise goes by the number it will take, not yet in the collection.
    EXPECT_EQ(w.document_mode(), mode_author);
    EXPECT_EQ(w.exercise_number(), 3);
    EXPECT_FALSE(w.exercise_in_collection());
    QSignalSpy changed(&w, &Commande::document_changed);
    EXPECT_EQ(w.windowTitle().toStdString(),
              "PELORANDIX 3.0 Essai Cours" + h.message(210) + h.message(22));

    // Without a title the save asks for one in the title block; then it writes exercise 3.
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 5, 5});
    ASSERT_EQ(w.document().at(0, 5, 5).symbol, lamp_symbol);
    bool asked = false;
    const std::string statement = "Branchez le voyant H1 entre L et N.";
    answer_title_block("Voyant de présence tension", &statement, &asked);
    click_tool(w, 2);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(h.shown(h.message(226)));
    EXPECT_EQ(h.titles(),
              (std::vector<std::string>{"Exercice 1", "Exercice 2", "Voyant de présence tension"}));
    EXPECT_EQ(read_exercise_header(h.course, 3).statement, statement);
    read_report report;
    EXPECT_EQ(open_exercise(h.course, 3, report).at(0, 5, 5).symbol, lamp_symbol);
    EXPECT_EQ(w.statusBar()->findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString(),
              fill_message(h.message(540), {"3", "Essai"}));
    EXPECT_NE(w.windowTitle().toStdString().find("Voyant de présence tension"), std::string::npos);
    EXPECT_TRUE(w.exercise_in_collection());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(w.findChild<QPlainTextEdit*>(QStringLiteral("Texte3"))->toPlainText().toStdString(),
              statement);

    // Saved: closing asks nothing, and the dialog offers the new exercise, chosen.
    h.prompt.log.clear();
    w.close();
    settle();
    EXPECT_TRUE(h.prompt.log.empty());
    ASSERT_TRUE(p.dialog().isVisible());
    auto* tree = p.dialog().findChild<QTreeWidget*>(QStringLiteral("Arbre1"));
    EXPECT_TRUE(
        tree->currentItem()->text(0).endsWith(QStringLiteral(" - Voyant de présence tension")))
        << tree->currentItem()->text(0).toStdString();
}

TEST(ExerciseUi, AnAuthorWithdrawsAnExerciseLeftWithoutTitle) {
    course_home h(5);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    p.start(h.choice(h.course, 3, true));
    Commande& w = started(p);
    EXPECT_EQ(w.document().title.title, "Exercice 3");
    EXPECT_EQ(w.document().at(0, 3, 1).symbol, lamp_symbol);
    const std::string before = read_bytes(h.course / "exercice.tx");

    // The title emptied; the author refuses to withdraw it: nothing changes.
    answer_title_block("");
    w.edit_title_block();
    answer_title_block("");
    h.prompt.answers = {false};
    w.action(QStringLiteral("enregistrer"))->trigger();
    EXPECT_TRUE(h.shown(fill_message(h.message(539), {"3", "Exercice 3"})));
    EXPECT_EQ(read_bytes(h.course / "exercice.tx"), before);
    EXPECT_EQ(p.main_window(), &w);

    // Agreed: exercise 3 goes, 4 and 5 become 3 and 4, and the window closes.
    answer_title_block("");
    h.prompt.answers = {true};
    w.action(QStringLiteral("enregistrer"))->trigger();
    EXPECT_TRUE(h.shown(h.message(321)));
    settle();
    EXPECT_EQ(p.main_window(), nullptr);
    EXPECT_TRUE(p.dialog().isVisible());
    EXPECT_EQ(h.titles(),
              (std::vector<std::string>{"Exercice 1", "Exercice 2", "Exercice 4", "Exercice 5"}));
    read_report report;
    EXPECT_EQ(open_exercise(h.course, 3, report).at(0, 4, 1).symbol, lamp_symbol);
}

TEST(ExerciseUi, AuthorSavesThatCannotBeMadeLeaveTheCollectionAsItWas) {
    course_home h(2);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);

    // A new exercise left without a title: nothing is written, the drawing stays.
    p.start(h.choice(h.course, 3, true));
    Commande& w = started(p);
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 6, 6});
    answer_title_block("");
    click_tool(w, 2);
    EXPECT_EQ(h.titles().size(), 2u);
    EXPECT_FALSE(h.shown(h.message(321)));
    EXPECT_EQ(p.main_window(), &w);
    EXPECT_EQ(w.document().at(0, 6, 6).symbol, lamp_symbol);

    // The collection's main file cannot be replaced: said, and no file of it changes.
    const std::string headers = read_bytes(h.course / "exercice.tx");
    fs::rename(h.course / "exercice.ex", h.course / "saved.ex");
    fs::create_directory(h.course / "exercice.ex");
    fs::create_directory(h.course / "exercice.ex" / "inside");
    answer_title_block("Titre");
    h.prompt.log.clear();
    click_tool(w, 2);
    ASSERT_FALSE(h.prompt.log.empty());
    const std::string said = h.prompt.log.back().text;
    EXPECT_NE(said.find(h.message(541)), std::string::npos) << said;
    EXPECT_EQ(read_bytes(h.course / "exercice.tx"), headers);
    EXPECT_FALSE(fs::exists(h.course / "exercice.l03"));

    // Closing with that unsaved work asks; "Non" closes without writing anything.
    h.prompt.log.clear();
    h.prompt.answers = {false};
    w.close();
    settle();
    ASSERT_EQ(h.prompt.log.size(), 1u);
    EXPECT_EQ(h.prompt.log[0].text, h.message(538));
    EXPECT_EQ(p.main_window(), nullptr);
    EXPECT_EQ(read_bytes(h.course / "exercice.tx"), headers);
}

TEST(ExerciseUi, EachModeOffersItsCommands) {
    struct Case {
        int mode;
        bool nouveau_visible, nouveau_enabled, open_visible, save_visible, author_visible;
        bool clear_enabled, open_button, strip;
    };
    const Case cases[] = {
        {mode_normal, true, true, true, true, false, true, true, false},
        {mode_exercise_by_number, true, false, true, true, false, false, true, true},
        {mode_author, false, false, false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        course_home h(1);
        h.state.document_mode = c.mode;
        h.state.course_directory = h.course;
        h.state.course = {"Cours", "Essai"};
        h.state.exercise_number = 1;
        Commande w(h.ctx);
        show_window(w);
        auto visible = [&](const char* n) { return w.action(QString::fromUtf8(n))->isVisible(); };
        auto enabled = [&](const char* n) { return w.action(QString::fromUtf8(n))->isEnabled(); };
        auto check = [&] {
            EXPECT_EQ(visible("nouveau"), c.nouveau_visible);
            EXPECT_EQ(enabled("nouveau"), c.nouveau_enabled);
            EXPECT_EQ(visible("ouvrirnormal"), c.open_visible);
            EXPECT_EQ(visible("enregistrer_normal"), c.save_visible);
            EXPECT_EQ(visible("enregistrersous"), c.save_visible);
            EXPECT_EQ(visible("enregistrer"), c.author_visible);
            EXPECT_EQ(enabled("enregistrer"), c.author_visible);
            EXPECT_EQ(enabled("effacer"), c.clear_enabled);
            EXPECT_EQ(tool_button(w, 1)->isEnabled(), c.open_button);
            EXPECT_TRUE(tool_button(w, 2)->isEnabled());
            // No new text or frame in an exercise opened by number.
            EXPECT_EQ(tool_button(w, 16)->isEnabled(), c.mode != mode_exercise_by_number);
            EXPECT_EQ(tool_button(w, 17)->isEnabled(), c.mode != mode_exercise_by_number);
            EXPECT_EQ(w.findChild<QPlainTextEdit*>(QStringLiteral("Texte3"))->isVisible(), c.strip);
        };
        check();
        // The save button saves as the mode does.
        EXPECT_EQ(w.tool(2)->toolTip().toStdString(), h.message(c.author_visible ? 105 : 238));
        // Simulating takes the file, editing and library commands away; leaving gives back
        // what the mode allows.
        click_tool(w, 6);
        ASSERT_TRUE(w.simulating());
        EXPECT_FALSE(enabled("effacer"));
        EXPECT_FALSE(w.menu(QStringLiteral("fichiers"))->isEnabled());
        for (int k : {1, 2, 4, 9, 10, 19, 20, 16, 17})
            EXPECT_FALSE(tool_button(w, k)->isEnabled()) << k;
        click_tool(w, 7);
        ASSERT_FALSE(w.simulating());
        check();
        h.prompt.answers = {true};
        w.close();
    }
}

TEST(ExerciseUi, ShiftDuplicatesInAuthorWorkAsInFreeWork) {
    course_home h(1);
    h.state.document_mode = mode_author;
    h.state.course_directory = h.course;
    h.state.exercise_number = 1;
    Commande w(h.ctx);
    show_window(w);
    // Exercise 1's lamp, chosen with a rubber band around it.
    canvas_picture* pic = w.canvas().picture();
    const QPoint a = pixel_of(w, {2, 2}), b = pixel_of(w, {25, 25});
    QTest::mousePress(pic, Qt::LeftButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), pic->mapToGlobal(QPointF(b)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
    QTest::mouseRelease(pic, Qt::LeftButton, {}, b);
    ASSERT_FALSE(w.selection().empty());
    QApplication::setActiveWindow(&w);
    QTest::keyPress(&w, Qt::Key_Shift);
    EXPECT_TRUE(w.action(QStringLiteral("copier"))->isChecked());
    QTest::keyRelease(&w, Qt::Key_Shift);
    EXPECT_FALSE(w.action(QStringLiteral("copier"))->isChecked());
    // A preset of the selection filters drops the selection.
    auto* presets = w.findChild<QComboBox*>(QStringLiteral("ListeModifiable1"));
    presets->setCurrentIndex(2);
    emit presets->activated(2);
    EXPECT_TRUE(w.selection().empty());
    EXPECT_FALSE(w.action(QStringLiteral("sélec(0)"))->isChecked());
    EXPECT_TRUE(w.action(QStringLiteral("sélec(1)"))->isChecked());
}

TEST(ExerciseUi, TheExpectedBehaviourIsWrittenWithTheAuthorSave) {
    course_home h(1);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    p.start(h.choice(h.course, 1, true));
    Commande& w = started(p);
    const fs::path scenario = exercise_scenario_path(h.course, 1);
    ASSERT_FALSE(fs::exists(scenario));

    QString text = QStringLiteral("expect H1 off\n");
    auto edit = [&] {
        when_shown<scenario_editor>([&](scenario_editor& d) {
            d.findChild<QPlainTextEdit*>(QStringLiteral("Texte1"))->setPlainText(text);
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        w.action(QStringLiteral("comportement"))->trigger();
    };
    // Written only by the author save.
    edit();
    EXPECT_FALSE(fs::exists(scenario));
    click_tool(w, 2);
    ASSERT_TRUE(fs::exists(scenario));
    EXPECT_EQ(read_bytes(scenario), "expect H1 off\n");
    EXPECT_EQ(read_exercise_header(h.course, 1).title, "Exercice 1");

    // Edited again and not saved: closing asks, and "Oui" writes it before closing.
    text = QStringLiteral("expect H1 on\n");
    edit();
    h.prompt.log.clear();
    h.prompt.answers = {true};
    w.close();
    settle();
    ASSERT_EQ(h.prompt.log.size(), 1u);
    EXPECT_EQ(h.prompt.log[0].text, h.message(538));
    EXPECT_EQ(p.main_window(), nullptr);
    EXPECT_EQ(read_bytes(scenario), "expect H1 on\n");
}

// The teacher's solution is drawn from the start and saved apart from it: the pupils keep
// getting the start, "Enregistrer" on the solution saves the solution, and the author goes
// back and forth between them.
TEST(ExerciseUi, TheAuthorSavesTheSolutionApartFromTheStart) {
    course_home h(1);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    p.start(h.choice(h.course, 1, true));
    Commande& w = started(p);
    auto lamp_at = [](const schematic& s, int column, int row) {
        return s.at(0, column, row).symbol == lamp_symbol;
    };
    auto start_on_disk = [&] {
        read_report report;
        return open_exercise(h.course, 1, report);
    };
    QAction* open_solution = w.action(QStringLiteral("ouvrircorrige"));
    QAction* save_solution = w.action(QStringLiteral("enregistrercorrige"));
    QAction* back = w.action(QStringLiteral("ouvrirdepart"));
    ASSERT_TRUE(open_solution && save_solution && back);
    EXPECT_TRUE(open_solution->isVisible() && save_solution->isEnabled());
    EXPECT_FALSE(back->isVisible());

    // No solution yet: the author is told how to make one.
    open_solution->trigger();
    EXPECT_TRUE(h.shown(h.message(819)));
    EXPECT_TRUE(lamp_at(w.document(), 1, 1));

    // Wired from the start and saved as the solution: the start on disk is unchanged.
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 5, 5});
    save_solution->trigger();
    ASSERT_TRUE(pelor::open_solution(h.course, 1).has_value());
    EXPECT_TRUE(lamp_at(*pelor::open_solution(h.course, 1), 5, 5));
    EXPECT_FALSE(lamp_at(start_on_disk(), 5, 5));
    EXPECT_TRUE(w.windowTitle().endsWith(qs(h.message(818))));
    EXPECT_TRUE(back->isVisible());

    // "Enregistrer" now saves the solution, never the start.
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 7, 7});
    click_tool(w, 2);
    EXPECT_TRUE(lamp_at(*pelor::open_solution(h.course, 1), 7, 7));
    EXPECT_FALSE(lamp_at(start_on_disk(), 7, 7));

    // Back to the start, then the solution again.
    back->trigger();
    EXPECT_FALSE(lamp_at(w.document(), 5, 5));
    EXPECT_TRUE(lamp_at(w.document(), 1, 1));
    EXPECT_FALSE(w.windowTitle().endsWith(qs(h.message(818))));
    open_solution->trigger();
    EXPECT_TRUE(lamp_at(w.document(), 5, 5) && lamp_at(w.document(), 7, 7));
    h.prompt.log.clear();
    w.close();
    settle();
    EXPECT_TRUE(h.prompt.log.empty()) << "nothing left unsaved";
}
