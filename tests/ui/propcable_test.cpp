// The cable dialog: its list of users, the section and protective-conductor boxes, the
// designation cut to fifteen characters, OK and closing without OK.

#include "common/codepage.h"
#include "editor/cables.h"
#include "symbols/symbol_file.h"
#include "ui/editor/propcable.h"
#include "ui/shipped_home.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

template <class T> T* child(QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

struct PropcableUi : testing::Test {
    shipped_home h;
    schematic s;
    symbol_list symbols = std::vector<symbol_definition>(1, blank_symbol());
    PropcableUi() {
        add_cable(s, "W1");
        s.cable_table[1].cross_section = "1.5";
        s.cable_table[1].type = "H07 RN-F";
        cell& a = s.at(0, 1, 1);
        a.symbol = 0;
        a.instance = 1;
        a.functional_name = "S1";
        s.black_box_grid[0][1][1].cable_name[0] = "W1";
        cell& b = s.at(0, 2, 1);
        b.symbol = 0;
        b.instance = 2;
        b.functional_name = "H1";
        s.black_box_grid[0][2][1].cable_name[2] = "W1";
        s.functional_names[0] = "H1   Voyant de marche";
    }
};

TEST_F(PropcableUi, ShowsTheCableAndItsUsersAndOkStoresWhatWasChosen) {
    propcable d(h.messages, s, symbols, "W1");
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Propriétés du câble : W1"));
    auto* users = child<QListWidget>(d, "Liste1");
    ASSERT_EQ(users->count(), 2);
    EXPECT_EQ(users->item(0)->text(), QStringLiteral("H1   Voyant de marche"));
    EXPECT_EQ(users->item(1)->text(), QStringLiteral("S1"));
    auto* section = child<QComboBox>(d, "ListeModifiable1");
    EXPECT_EQ(section->currentText(), QStringLiteral("1.5"));
    auto* pe = child<QCheckBox>(d, "Coche1");
    EXPECT_FALSE(pe->isChecked());
    auto* designation = child<QComboBox>(d, "ListeModifiable2");
    EXPECT_EQ(designation->currentText(), QStringLiteral("H07 RN-F"));

    section->setCurrentIndex(section->findText(QStringLiteral("16")));
    pe->click();
    designation->lineEdit()->selectAll();
    QTest::keyClicks(designation->lineEdit(), QStringLiteral("U-1000 R2V 4G16 souple"));
    EXPECT_EQ(designation->currentText(), QStringLiteral("U-1000 R2V 4G16"));
    QTest::mouseClick(child<QPushButton>(d, "Commande1"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(s.cable_table[1].cross_section, "16");
    EXPECT_EQ(s.cable_table[1].flag, -1);
    EXPECT_EQ(s.cable_table[1].type, "U-1000 R2V 4G16");
}

TEST_F(PropcableUi, ClosingWithoutOkChangesNothingAndAnUnusedCableListsNobody) {
    add_cable(s, "W2");
    const auto before = s.cable_table;
    propcable d(h.messages, s, symbols, "W2");
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(child<QListWidget>(d, "Liste1")->count(), 0);
    EXPECT_EQ(child<QComboBox>(d, "ListeModifiable1")->currentIndex(), 0);
    child<QComboBox>(d, "ListeModifiable1")->setCurrentIndex(3);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(s.cable_table, before);
}

} // namespace
