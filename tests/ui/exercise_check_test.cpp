// An exercise checked by its expected behaviour: the pupil's "Vérifier mon schéma" runs the
// teacher's scenario on a copy of the pupil's schematic and shows each expectation, a missed
// one framing its components; the teacher writes the scenario in author mode and it is
// saved with the exercise.

#include "document/course.h"
#include "document/exercise_collection.h"
#include "document/start_choices.h"
#include "simulator/textbook_circuits.h"
#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/frame/start_procedure.h"
#include "ui/teaching/check_windows.h"
#include "ui_fixtures.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

// What the teacher expects of a start/stop with self-holding and a pilot lamp.
const std::string start_stop_scenario = "press S2\nrelease S2\nexpect KM1 on\nexpect H1 on\n"
                                        "press S1\nrelease S1\nexpect KM1 off\n";

// A course whose exercise 1 is the given schematic, with the scenario when given.
struct checked_course : window_home {
    fs::path course = dir / "cours";
    checked_course(schematic s, const std::optional<std::string>& scenario) {
        write_course_description(course, {"Cours", "Essai"});
        s.title.title = "Marche-arrêt";
        s.title.comments = "Dessinez l'auto-maintien de KM1.";
        save_exercise(course, 1, s, scenario);
    }
    start_choice choice(bool author) const {
        for (const auto& node : exercise_tree(list_courses(dir.path()), messages))
            if (node.course.directory == course)
                return choose_exercise(node, node.exercises.at(0), author, messages);
        ADD_FAILURE() << "no course";
        return {};
    }
};

schematic start_stop(self_holding_variant v) {
    self_holding_circuit x(v);
    number_equipotentials(x.c.tables(), x.c.symbols());
    return x.c.tables();
}

Commande& opened(start_procedure& p, bool author, const checked_course& h) {
    p.start(h.choice(author));
    Commande* w = p.main_window();
    EXPECT_NE(w, nullptr);
    w->resize(1400, 900);
    w->show();
    QApplication::processEvents();
    return *w;
}

QColor pixel_at_cell_edge(Commande& w, int folio, int column, int row) {
    canvas_picture* pic = w.canvas().picture();
    const QPointF at = pic->world_to_pixel({160.0 * folio + 10.0 * column + 0.4, 10.0 * row + 5});
    return pic->grab().toImage().pixelColor(at.toPoint());
}

std::vector<std::string> lines_of(QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}

} // namespace

TEST(ExerciseCheck, APupilSeesWhatTheSchematicDoesWrongAndWhere) {
    checked_course h(start_stop(self_holding_variant::no_hold), start_stop_scenario);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    Commande& w = opened(p, false, h);
    EXPECT_TRUE(w.action(QStringLiteral("verifschema"))->isVisible());
    EXPECT_FALSE(w.action(QStringLiteral("comportement"))->isVisible());
    const auto before = w.document().cell_grid;

    w.action(QStringLiteral("verifschema"))->trigger();
    auto* win = w.findChild<check_window*>(QStringLiteral("Verifschema"));
    ASSERT_TRUE(win && win->isVisible());
    EXPECT_EQ(win->findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString(),
              "Attentes remplies : 1 sur 3.");
    const auto lines = lines_of(win->list());
    ASSERT_EQ(lines.size(), 3u);
    // Nothing holds KM1 once S2 is released: the cause is said, and framed.
    EXPECT_EQ(lines[0], "Après « relâchement de S2 » : KM1 devrait être attiré, il est au repos. "
                        "Son alimentation est coupée : S2 est ouvert au repos.");
    EXPECT_EQ(w.document().cell_grid, before) << "the pupil's schematic is left as it was";
    EXPECT_FALSE(w.simulating());

    // The missed line frames KM1's coil, at folio 1, column 7, row 2.
    EXPECT_NE(pixel_at_cell_edge(w, 0, 6, 1), QColor(255, 0, 0));
    QListWidget* list = win->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(pixel_at_cell_edge(w, 0, 6, 1), QColor(255, 0, 0));
}

TEST(ExerciseCheck, ARightSchematicAndAnExerciseWithoutScenario) {
    struct row {
        std::optional<std::string> scenario;
        std::string summary;
    };
    for (const row& r : {row{start_stop_scenario, "Bravo : le schéma se comporte comme demandé "
                                                  "(attentes remplies : 3 sur 3)."},
                         row{std::nullopt, ""}}) {
        checked_course h(start_stop(self_holding_variant::correct), r.scenario);
        start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
        Commande& w = opened(p, false, h);
        w.action(QStringLiteral("verifschema"))->trigger();
        auto* win = w.findChild<check_window*>(QStringLiteral("Verifschema"));
        ASSERT_TRUE(win);
        const std::string expected = r.scenario ? r.summary : h.message(727);
        EXPECT_EQ(win->findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString(),
                  expected);
        if (!r.scenario) EXPECT_EQ(win->list()->count(), 0);
    }
}

TEST(ExerciseCheck, TheTeacherWritesTheExpectedBehaviourAndSavesItWithTheExercise) {
    checked_course h(start_stop(self_holding_variant::correct), std::nullopt);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    Commande& w = opened(p, true, h);
    EXPECT_FALSE(w.action(QStringLiteral("verifschema"))->isVisible());
    ASSERT_TRUE(w.action(QStringLiteral("comportement"))->isVisible());

    // Typed in the editor, tried on the solution shown, accepted.
    std::string tried;
    when_shown<scenario_editor>([&](scenario_editor& d) {
        auto* text = d.findChild<QPlainTextEdit*>(QStringLiteral("Texte1"));
        text->setPlainText(qs(start_stop_scenario));
        d.findChild<QPushButton*>(QStringLiteral("Commande1"))->click();
        tried = d.findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString();
        d.accept();
    });
    w.action(QStringLiteral("comportement"))->trigger();
    EXPECT_EQ(tried, "Bravo : le schéma se comporte comme demandé (attentes remplies : 3 sur 3).");
    const fs::path file = exercise_scenario_path(h.course, 1);
    EXPECT_FALSE(fs::exists(file)) << "written by the author save, not before";

    // Closing now asks to save (only the behaviour changed); "Oui" saves it with the exercise.
    h.prompt.answers = {true};
    w.close();
    QApplication::processEvents();
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved, start_stop_scenario);
    EXPECT_TRUE(h.shown(h.message(538)));
}
