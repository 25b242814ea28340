// The start dialog as the user drives it: the home panel, the list of courses for free work,
// the tree of exercises with the author option, and what a start hands to the main window.

#include "common/codepage.h"
#include "document/course.h"
#include "document/exercise_collection.h"
#include "test_support.h"
#include "ui/frame/start_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

// A program home with the shipped messages and five course folders:
//   A    "Cours indisponible" Atelier  offers no exercises
//   B10  "Évaluation" Contrôle         one exercise
//   B2   "Cours" Montages              Lampe, Va-et-vient, a locked exercise (999)
//   C    "Cours" Vide                  its collection starts with the end header
//   D    "Cours" Salle indisponible    no collection; listed, but free work cannot start
// and a folder without descrip.men, listed nowhere.
struct start_home {
    test::temp_dir dir;
    message_table messages;

    start_home() {
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "texte.rst", dir / "texte.rst");
        messages.read_messages(dir / "texte.rst", 1, last_trazel_message);
        add_course("A", "Cours indisponible", "Atelier", {});
        add_course("B10", "Évaluation", "Contrôle", {{"Dépannage", "Trouvez la panne."}});
        add_course("B2", "Cours", "Montages",
                   {{"Lampe", "Allumer la lampe H1 avec S1."},
                    {"Va-et-vient", "Deux interrupteurs."},
                    {"Verrouillé", "Réservé au professeur."}});
        // The third exercise of B2 may not be changed by its author.
        record_file tx = record_file::load(dir / "B2" / "exercice.tx", exercise_header_length);
        exercise_header locked = decode_exercise_header(tx.read(3));
        locked.number = locked_exercise_number;
        tx.write(3, encode_exercise_header(locked));
        tx.save(dir / "B2" / "exercice.tx");
        add_course("C", "Cours", "Vide", {});
        record_file c(exercise_header_length);
        c.write(1, encode_exercise_header({0, "", "Ancien"}));
        c.write(2, encode_exercise_header({2, "", "Perdu"}));
        c.save(dir / "C" / "exercice.tx");
        add_course("D", "Cours", "Salle indisponible", {});
        fs::create_directory(dir / "sans_description");
    }

    void add_course(const std::string& folder, const std::string& kind, const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& exercises) {
        fs::create_directory(dir / folder);
        write_course_description(dir / folder, {kind, name});
        for (std::size_t i = 0; i < exercises.size(); ++i) {
            schematic s;
            s.title.title = exercises[i].first;
            s.title.comments = exercises[i].second;
            save_exercise(dir / folder, static_cast<int>(i + 1), s);
        }
    }
    std::string message(int n) const { return messages.message(n); }
};

// The dialog of a home, shown, with every start it reports.
struct shown_dialog {
    scripted_prompt prompt;
    start_dialog d;
    std::vector<start_choice> starts;
    int closed = 0;
    explicit shown_dialog(start_home& h) : d(h.messages, h.dir.path(), prompt) {
        QObject::connect(&d, &start_dialog::started,
                         [this](const start_choice& c) { starts.push_back(c); });
        QObject::connect(&d, &start_dialog::closed, [this] { ++closed; });
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
    }
    template <class T> T* get(const char* name) { return d.findChild<T*>(QString::fromUtf8(name)); }
    QPushButton* button(const char* name) { return get<QPushButton>(name); }
    std::string caption(const char* name) { return button(name)->text().toStdString(); }
    // The tree's node by the texts of its course and, optionally, its exercise.
    QTreeWidgetItem* node(const std::string& course, const std::string& exercise = {}) {
        auto* tree = get<QTreeWidget>("Arbre1");
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* root = tree->topLevelItem(i);
            if (root->text(0).toStdString() != course) continue;
            if (exercise.empty()) return root;
            // Exercises read "2 - Va-et-vient"; the new-exercise entry has no number.
            for (int k = 0; k < root->childCount(); ++k) {
                const std::string text = root->child(k)->text(0).toStdString();
                if (text == exercise || text == std::to_string(k + 1) + " - " + exercise)
                    return root->child(k);
            }
        }
        return nullptr;
    }
    // A click on a node, as the user makes it.
    void click(QTreeWidgetItem* item) {
        auto* tree = get<QTreeWidget>("Arbre1");
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
};

std::vector<std::string> children(QTreeWidgetItem* root) {
    std::vector<std::string> out;
    for (int k = 0; k < root->childCount(); ++k)
        out.push_back(root->child(k)->text(0).toStdString());
    return out;
}

} // namespace

TEST(StartDialog, HomePanelLeadsToBothChoicesAndEscapeComesBack) {
    start_home h;
    shown_dialog s(h);
    EXPECT_EQ(s.d.objectName(), QStringLiteral("Démarrage"));
    EXPECT_EQ(s.d.current_panel(), start_dialog::panel::home);
    EXPECT_EQ(s.button("Commande3")->text().toStdString(), h.message(3));

    QTest::mouseClick(s.button("Commande3"), Qt::LeftButton);
    EXPECT_EQ(s.d.current_panel(), start_dialog::panel::courses);
    QTest::keyClick(s.get<QListWidget>("Liste1"), Qt::Key_Escape);
    EXPECT_EQ(s.d.current_panel(), start_dialog::panel::home);
    QTest::mouseClick(s.button("Commande4"), Qt::LeftButton);
    EXPECT_EQ(s.d.current_panel(), start_dialog::panel::exercises);
    QTest::keyClick(s.get<QTreeWidget>("Arbre1"), Qt::Key_Escape);
    EXPECT_EQ(s.d.current_panel(), start_dialog::panel::home);
    // Échap on the home panel does not end the program; "Quitter" does.
    QTest::keyClick(&s.d, Qt::Key_Escape);
    EXPECT_TRUE(s.d.isVisible());
    EXPECT_EQ(s.closed, 0);
    QTest::mouseClick(s.button("Commande5"), Qt::LeftButton);
    EXPECT_EQ(s.closed, 1);
    EXPECT_TRUE(s.starts.empty());
}

TEST(StartDialog, FreeWorkListsTheCoursesOfThatKindAndStartsOne) {
    start_home h;
    shown_dialog s(h);
    s.d.show_panel(start_dialog::panel::courses);
    auto* list = s.get<QListWidget>("Liste1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Montages"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Vide"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Salle indisponible"));
    EXPECT_EQ(s.caption("Commande1"), "Montages" + h.message(55));
    EXPECT_TRUE(s.button("Commande1")->isEnabled());

    // The arrows move the choice by one and stop at the ends, wherever the focus is.
    s.button("Commande1")->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(s.button("Commande1"), Qt::Key_Down);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(s.caption("Commande1"), "Salle indisponible" + h.message(55));
    EXPECT_FALSE(s.button("Commande1")->isEnabled()) << "its name holds message 52";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(2)).center());
    EXPECT_TRUE(s.starts.empty());
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 0);

    QTest::mouseClick(s.button("Commande1"), Qt::LeftButton);
    ASSERT_EQ(s.starts.size(), 1u);
    EXPECT_EQ(s.starts[0].document_mode, mode_normal);
    EXPECT_EQ(s.starts[0].course.directory, h.dir / "B2");
    EXPECT_EQ(s.starts[0].course.description.name, "Montages");
}

TEST(StartDialog, ExerciseTreeOrdersCoursesAndOffersWhatEachChoiceAllows) {
    start_home h;
    shown_dialog s(h);
    s.d.show_panel(start_dialog::panel::exercises);
    auto* tree = s.get<QTreeWidget>("Arbre1");
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    std::vector<std::string> roots;
    for (int i = 0; i < 5; ++i)
        roots.push_back(tree->topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(roots, (std::vector<std::string>{"Cours indisponible Atelier", "Évaluation Contrôle",
                                               "Cours Montages", "Cours Vide",
                                               "Cours Salle indisponible"}))
        << "B10 before B2; no folder without descrip.men";
    EXPECT_EQ(children(s.node("Cours indisponible Atelier")).size(), 0u);
    const std::string fresh = h.message(22);
    EXPECT_EQ(children(s.node("Cours Montages")),
              (std::vector<std::string>{"1 - Lampe", "2 - Va-et-vient", "3 - Verrouillé", fresh}));
    EXPECT_EQ(children(s.node("Cours Vide")), (std::vector<std::string>{fresh}));
    // At first nothing is chosen.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_EQ(s.caption("Commande2"), h.message(40));
    EXPECT_FALSE(s.button("Commande2")->isEnabled());

    struct Case {
        const char* course;
        std::string exercise;
        bool author;
        bool click; // clicked rather than reached with the keyboard
        int caption;
        bool enabled;
    };
    const Case cases[] = {
        {"Évaluation Contrôle", "", false, true, 54, false},
        {"Cours Montages", "Lampe", false, false, 24, true},
        {"Cours Montages", "Lampe", false, true, 12, true},
        {"Cours Montages", fresh, false, true, 25, false},
        {"Cours Montages", fresh, true, true, 23, true},
        {"Cours Montages", "Verrouillé", true, true, 21, false},
        {"Cours Montages", "Verrouillé", false, true, 12, true},
        {"Cours Vide", fresh, false, true, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.course) + " / " + c.exercise + (c.author ? " (auteur)" : ""));
        s.get<QCheckBox>("Coche1")->setChecked(c.author);
        QTreeWidgetItem* item = s.node(c.course, c.exercise);
        ASSERT_NE(item, nullptr);
        tree->setCurrentItem(nullptr);
        if (c.click)
            s.click(item);
        else
            tree->setCurrentItem(item);
        EXPECT_EQ(s.caption("Commande2"), h.message(c.caption));
        EXPECT_EQ(s.button("Commande2")->isEnabled(), c.enabled);
    }

    // The statement of the chosen exercise shows; ticking the author option changes the
    // button of the node chosen.
    s.get<QCheckBox>("Coche1")->setChecked(false);
    s.click(s.node("Cours Montages", "Lampe"));
    EXPECT_EQ(s.get<QLabel>("Etiquette1")->text(), QStringLiteral("Allumer la lampe H1 avec S1."));
    EXPECT_NE(s.get<QLabel>("Etiquette4")->text().toStdString().find("Lampe"), std::string::npos);
    s.click(s.node("Cours indisponible Atelier"));
    EXPECT_EQ(s.get<QLabel>("Etiquette1")->text().toStdString(), h.message(533));
    s.click(s.node("Cours Montages", fresh));
    EXPECT_FALSE(s.button("Commande2")->isEnabled());
    auto* author = s.get<QCheckBox>("Coche1");
    QTest::mouseClick(author, Qt::LeftButton, {}, QPoint(8, author->height() / 2));
    EXPECT_EQ(s.caption("Commande2"), h.message(23));
    EXPECT_TRUE(s.button("Commande2")->isEnabled());
    EXPECT_TRUE(s.starts.empty());
}

TEST(StartDialog, StartingHandsOverTheExerciseAndItIsChosenAgainAfterwards) {
    start_home h;
    shown_dialog s(h);
    s.d.show_panel(start_dialog::panel::exercises);
    auto* author = s.get<QCheckBox>("Coche1");

    // A pupil starts an exercise with a double click.
    QTreeWidgetItem* item = s.node("Cours Montages", "Va-et-vient");
    s.click(item);
    QTest::mouseDClick(s.get<QTreeWidget>("Arbre1")->viewport(), Qt::LeftButton, {},
                       s.get<QTreeWidget>("Arbre1")->visualItemRect(item).center());
    ASSERT_EQ(s.starts.size(), 1u);
    EXPECT_EQ(s.starts[0].document_mode, mode_exercise_by_number);
    EXPECT_EQ(s.starts[0].exercise_number, 2);
    EXPECT_EQ(s.starts[0].header.title, "Va-et-vient");
    EXPECT_EQ(s.starts[0].course.directory, h.dir / "B2");
    EXPECT_FALSE(s.starts[0].new_exercise_entry);

    // The author starts the new-exercise entry: its number is the first free one.
    author->setChecked(true);
    s.click(s.node("Cours Montages", h.message(22)));
    QTest::mouseClick(s.button("Commande2"), Qt::LeftButton);
    ASSERT_EQ(s.starts.size(), 2u);
    EXPECT_EQ(s.starts[1].document_mode, mode_author);
    EXPECT_EQ(s.starts[1].exercise_number, 4);
    EXPECT_TRUE(s.starts[1].new_exercise_entry);

    // Meanwhile the author saved exercise 4: the dialog shows it, chosen, when it comes back
    // (the main window's opener tells the dialog what was started).
    s.d.remember(s.starts.back());
    schematic saved;
    saved.title.title = "Télérupteur";
    save_exercise(h.dir / "B2", 4, saved);
    s.d.refresh();
    EXPECT_EQ(s.d.current_panel(), start_dialog::panel::exercises);
    EXPECT_EQ(s.get<QTreeWidget>("Arbre1")->currentItem()->text(0),
              QStringLiteral("4 - Télérupteur"));
    EXPECT_EQ(s.caption("Commande2"), h.message(24));
    EXPECT_EQ(children(s.node("Cours Montages")).size(), 5u);
}

TEST(StartDialog, UnreadableCollectionsAndAnEmptyHomeAreSaid) {
    start_home h;
    // The collection of course C cannot be read.
    fs::remove(h.dir / "C" / "exercice.tx");
    fs::create_directory(h.dir / "C" / "exercice.tx");
    {
        shown_dialog s(h);
        s.d.show_panel(start_dialog::panel::exercises);
        EXPECT_EQ(children(s.node("Cours Vide")), (std::vector<std::string>{h.message(22)}));
        s.click(s.node("Cours Vide"));
        const std::string said = s.get<QLabel>("Etiquette1")->text().toStdString();
        EXPECT_EQ(said.rfind(fill_message(h.message(532), {}).substr(0, 20), 0), 0u) << said;
    }
    // A home without courses: both panels say where they looked.
    test::temp_dir empty;
    fs::copy_file(h.dir / "texte.rst", empty / "texte.rst");
    scripted_prompt prompt;
    start_dialog d(h.messages, empty.path(), prompt);
    EXPECT_EQ(d.findChild<QListWidget*>(QStringLiteral("Liste1"))->count(), 0);
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("Commande1"))->isEnabled());
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Etiquette2"))->text().toStdString(),
              fill_message(h.message(530), {empty.path().string()}));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("Etiquette3"))->text().toStdString(),
              fill_message(h.message(531), {empty.path().string()}));
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("Commande2"))->isEnabled());
}

TEST(StartDialog, TheAuthorDeletesAnExerciseAndTheOthersMoveDown) {
    start_home h;
    shown_dialog s(h);
    s.d.show_panel(start_dialog::panel::exercises);
    QPushButton* del = s.button("Supprimer");
    // A pupil sees no deletion.
    s.click(s.node("Cours Montages", "Lampe"));
    EXPECT_FALSE(del->isVisible());

    auto* author = s.get<QCheckBox>("Coche1");
    author->setChecked(true);
    struct Case {
        const char* course;
        std::string exercise;
        bool enabled;
    };
    const Case cases[] = {
        {"Cours Montages", "", false},
        {"Cours Montages", h.message(22), false},
        {"Cours Montages", "Verrouillé", false}, // 999: not the author's to change
        {"Cours Montages", "Va-et-vient", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exercise);
        s.click(s.node(c.course, c.exercise));
        EXPECT_TRUE(del->isVisible());
        EXPECT_EQ(del->isEnabled(), c.enabled);
    }

    // "Non" keeps everything.
    s.click(s.node("Cours Montages", "Lampe"));
    s.prompt.answers = {false};
    QTest::mouseClick(del, Qt::LeftButton);
    ASSERT_EQ(s.prompt.log.size(), 1u);
    EXPECT_EQ(s.prompt.log[0].text, fill_message(h.message(545), {"1", "Lampe", "Montages"}));
    EXPECT_EQ(list_exercises(h.dir / "B2").size(), 3u);

    // "Oui": exercise 1 goes, the others take the numbers before theirs, and the exercise
    // now numbered 1 is the one chosen.
    s.prompt.answers = {true};
    QTest::mouseClick(del, Qt::LeftButton);
    const auto left = list_exercises(h.dir / "B2");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(trim(left[0].title), "Va-et-vient");
    EXPECT_EQ(left[1].number, locked_exercise_number);
    EXPECT_EQ(children(s.node("Cours Montages")),
              (std::vector<std::string>{"1 - Va-et-vient", "2 - Verrouillé", h.message(22)}));
    EXPECT_EQ(s.get<QTreeWidget>("Arbre1")->currentItem()->text(0),
              QStringLiteral("1 - Va-et-vient"));

    // A collection whose main file cannot be replaced is said, and left as it was.
    fs::rename(h.dir / "B2" / "exercice.ex", h.dir / "B2" / "saved.ex");
    fs::create_directories(h.dir / "B2" / "exercice.ex" / "inside");
    const auto headers = list_exercises(h.dir / "B2");
    s.click(s.node("Cours Montages", "Va-et-vient"));
    s.prompt.answers = {true};
    s.prompt.log.clear();
    QTest::mouseClick(del, Qt::LeftButton);
    ASSERT_EQ(s.prompt.log.size(), 2u);
    EXPECT_EQ(s.prompt.log[1].kind, "inform");
    const std::string said = s.prompt.log[1].text;
    EXPECT_EQ(said.rfind(fill_message(h.message(546), {""}), 0), 0u) << said;
    EXPECT_EQ(list_exercises(h.dir / "B2"), headers);
    EXPECT_EQ(children(s.node("Cours Montages")),
              (std::vector<std::string>{"1 - Va-et-vient", "2 - Verrouillé", h.message(22)}));
}
