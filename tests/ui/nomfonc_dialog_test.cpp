// The functional-name dialog over small schematics built from the shipped library.

#include "common/codepage.h"
#include "common/message_table.h"
#include "document/schematic.h"
#include "editor/terminals.h"
#include "symbols/library.h"
#include "ui/editor/nomfonc_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

// Shipped library entries.
constexpr int supply = 0, contact_no = 40, relay_coil = 50, contactor_coil = 54, timer_contact = 87,
              thermostat = 93, pressure_switch = 96, strip_two = 112, junction_box = 115;

// Gives each test a fresh empty schematic, because gtest builds a new fixture per test. The
// library and message table are static, so they are loaded once for the whole suite and shared by
// every test.
struct NomfoncDialog : testing::Test {
    static inline std::unique_ptr<trazel_library> library;
    static inline std::unique_ptr<message_table> messages;
    // The dialogs write into this schematic when OK is clicked, so tests read results back through
    // at() and the grids of s.
    std::unique_ptr<schematic> s = std::make_unique<schematic>();
    // Each placed cell gets its own instance number, counting up from 1 in the order put or put_on
    // is called.
    int next_instance = 1;

    // Runs once, before the first test of the suite. The numbered messages the tests use (17, 402,
    // 404, 432, 443 to 445, 454, 455) must come from what this call reads.
    static void SetUpTestSuite() {
        const fs::path home(PELOR_TEST_HOME);
        library = std::make_unique<trazel_library>(load_trazel_library(home, home / "Initiation"));
        messages = std::make_unique<message_table>();
        messages->read_messages(home / "texte.rst", 1, 700);
    }
    // The table is indexed by the symbol constants declared above.
    const std::vector<symbol_definition>& symbols() const { return library->table; }

    // Places the symbol on folio 0. Rank, preset and orientation default to 0; a rank of 0 leaves
    // the dialog to propose one.
    cell_ref put(int symbol, const std::string& name, int column, int row, int rank = 0,
                 int preset = 0, int orientation = 0) {
        return put_on(0, symbol, name, column, row, rank, preset, orientation);
    }
    cell_ref put_on(int folio, int symbol, const std::string& name, int column, int row,
                    int rank = 0, int preset = 0, int orientation = 0) {
        // Writes into the existing grid cell by reference. Putting twice at one place replaces the
        // symbol fields, and any other field of that cell keeps its value.
        cell& c = s->at(folio, column, row);
        c.symbol = symbol;
        c.orientation = orientation;
        c.instance = next_instance++;
        c.functional_name = name;
        c.rank = rank;
        c.preset = preset;
        // The returned reference is what open() and at() take to find the cell again.
        return {folio, column, row};
    }
    const cell& at(const cell_ref& r) const { return s->at(r.folio, r.column, r.row); }

    // The dialog works on the live schematic. The name is passed separately from the cell's stored
    // functional name, and RunReturnsWhetherOkApplied passes the stored one each time.
    std::unique_ptr<nomfonc> open(const cell_ref& where, const std::string& name) {
        return std::make_unique<nomfonc>(*messages, *s, symbols(), where, name);
    }
};

// Looks the widget up by objectName among all of the dialog's descendants. A miss is recorded as a
// non-fatal failure naming the widget, and nullptr is returned. Tests that must stop on a miss
// check the result with ASSERT, as NumberBarRenamesACoilOnOk does.
template <class W> W* child(QWidget& dialog, const QString& name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Trims the message so it compares equal to button and check-box labels. Labels that keep the raw
// message, such as message_rang, are compared with message() directly.
QString text_of(int n) {
    return QString::fromStdString(trim(NomfoncDialog::messages->message(n)));
}

} // namespace

// Checks that the loaded data match the constants above: entry 50 has prefix KA, entry 87 has
// sub_kind 11, and message 432 exists.
TEST_F(NomfoncDialog, LibraryAndMessagesAreLoaded) {
    ASSERT_EQ(trim(symbols()[relay_coil].name_prefixes[0]), "KA");
    ASSERT_EQ(symbols()[timer_contact].sub_kind, 11);
    ASSERT_FALSE(messages->message(432).empty());
}

// The number bar runs from 1 to 400 with page step 10 and starts on the name's number. The
// nomenclature line starts with the name padded by spaces.
TEST_F(NomfoncDialog, NumberBarRenamesACoilOnOk) {
    const cell_ref coil = put(relay_coil, "KA1", 2, 2);
    auto d = open(coil, "KA1");
    EXPECT_EQ(d->objectName(), "nomfonc");
    auto* bar = child<QScrollBar>(*d, "DéfilementH1");
    auto* name = child<QLabel>(*d, "Etiquette1");
    ASSERT_TRUE(bar && name);
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 400);
    EXPECT_EQ(bar->pageStep(), 10);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(name->text(), "KA1");

    // Starting at 1, a page step gives 11 and a single step gives 12, so the label reads KA12.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd); // + 10
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(name->text(), "KA12");
    EXPECT_EQ(d->model().name(), "KA12");
    EXPECT_EQ(child<QLineEdit>(*d, "nomencla")->text().left(5), "KA12 ");

    auto* ok = child<QPushButton>(*d, "OK");
    EXPECT_EQ(ok->text(), text_of(17));
    ASSERT_TRUE(ok->isEnabled());
    ok->click();
    // OK both applies the changes and accepts the dialog, and applied() reports the first.
    EXPECT_TRUE(d->applied());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(at(coil).functional_name, "KA12");
    EXPECT_GE(find_nomenclature_line(*s, "KA12"), 0);
}

// run() is modal. The click is queued with a zero-delay timer so it fires only once run's event
// loop is going, and run must return true only for OK.
TEST_F(NomfoncDialog, RunReturnsWhetherOkApplied) {
    const cell_ref coil = put(relay_coil, "KA1", 2, 2);
    struct step {
        const char* button;
        bool applied;
        const char* name_after;
    };
    // The cases share one coil and run in order. OK at 3 stores KA3; Retour at 9 must leave that
    // KA3 untouched.
    for (const step& c : {step{"OK", true, "KA3"}, step{"Retour", false, "KA3"}}) {
        auto d = open(coil, at(coil).functional_name);
        QScrollBar* bar = child<QScrollBar>(*d, "DéfilementH1");
        bar->setValue(c.applied ? 3 : 9);
        QPushButton* button = child<QPushButton>(*d, c.button);
        QTimer::singleShot(0, button, &QPushButton::click);
        EXPECT_EQ(d->run(), c.applied) << c.button;
        EXPECT_EQ(at(coil).functional_name, c.name_after) << c.button;
    }
}

// Three coils: KA1 and KA2 are relay coils, and KM4 is a contactor coil with another prefix. The
// dialog edits the KA2 coil, so only names owned by a different coil are refused.
TEST_F(NomfoncDialog, NameOwnedByAnotherCoilDisablesOk) {
    put(relay_coil, "KA1", 2, 2);
    put(contactor_coil, "KM4", 2, 4);
    const cell_ref second = put(relay_coil, "KA2", 4, 2);
    auto d = open(second, "KA2");
    d->show();
    auto* bar = child<QScrollBar>(*d, "DéfilementH1");
    auto* ok = child<QPushButton>(*d, "OK");
    struct step {
        int number;
        bool ok;
    };
    // KA1 belongs to the first coil; KM4 has another prefix; KA2 is this coil's own.
    for (const step& c : {step{1, false}, step{4, true}, step{2, true}, step{1, false}}) {
        bar->setValue(c.number);
        EXPECT_EQ(ok->isEnabled(), c.ok) << c.number;
    }
    // Neither Enter nor accept() applies a refused name.
    QTest::keyClick(d.get(), Qt::Key_Return);
    d->accept();
    // Neither path applies anything while OK is disabled, so the stored name stays KA2.
    EXPECT_FALSE(d->applied());
    EXPECT_EQ(at(second).functional_name, "KA2");
}

// Return in the nomenclature field acts as OK when OK is enabled. Setting the bar to 5 gives KA5,
// which is what gets stored.
TEST_F(NomfoncDialog, EnterPressesOkWhenEnabled) {
    const cell_ref coil = put(relay_coil, "KA1", 2, 2);
    auto d = open(coil, "KA1");
    child<QScrollBar>(*d, "DéfilementH1")->setValue(5);
    d->show();
    QTest::keyClick(child<QLineEdit>(*d, "nomencla"), Qt::Key_Return);
    EXPECT_TRUE(d->applied());
    EXPECT_EQ(at(coil).functional_name, "KA5");
}

// The name occupies the first five characters, padded with spaces ("KA1  "). Text typed at the end
// follows it, and the whole field is capped at 30 characters.
TEST_F(NomfoncDialog, NomenclatureKeepsThePaddedNameFirst) {
    const cell_ref coil = put(relay_coil, "KA1", 2, 2);
    auto d = open(coil, "KA1");
    auto* box = child<QLineEdit>(*d, "nomencla");
    EXPECT_EQ(box->maxLength(), 30);
    box->setFocus();
    box->end(false);
    QTest::keyClicks(box, "Relais de marche");
    EXPECT_EQ(box->text(), "KA1  Relais de marche");
    // Typing over the name leaves it as it is.
    box->home(false);
    // Typing at the start cannot displace or change the padded name.
    QTest::keyClicks(box, "ZZ");
    EXPECT_TRUE(box->text().startsWith("KA1  ")) << box->text().toStdString();
    child<QPushButton>(*d, "OK")->click();
    const int line = find_nomenclature_line(*s, "KA1");
    ASSERT_GE(line, 0);
    // The stored nomenclature line is found by name and holds the name and description together.
    EXPECT_EQ(trim(s->functional_names[line]), "KA1  Relais de marche");
}

// Each case names which framed panel the component's dialog must show. The out-of-cabinet box
// Coche1 is always shown, and the cable panel stays hidden until it is ticked.
TEST_F(NomfoncDialog, PanelsShownByComponent) {
    struct expected {
        int symbol;
        const char* name;
        bool name_panel, rank, delay, sensor, boxes, strip;
    };
    const expected cases[] = {
        {relay_coil, "KA1", true, false, false, false, false, false},
        {contact_no, "KA1", true, true, false, false, false, false},
        {timer_contact, "KT1", true, true, true, false, false, false},
        {thermostat, "B 1", true, true, false, true, false, false},
        {pressure_switch, "B 2", true, true, false, true, false, false},
        {strip_two, "X 1", true, false, false, false, false, true},
        {junction_box, "De1", true, false, false, false, true, false},
        {supply, "AL", false, false, false, false, false, false},
    };
    int column = 1;
    for (const expected& c : cases) {
        // Columns 1, 3, 5 and so on give each case its own cell in row 3.
        const cell_ref where = put(c.symbol, c.name, column, 3);
        column += 2;
        auto d = open(where, c.name);
        // isHidden tests for an explicit hide. It still works here because the dialog is never
        // shown, and isVisible would be false for every widget.
        const auto hidden = [&](const char* box) {
            return child<QWidget>(*d, QString::fromLatin1(box))->isHidden();
        };
        EXPECT_EQ(!hidden("cadre_nom"), c.name_panel) << c.symbol;
        EXPECT_EQ(!hidden("cadre_rang"), c.rank) << c.symbol;
        EXPECT_EQ(!hidden("cadre_tempo"), c.delay) << c.symbol;
        EXPECT_EQ(!hidden("cadre_capteur"), c.sensor) << c.symbol;
        EXPECT_EQ(!hidden("cadre_bornes"), c.boxes) << c.symbol;
        EXPECT_EQ(!hidden("cadre_bornier"), c.strip) << c.symbol;
        EXPECT_FALSE(hidden("Coche1")) << c.symbol;
        EXPECT_TRUE(hidden("cadre_cable")) << c.symbol;
    }
}

// The delay bar runs from 1 to 3600, and a stored preset of 0 opens at 1. The timer's rank is
// fixed, so the rank bar is disabled.
TEST_F(NomfoncDialog, TimerStoresItsDelay) {
    const cell_ref timer = put(timer_contact, "KT1", 3, 3, 0, 0);
    auto d = open(timer, "KT1");
    auto* bar = child<QScrollBar>(*d, "DéfilementH3");
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 3600);
    EXPECT_EQ(bar->value(), 1);                                       // a preset of 0 shows 1 s
    EXPECT_FALSE(child<QScrollBar>(*d, "DéfilementH2")->isEnabled()); // fixed rank
    bar->setValue(90);
    EXPECT_EQ(child<QLabel>(*d, "valeur_tempo")->text(), "90 s");
    child<QPushButton>(*d, "OK")->click();
    EXPECT_EQ(at(timer).preset, 90);
    // OK also writes the fixed rank into the cell, even though it was placed with rank 0.
    EXPECT_EQ(at(timer).rank, 6); // first digit of terminal label 67

    auto again = open(timer, "KT1");
    // Reopening reads the stored preset back into the bar, so the delay survives a round trip.
    EXPECT_EQ(child<QScrollBar>(*again, "DéfilementH3")->value(), 90);
}

// The three zone buttons carry messages 443 to 445. The pressure set-points' panel, the parent of
// DéfilementH6, is hidden for a temperature sensor.
TEST_F(NomfoncDialog, TemperatureSensorStoresZoneAndSetPoints) {
    const cell_ref sensor = put(thermostat, "B 1", 3, 3);
    auto d = open(sensor, "B 1");
    for (int i = 0; i < 3; ++i) {
        auto* zone = child<QRadioButton>(*d, QStringLiteral("Option1(%1)").arg(i));
        EXPECT_FALSE(zone->isHidden());
        EXPECT_EQ(zone->text(), text_of(443 + i));
    }
    auto* low = child<QScrollBar>(*d, "DéfilementH4");
    auto* high = child<QScrollBar>(*d, "DéfilementH5");
    EXPECT_EQ(low->minimum(), -20);
    EXPECT_EQ(low->maximum(), 60);
    EXPECT_TRUE(child<QWidget>(*d, "DéfilementH6")->parentWidget()->isHidden());

    child<QRadioButton>(*d, "Option1(2)")->click();
    low->setValue(10);
    high->setValue(30);
    // The high set-point never goes below the low one.
    low->setValue(40);
    EXPECT_EQ(high->value(), 40);
    low->setValue(10);
    high->setValue(30);
    child<QPushButton>(*d, "OK")->click();
    // Zone and both set-points are stored together in the single preset field. The reopened dialog
    // must show zone 2, low 10 and high 30 again.
    EXPECT_EQ(at(sensor).preset, -(2 * 10000 + 50 * 100 + 30));

    auto again = open(sensor, "B 1");
    EXPECT_TRUE(child<QRadioButton>(*again, "Option1(2)")->isChecked());
    EXPECT_EQ(child<QScrollBar>(*again, "DéfilementH4")->value(), 10);
    EXPECT_EQ(child<QScrollBar>(*again, "DéfilementH5")->value(), 30);
}

// The pressure bars are DéfilementH6 and DéfilementH7, and the low one tops out at 99. The zone
// buttons' panel is hidden for this component.
TEST_F(NomfoncDialog, PressureSensorStoresSetPoints) {
    const cell_ref sensor = put(pressure_switch, "B 1", 3, 3);
    auto d = open(sensor, "B 1");
    auto* low = child<QScrollBar>(*d, "DéfilementH6");
    auto* high = child<QScrollBar>(*d, "DéfilementH7");
    EXPECT_EQ(low->maximum(), 99);
    EXPECT_TRUE(child<QRadioButton>(*d, "Option1(0)")->parentWidget()->isHidden());
    low->setValue(20);
    high->setValue(35);
    child<QPushButton>(*d, "OK")->click();
    EXPECT_EQ(at(sensor).preset, -(35 * 100 + 20));
}

// A coil KA1 and three of its contacts with ranks 1 to 3. The fourth contact is placed with rank
// 0.
TEST_F(NomfoncDialog, ContactRankPanel) {
    put(relay_coil, "KA1", 0, 0);
    for (int r = 1; r <= 3; ++r)
        put(contact_no, "KA1", r, 1, r);
    const cell_ref fourth = put(contact_no, "KA1", 4, 1);
    auto d = open(fourth, "KA1");
    auto* rank = child<QScrollBar>(*d, "DéfilementH2");
    auto* terminals = child<QLabel>(*d, "bornes_rang");
    auto* ok = child<QPushButton>(*d, "OK");
    // With ranks 1 to 3 taken, the dialog proposes rank 4, whose terminal pair is shown as 43 -
    // 44. No exhaustion message is shown.
    EXPECT_EQ(rank->value(), 4); // the first free rank
    EXPECT_EQ(terminals->text(), "43 - 44");
    EXPECT_TRUE(child<QLabel>(*d, "message_rang")->isHidden());
    struct step {
        int rank;
        bool ok;
    };
    // Ranks already held by another contact of KA1 (2 and 3) turn OK off, while free ranks (7 and
    // 5) turn it on. The last value, 5, is the one stored.
    for (const step& c : {step{2, false}, step{7, true}, step{3, false}, step{5, true}}) {
        rank->setValue(c.rank);
        EXPECT_EQ(ok->isEnabled(), c.ok) << c.rank;
    }
    ok->click();
    EXPECT_EQ(at(fourth).rank, 5);
}

// Nine contacts of KA1 take ranks 1 to 9, so the tenth finds no free rank. The bar rests on 9,
// message 432 is shown, and OK is off.
TEST_F(NomfoncDialog, TenthContactShowsRanksExhausted) {
    put(relay_coil, "KA1", 0, 0);
    for (int r = 1; r <= 9; ++r)
        put(contact_no, "KA1", r, 1, r);
    const cell_ref tenth = put(contact_no, "KA1", 10, 1);
    auto d = open(tenth, "KA1");
    auto* message = child<QLabel>(*d, "message_rang");
    EXPECT_FALSE(message->isHidden());
    EXPECT_EQ(message->text(), QString::fromStdString(messages->message(432)));
    EXPECT_EQ(child<QScrollBar>(*d, "DéfilementH2")->value(), 9);
    EXPECT_FALSE(child<QPushButton>(*d, "OK")->isEnabled());

    // Another prefix of the list frees the ranks.
    auto* prefixes = child<QListWidget>(*d, "Liste1");
    ASSERT_TRUE(prefixes->isEnabled());
    ASSERT_EQ(prefixes->item(1)->text(), "KM");
    // Row 1 of the prefix list is KM. Choosing it renames the contact KM1, and since no KM contact
    // holds a rank, rank 1 is free again and OK comes back.
    prefixes->setCurrentRow(1);
    EXPECT_EQ(child<QLabel>(*d, "Etiquette1")->text(), "KM1");
    EXPECT_TRUE(message->isHidden());
    EXPECT_EQ(child<QScrollBar>(*d, "DéfilementH2")->value(), 1);
    EXPECT_TRUE(child<QPushButton>(*d, "OK")->isEnabled());
}

// A full copy of the schematic is taken first. Every field the dialog can edit is then changed,
// and the dialog is left with Retour.
TEST_F(NomfoncDialog, CancelChangesNothing) {
    const cell_ref coil = put(relay_coil, "KA1", 2, 2);
    const cell_ref sensor = put(thermostat, "B 1", 4, 4);
    const auto before = std::make_unique<schematic>(*s);
    for (const auto& [where, name] : {std::pair{coil, "KA1"}, std::pair{sensor, "B 1"}}) {
        auto d = open(where, name);
        child<QScrollBar>(*d, "DéfilementH1")->setValue(17);
        child<QLineEdit>(*d, "nomencla")->setFocus();
        QTest::keyClicks(child<QLineEdit>(*d, "nomencla"), "Description");
        child<QCheckBox>(*d, "Coche1")->setChecked(true);
        child<QComboBox>(*d, "ListeModifiable1")->setEditText("C9");
        // The low temperature bar is looked up without child() so its absence raises no failure.
        // Only the sensor's dialog changes it.
        if (auto* low = d->findChild<QScrollBar*>("DéfilementH4")) low->setValue(33);
        child<QPushButton>(*d, "Retour")->click();
        EXPECT_FALSE(d->applied());
        EXPECT_EQ(d->result(), QDialog::Rejected);
    }
    // All four tables the dialog can write must equal the copy.
    EXPECT_TRUE(s->cell_grid == before->cell_grid);
    EXPECT_TRUE(s->black_box_grid == before->black_box_grid);
    EXPECT_TRUE(s->functional_names == before->functional_names);
    EXPECT_TRUE(s->cable_table == before->cable_table);
}

// Ticking the box shows the cable panel. The cable-properties button stays off until a cable name
// is typed.
TEST_F(NomfoncDialog, OutsideTheCabinetNamesACable) {
    const cell_ref coil = put(relay_coil, "KA1", 2, 2);
    auto d = open(coil, "KA1");
    auto* outside = child<QCheckBox>(*d, "Coche1");
    auto* panel = child<QWidget>(*d, "cadre_cable");
    auto* properties = child<QPushButton>(*d, "Commande1");
    EXPECT_EQ(outside->text(), text_of(402));
    EXPECT_EQ(properties->text(), text_of(404));
    outside->click();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_FALSE(properties->isEnabled());
    auto* cable = child<QComboBox>(*d, "ListeModifiable1");
    cable->lineEdit()->setFocus();
    // The cable name is capped at five characters, so the 7 is dropped.
    QTest::keyClicks(cable->lineEdit(), "CABLE7"); // five characters at most
    EXPECT_EQ(cable->currentText(), "CABLE");
    EXPECT_TRUE(properties->isEnabled());
    QString asked;
    QObject::connect(d.get(), &nomfonc::cable_properties_requested,
                     [&](const QString& n) { asked = n; });
    // The button only emits cable_properties_requested with the current cable name. The dialog
    // stays open and nothing is applied.
    properties->click();
    EXPECT_EQ(asked, "CABLE");
    EXPECT_FALSE(d->applied()); // the cable dialog does not close this one
    child<QPushButton>(*d, "OK")->click();
    // The black-box grid is indexed like the cells, folio then column then row, so [0][2][2]
    // belongs to the coil. OK sets outside to -1, stores the cable name and adds exactly one cable
    // to the table.
    const black_box& b = s->black_box_grid[0][2][2];
    EXPECT_EQ(b.outside, -1);
    EXPECT_EQ(trim(b.cable_name[0]), "CABLE");
    EXPECT_EQ(std::count_if(s->cable_table.begin(), s->cable_table.end(),
                            [](const cable_item& c) { return trim(c.name) == "CABLE"; }),
              1);

    // The next dialog lists the cable.
    auto next = open(put(relay_coil, "KA2", 4, 2), "KA2");
    // A dialog opened later offers the new cable first in its list.
    EXPECT_EQ(child<QComboBox>(*next, "ListeModifiable1")->findText("CABLE"), 0);
}

// The supply has no name panel, but its cable part still works. OK stores the cable and leaves the
// functional name AL as it was.
TEST_F(NomfoncDialog, SupplyShowsOnlyTheCablePart) {
    const cell_ref source = put(supply, "AL", 1, 1);
    auto d = open(source, "AL");
    EXPECT_TRUE(child<QWidget>(*d, "cadre_nom")->isHidden());
    child<QCheckBox>(*d, "Coche1")->click();
    child<QComboBox>(*d, "ListeModifiable1")->setEditText("W1");
    child<QPushButton>(*d, "OK")->click();
    EXPECT_EQ(at(source).functional_name, "AL");
    EXPECT_EQ(s->black_box_grid[0][1][1].outside, -1);
    EXPECT_EQ(trim(s->black_box_grid[0][1][1].cable_name[0]), "W1");
}

// Another strip X 1 already uses terminal numbers 5 and 8, on terminal texts 2 and 3 of its black
// box. The new X 1 strip's two terminals are then offered 9 and 10.
TEST_F(NomfoncDialog, StripTerminalNumbers) {
    const cell_ref other = put(strip_two, "X 1", 1, 1);
    s->black_box_grid[0][1][1].pin_label[2] = "5";
    s->black_box_grid[0][1][1].pin_label[3] = "8";
    const cell_ref strip = put(strip_two, "X 1", 3, 1);
    (void)other;
    auto d = open(strip, "X 1");
    auto* numbers = child<QComboBox>(*d, "ListeModifiable2");
    auto* message = child<QLabel>(*d, "message_bornier");
    // The new component's two terminals were numbered after the strip's largest number.
    QStringList listed;
    for (int i = 0; i < numbers->count(); ++i)
        listed << numbers->itemText(i);
    EXPECT_EQ(listed, QStringList({"5", "8", "9", "10"}));

    // The test takes terminal text 2 if it is present and text 3 otherwise. terminal_present is
    // indexed from 0, while terminal texts count from 1, hence [1] and [k - 1].
    const int k = d->model().terminal_present[1] ? 2 : 3;
    d->select_terminal(k);
    EXPECT_EQ(d->model().selected_terminal, k);
    const QString own = numbers->currentText();
    EXPECT_TRUE(own == "9" || own == "10") << own.toStdString();
    EXPECT_TRUE(message->text().isEmpty());

    struct entry {
        const char* typed;
        int message;
        const char* kept;
    };
    // Trace: typing 8, a number the other strip uses, shows message 455 and keeps the terminal's
    // own number. Typing 1234, a free number, clears the message and is kept.
    for (const entry& c : {entry{"8", 455, nullptr}, entry{"1234", 0, "1234"}}) {
        numbers->lineEdit()->setFocus();
        numbers->lineEdit()->selectAll();
        QTest::keyClicks(numbers->lineEdit(), c.typed);
        QTest::keyClick(numbers->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(message->text(),
                  c.message ? QString::fromStdString(messages->message(c.message)) : QString())
            << c.typed;
        if (c.kept) {
            EXPECT_EQ(terminal_number_text(d->model().terminals[k - 1]), c.kept);
        } else {
            EXPECT_EQ(QString::fromStdString(terminal_number_text(d->model().terminals[k - 1])),
                      own);
        }
        // In either case Return is taken by the combo and must not press OK.
        EXPECT_FALSE(d->applied()) << "Enter in the combo enters the number, not OK";
    }
    // Letters are refused by the combo.
    numbers->lineEdit()->selectAll();
    // The combo drops the letter, so of "a1" only "1" is entered.
    QTest::keyClicks(numbers->lineEdit(), "a1");
    EXPECT_EQ(numbers->currentText(), "1");

    child<QPushButton>(*d, "OK")->click();
    // The number last entered with Return, 1234, is the one stored. It is packed with
    // pack_terminal_number into the black box's pin label for text k.
    EXPECT_EQ(s->black_box_grid[0][3][1].pin_label[k], pack_terminal_number(1234));
}

// Builds 26 strips named X 2 on folio 1, numbered 1 to 52, so a new terminal on X 2 gets no
// number.
TEST_F(NomfoncDialog, StripTerminalWithoutNumberOnAFullStripGivesMessage454) {
    // 52 numbered terminals on strip X 2 fill its 51 slots: a new terminal gets no number.
    for (int i = 0; i < 26; ++i) {
        // i % 13 gives columns 0 to 12, and i / 13 gives rows 0 and 1. For example, i = 25 lands
        // at column 12, row 1, with numbers 51 and 52.
        put_on(1, strip_two, "X 2", i % 13, i / 13);
        s->black_box_grid[1][i % 13][i / 13].pin_label[2] = std::to_string(2 * i + 1);
        s->black_box_grid[1][i % 13][i / 13].pin_label[3] = std::to_string(2 * i + 2);
    }
    const cell_ref strip = put(strip_two, "X 2", 1, 1);
    auto d = open(strip, "X 2");
    auto* numbers = child<QComboBox>(*d, "ListeModifiable2");
    auto* message = child<QLabel>(*d, "message_bornier");
    const int k = d->model().terminal_present[1] ? 2 : 3;
    d->select_terminal(k);
    // A terminal without a number shows message 454 and disables the number combo.
    EXPECT_EQ(message->text(), QString::fromStdString(messages->message(454)));
    EXPECT_FALSE(numbers->isEnabled());
    // On another strip the terminal is numbered, and the combo comes back.
    child<QScrollBar>(*d, "DéfilementH1")->setValue(3);
    EXPECT_EQ(child<QLabel>(*d, "Etiquette1")->text(), "X 3");
    EXPECT_TRUE(message->text().isEmpty());
    EXPECT_TRUE(numbers->isEnabled());
    EXPECT_EQ(numbers->currentText(),
              QString::fromStdString(terminal_number_text(d->model().terminals[k - 1])));
}

// All four terminal boxes are shown and each takes at most three characters.
TEST_F(NomfoncDialog, TerminalComponentBoxes) {
    const cell_ref box = put(junction_box, "De1", 2, 2);
    auto d = open(box, "De1");
    for (int b = 1; b <= 4; ++b) {
        auto* edit = child<QLineEdit>(*d, QStringLiteral("Texte1(%1)").arg(b));
        EXPECT_EQ(edit->maxLength(), 3);
        EXPECT_FALSE(edit->parentWidget()->isHidden()) << b;
    }
    // Box 1 of a horizontal component holds terminal text 4.
    auto* first = child<QLineEdit>(*d, "Texte1(1)");
    first->setFocus();
    QTest::keyClicks(first, "L12");
    child<QPushButton>(*d, "OK")->click();
    // Text typed in box 1 is stored as terminal text 4, and terminal text 1 stays empty.
    EXPECT_EQ(s->black_box_grid[0][2][2].pin_label[4], "L12");
    EXPECT_EQ(s->black_box_grid[0][2][2].pin_label[1], "");
}

// The picture is scanned every 3 pixels along its length, down a vertical line at a third of its
// width or across a horizontal line at a third of its height. Each change of the selected terminal
// is recorded, ignoring repeats and 0.
TEST_F(NomfoncDialog, ClickingTheStripPictureSelectsTerminalsInDrawingOrder) {
    // Terminal texts 2 and 3 of a two-terminal strip: text 3 above text 2 on a horizontal
    // component, text 2 left of text 3 on a vertical one.
    struct orientation_case {
        int orientation;
        std::vector<int> order;
    };
    for (const orientation_case& c : {orientation_case{0, {3, 2}}, orientation_case{1, {2, 3}}}) {
        // The orientation is passed to put as its last argument. Orientation 0 lands at column 2
        // and orientation 1 at column 4.
        const cell_ref strip = put(strip_two, "X 1", 2 + 2 * c.orientation, 2, 0, 0, c.orientation);
        auto d = open(strip, "X 1");
        auto* picture = child<QWidget>(*d, "Image1");
        std::vector<int> seen;
        const int length = c.orientation == 1 ? picture->width() : picture->height();
        for (int i = 0; i < length; i += 3) {
            const QPoint at = c.orientation == 1 ? QPoint(i, picture->height() / 3)
                                                 : QPoint(picture->width() / 3, i);
            QTest::mouseClick(picture, Qt::LeftButton, {}, at);
            const int k = d->model().selected_terminal;
            if (k != 0 && (seen.empty() || seen.back() != k)) seen.push_back(k);
        }
        // The dialog opens with a terminal selected: what counts is the order the clicks met.
        if (seen.size() > c.order.size()) seen.erase(seen.begin());
        EXPECT_EQ(seen, c.order) << c.orientation;
        // Clearing the cell leaves the next case's dialog with only its own strip in the
        // schematic.
        s->at(strip.folio, strip.column, strip.row) = cell{};
    }
}
