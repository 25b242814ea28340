// The teacher's tools of author work: a class's copies marked by the exercise's expected
// behaviour, each opened from the table with its miss framed; and the expected behaviour
// recorded from the teacher's own run of the solution.

#include "common/codepage.h"
#include "document/course.h"
#include "document/exercise_collection.h"
#include "document/start_choices.h"
#include "teaching/class_fixture.h"
#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/frame/start_procedure.h"
#include "ui/teaching/check_windows.h"
#include "ui/teaching/class_grading.h"
#include "ui_fixtures.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

// A course whose exercise 1 is the direct-on-line start, with the teacher's scenario when
// given; and a class's copies of it beside the course.
struct author_course : window_home {
    // The course and the class's copies sit side by side under the fixture's directory, so
    // choice() can find the course by comparing its directory path with the listed courses.
    fs::path course = dir / "cours";
    fs::path copies = dir / "classe";
    // The first exercise of the class; the first test sizes the grading table by the number of its
    // copies.
    classroom::exercise ex04 = classroom::the_class().front();
    // Saves the course with exercise 1 and writes the copies; with std::nullopt the exercise is
    // saved without an expected behaviour, which the second and third tests rely on.
    explicit author_course(const std::optional<std::string>& scenario) {
        write_course_description(course, {"Cours", "Essai"});
        library_circuit c;
        classroom::draw_ex04(c, classroom::start_stop{});
        // Equipotentials are numbered before the tables are copied into the schematic, so the
        // saved exercise carries the numbering.
        number_equipotentials(c.tables(), c.symbols());
        schematic s = c.tables();
        s.title.title = "Démarrage direct";
        s.title.comments = "Dessinez la commande de KM1 avec auto-maintien.";
        save_exercise(course, 1, s, scenario);
        classroom::write_copies(ex04, copies);
    }
    // Lists the courses under the fixture's directory, walks the exercise tree and picks the first
    // exercise of the node whose directory is this course; if none matches, it records a non-fatal
    // failure and returns a default start_choice.
    start_choice choice() const {
        for (const auto& node : exercise_tree(list_courses(dir.path()), messages))
            if (node.course.directory == course)
                return choose_exercise(node, node.exercises.at(0), true, messages);
        ADD_FAILURE() << "no course";
        return {};
    }
};

// Starts the procedure, gives the main window a fixed size and processes events so layout and
// painting are done before the test clicks or reads pixels.
Commande& opened(start_procedure& p, const author_course& h) {
    p.start(h.choice());
    Commande* w = p.main_window();
    EXPECT_NE(w, nullptr);
    w->resize(1400, 900);
    w->show();
    QApplication::processEvents();
    return *w;
}

// The file dialog answered with a path typed in its name box.
void answer_file_chooser(const fs::path& path, bool* seen = nullptr) {
    // when_shown registers a handler for the next file dialog: the path is typed into the dialog's
    // child named "fileNameEdit" and the dialog is accepted through the meta-object, so no user
    // input is needed; `seen` lets the caller check that a dialog did appear.
    when_shown<QFileDialog>(
        [path](QFileDialog& f) {
            f.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(qpath(path));
            QMetaObject::invokeMethod(&f, "accept");
        },
        seen);
}

// Linear scan of column 0 for an exact file name; returns -1 when the file is not listed.
int row_of(QTableWidget* t, const std::string& file) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0)->text().toStdString() == file) return r;
    return -1;
}

// World x is 160 per folio plus 10 per column plus 0.4, so folio 1, column 1, row 1 gives (170.4,
// 15): just inside the left edge of the cell, halfway down, where a frame around a miss shows; the
// pixel is read from a grab of the canvas picture.
QColor pixel_at_cell_edge(Commande& w, int folio, int column, int row) {
    canvas_picture* pic = w.canvas().picture();
    const QPointF at = pic->world_to_pixel({160.0 * folio + 10.0 * column + 0.4, 10.0 * row + 5});
    return pic->grab().toImage().pixelColor(at.toPoint());
}

} // namespace

TEST(ClassGrading, TheTeacherMarksAClassOpensACopyAndExportsTheMarks) {
    author_course h(std::string(classroom::scenario_ex04));
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    Commande& w = opened(p, h);
    QAction* grade = w.action(QStringLiteral("noterclasse"));
    ASSERT_TRUE(grade && grade->isVisible());
    grade->trigger();
    auto* win = w.findChild<class_grading_window*>(QStringLiteral("Noterclasse"));
    ASSERT_TRUE(win && win->isVisible());

    // The flag proves that the Commande1 button really opened a file dialog before the table is
    // read.
    bool chose = false;
    answer_file_chooser(h.copies, &chose);
    win->findChild<QPushButton*>(QStringLiteral("Commande1"))->click();
    ASSERT_TRUE(chose);
    QTableWidget* t = win->table();
    ASSERT_EQ(t->rowCount(), static_cast<int>(h.ex04.copies.size()));
    // find(...) == 0 means the label starts with the folder and its counts; 5 + 10 + 3 makes the
    // 18 copies.
    EXPECT_EQ(win->findChild<QLabel*>(QStringLiteral("Etiquette1"))
                  ->text()
                  .toStdString()
                  .find(h.copies.string() + " : 18 copies, 5 réussies, 10 à revoir, 3 illisibles."),
              0u);
    // Columns are file, pupil, score, passed, and the reason for a miss in column 4.
    const int right = row_of(t, "01-dupont.sch");
    EXPECT_EQ(t->item(right, 1)->text().toStdString(), "DUPONT Marie");
    EXPECT_EQ(t->item(right, 2)->text().toStdString(), "6/6");
    EXPECT_EQ(t->item(right, 3)->text().toStdString(), "oui");
    const int stop_no = row_of(t, "06-petit.sch");
    EXPECT_EQ(t->item(stop_no, 3)->text().toStdString(), "non");
    EXPECT_NE(t->item(stop_no, 4)->text().toStdString().find("S1 est ouvert au repos"),
              std::string::npos);
    EXPECT_EQ(t->item(row_of(t, "15-david.sch"), 4)->text().toStdString(),
              "illisible : fichier vide");

    // A double click opens the copy, its miss framed: S1 at folio 2, column 2, row 2.
    t->scrollToItem(t->item(stop_no, 0));
    // The click and the double click go to the centre of the row's first cell, scrolled into view
    // beforehand so the point lies inside the viewport.
    const QRect cell = t->visualItemRect(t->item(stop_no, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    // The opened copy becomes the main window's document, so its title carries the pupil's name.
    EXPECT_EQ(trim(w.document().title.name), "PETIT");
    // Indices are zero-based: (1, 1, 1) is folio 2, column 2, row 2, where the framed miss on S1
    // must be drawn in red.
    EXPECT_EQ(pixel_at_cell_edge(w, 1, 1, 1), QColor(255, 0, 0));
    EXPECT_EQ(trim(w.document().cell_grid[1][1][1].functional_name), "S1");

    // The marks for a spreadsheet.
    const fs::path csv = h.dir / "notes.csv";
    answer_file_chooser(csv);
    win->findChild<QPushButton*>(QStringLiteral("Commande2"))->click();
    // Read in binary so the bytes of the sheet are compared exactly, without newline translation.
    std::ifstream in(csv, std::ios::binary);
    const std::string sheet((std::istreambuf_iterator<char>(in)), {});
    // rfind(..., 0) == 0 is a starts-with test: the given bytes come first, then a
    // semicolon-separated header row.
    EXPECT_EQ(sheet.rfind("\xEF\xBB\xBF"
                          "fichier;élève;réussi;note (",
                          0),
              0u);
    EXPECT_NE(sheet.find(";PETIT Hugo;non;0;6;5;8;\"Après « clic sur S2 »"), std::string::npos)
        << sheet;
}

// Without an expected behaviour, grading is refused with message 802 and no grading window is
// created.
TEST(ClassGrading, NothingToMarkAClassByWithoutAnExpectedBehaviour) {
    author_course h(std::nullopt);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    Commande& w = opened(p, h);
    w.action(QStringLiteral("noterclasse"))->trigger();
    EXPECT_TRUE(h.shown(h.message(802)));
    EXPECT_EQ(w.findChild<class_grading_window*>(QStringLiteral("Noterclasse")), nullptr);
}

TEST(ClassGrading, TheExpectedBehaviourRecordedFromARunOfTheSolution) {
    author_course h(std::nullopt);
    start_procedure p(h.messages, h.state, h.prompt, nullptr, nullptr);
    Commande& w = opened(p, h);
    QAction* record = w.action(QStringLiteral("enregistrercomportement"));
    ASSERT_TRUE(record && record->isVisible());
    // Triggering the action starts a recording, which puts the window in simulation.
    record->trigger();
    ASSERT_TRUE(w.simulating());

    // S2 (folio 2, column 4, row 2) then S1 clicked on the canvas.
    w.canvas().go_to_folio(1);
    QApplication::processEvents();
    click_cell(w, {1, 3, 1});
    click_cell(w, {1, 1, 1});

    std::string recorded;
    bool accepted = false;
    // The handler is registered before the second trigger because the scenario editor appears when
    // the recording ends; it tries the script on the solution, expects "Bravo", then accepts.
    when_shown<scenario_editor>([&](scenario_editor& d) {
        recorded = ss(d.text());
        d.findChild<QPushButton*>(QStringLiteral("Commande1"))->click(); // tried on the solution
        EXPECT_NE(
            d.findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString().find("Bravo"),
            std::string::npos);
        d.accept();
        accepted = true;
    });
    record->trigger(); // unchecked: the recording ends
    // The editor may be handled after trigger() returns, so the test waits up to 5000 ms for the
    // flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted; }, 5000));
    EXPECT_FALSE(w.simulating());
    // Expected states come before any click and after each click, one line per element, then the
    // click itself.
    EXPECT_EQ(recorded, "expect M1 stopped\nexpect KM1 off\nexpect H1 off\nclick S2\n"
                        "expect M1 forward\nexpect KM1 on\nexpect H1 on\nclick S1\n"
                        "expect M1 stopped\nexpect KM1 off\nexpect H1 off\n");

    // What was recorded marks the class.
    w.action(QStringLiteral("noterclasse"))->trigger();
    auto* win = w.findChild<class_grading_window*>(QStringLiteral("Noterclasse"));
    ASSERT_TRUE(win);
    // grade_folder is called directly, skipping the file dialog.
    win->grade_folder(h.copies);
    QTableWidget* t = win->table();
    EXPECT_EQ(t->item(row_of(t, "01-dupont.sch"), 3)->text().toStdString(), "oui");
    EXPECT_EQ(t->item(row_of(t, "06-petit.sch"), 3)->text().toStdString(), "non");
}
