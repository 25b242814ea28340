// The black-box dialog as a pupil uses it: a controller placed from the palette, its pins
// labelled with clicks and typing, wired with the mouse and simulated.

#include "common/codepage.h"
#include "editor/black_boxes.h"
#include "editor/cables.h"
#include "simulator/simulation.h"
#include "ui/editor/bornenoire.h"
#include "ui/editor/propcable.h"
#include "ui_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

constexpr int controller_symbol = 126; // "Automate 2 x 5", model 7
constexpr int mains = 0, lamp = 63;

template <class T> T* child(QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

// Clicks pin `pin` of the cell at (column, row) of the dialog's picture, types its label
// and, when given, its cable, then presses OK.
void label_in_dialog(Bornenoire& d, int column, int row, int pin, const QString& label,
                     const QString& cable = {}) {
    const bornenoire_model& m = d.model();
    int index = -1;
    for (std::size_t i = 0; i < m.block.cells.size(); ++i)
        if (m.block.cells[i].column == m.block.first.column + column &&
            m.block.cells[i].row == m.block.first.row + row)
            index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    const pin_place p = pin_place_of(m, index, pin);
    auto* picture = child<bornenoire_picture>(d, "Image1");
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->to_pixels(p.x, p.y).toPoint());
    auto* box = child<QLineEdit>(d, "Texte1");
    ASSERT_TRUE(box->isVisible());
    EXPECT_FALSE(child<QPushButton>(d, "Commande2")->isEnabled()) << "Retour waits for OK";
    box->selectAll();
    QTest::keyClicks(box, label);
    if (!cable.isEmpty()) {
        auto* outside = child<QCheckBox>(d, "Coche1");
        if (!outside->isChecked()) outside->click();
        auto* combo = child<QComboBox>(d, "ListeModifiable1");
        ASSERT_TRUE(combo->isVisible());
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), cable);
    }
    QTest::mouseClick(child<QPushButton>(d, "Commande1"), Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
}

TEST(BornenoireUi, AControllerPlacedLabelledWiredAndSimulated) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    w.apply_zoom(200);
    w.canvas().horizontal()->setValue(0);
    const schematic& s = w.document();

    ASSERT_TRUE(click_palette(w, mains));
    click_cell(w, {0, 0, 0});
    ASSERT_TRUE(click_palette(w, controller_symbol));
    click_cell(w, {0, 3, 8}); // too low: the block moves up to rows 5..9
    ASSERT_EQ(s.at(0, 3, 5).preset, 1007);
    EXPECT_EQ(s.at(0, 4, 9).preset, 1007);
    EXPECT_EQ(trim(s.at(0, 3, 5).functional_name), "Bn1");
    ASSERT_TRUE(click_palette(w, lamp));
    click_cell(w, {0, 7, 5});

    // Double click on a cell of the block: its dialog.
    bool seen = false;
    when_shown<Bornenoire>(
        [](Bornenoire& d) {
            auto* title = child<QLineEdit>(d, "Texte2");
            QTest::keyClicks(title, QStringLiteral("Automate programmable du poste"));
            EXPECT_EQ(d.model().title, "Automate programmable du")
                << "25 characters, the blank at the end dropped";
            label_in_dialog(d, 0, 0, 0, QStringLiteral("L"));
            label_in_dialog(d, 1, 0, 0, QStringLiteral("L"), QStringLiteral("W5"));
            label_in_dialog(d, 0, 4, 3, QStringLiteral("N"));
            label_in_dialog(d, 1, 4, 3, QStringLiteral("N"), QStringLiteral("W5"));
            QTest::mouseClick(child<QPushButton>(d, "Commande2"), Qt::LeftButton);
        },
        &seen);
    const QPoint p = pixel_of(w, cell_to_world({0, 4, 7}));
    QTest::mouseDClick(w.canvas().picture(), Qt::LeftButton, {}, p);
    ASSERT_TRUE(seen);
    EXPECT_EQ(s.black_box_grid[0][3][5].title, "Automate programmable du");
    EXPECT_EQ(s.black_box_grid[0][4][5].pin_label[0], "L");
    EXPECT_EQ(s.black_box_grid[0][4][5].cable_name[0], "W5");
    EXPECT_EQ(s.black_box_grid[0][4][9].pin_label[3], "N");
    EXPECT_EQ(s.black_box_grid[0][3][5].outside, -1);
    EXPECT_EQ(cable_names(s), (std::vector<std::string>{"W5"}));
    EXPECT_EQ(s.at(0, 3, 5).cell_values[1], 5);
    EXPECT_EQ(s.at(0, 4, 9).cell_values[4], 7);

    // Wired with the mouse: L into the block, out of it to the lamp, the lamp back through
    // the block's N to the supply's N.
    click_world(w, point_of(w, {0, 0, 0}, 1));
    click_world(w, connection_world_point({0, 3, 5}, 5));
    click_world(w, connection_world_point({0, 4, 5}, 6));
    click_world(w, point_of(w, {0, 7, 5}, 1));
    click_world(w, point_of(w, {0, 7, 5}, 2));
    click_world(w, connection_world_point({0, 4, 9}, 7));
    click_world(w, connection_world_point({0, 3, 9}, 8));
    click_world(w, point_of(w, {0, 0, 0}, 2));
    ASSERT_EQ(s.conductor_count, 4);
    // An unlabelled pin is no connection point: a press there would lift the block.
    const world_point free_pin = connection_world_point({0, 3, 6}, 5);
    EXPECT_FALSE(connection_point_at(s, free_pin.x, free_pin.y, 0));

    w.toggle_simulation();
    ASSERT_TRUE(w.simulating());
    const int lamp_instance = s.at(0, 7, 5).instance;
    EXPECT_EQ(w.sim()->state_of(lamp_instance), 1) << "fed through the controller's pins";
    w.canvas().picture()->grab().save(QStringLiteral("/tmp/pelor-bornenoire-simulated.png"));
    w.toggle_simulation();

    // One step undoes the whole dialog.
    w.undo(); // the last conductor
    w.undo();
    w.undo();
    w.undo();
    w.undo();
    EXPECT_EQ(trim(s.black_box_grid[0][4][5].pin_label[0]), "");
    EXPECT_EQ(s.at(0, 3, 5).preset, 1007) << "the block itself stays";
}

TEST(BornenoireUi, ARefusedPlacementSaysNothingAndKeepsTheSymbolArmed) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    w.apply_zoom(200);
    w.canvas().horizontal()->setValue(0);
    ASSERT_TRUE(click_palette(w, lamp));
    click_cell(w, {0, 4, 3});
    ASSERT_TRUE(click_palette(w, controller_symbol));
    click_cell(w, {0, 3, 1}); // the block (columns 3-4, rows 1-5) would cover the lamp
    EXPECT_EQ(w.armed_symbol(), controller_symbol);
    EXPECT_EQ(w.document().at(0, 3, 1).symbol, -1);
    click_cell(w, {0, 8, 1});
    EXPECT_EQ(w.document().at(0, 8, 1).preset, 1007);
    EXPECT_TRUE(h.prompt.log.empty());
}

TEST(BornenoireUi, TheCableDialogOpensFromTheNamingDialog) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    w.apply_zoom(200);
    w.canvas().horizontal()->setValue(0);
    ASSERT_TRUE(click_palette(w, push_button_symbol));
    bool named = false, edited = false;
    answer_naming_dialog(true, &named, [&edited](nomfonc& d) {
        child<QCheckBox>(d, "Coche1")->click();
        auto* combo = child<QComboBox>(d, "ListeModifiable1");
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("W8"));
        when_shown<propcable>(
            [](propcable& p) {
                auto* section = child<QComboBox>(p, "ListeModifiable1");
                section->setCurrentIndex(5); // 2.5 mm²
                child<QCheckBox>(p, "Coche1")->click();
                QTest::keyClicks(child<QComboBox>(p, "ListeModifiable2")->lineEdit(),
                                 QStringLiteral("H07 RN-F"));
                QTest::mouseClick(child<QPushButton>(p, "Commande1"), Qt::LeftButton);
            },
            &edited);
        QTest::mouseClick(child<QPushButton>(d, "Commande1"), Qt::LeftButton);
    });
    click_cell(w, {0, 3, 3});
    ASSERT_TRUE(named);
    ASSERT_TRUE(edited);
    const schematic& s = w.document();
    const int k = find_cable(s, "W8");
    ASSERT_EQ(k, 1);
    EXPECT_EQ(s.cable_table[1].cross_section, "2.5");
    EXPECT_EQ(s.cable_table[1].flag, -1);
    EXPECT_EQ(s.cable_table[1].type, "H07 RN-F");
    EXPECT_EQ(s.black_box_grid[0][3][3].cable_name[0], "W8");
}

} // namespace
