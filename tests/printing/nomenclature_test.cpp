// The nomenclature list: its lines, its order and its refresh after edits.
#include "print_fixture.h"
#include "printing/dossier.h"
#include "printing/nomenclature.h"

#include "editor/nomfonc_model.h"

#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

std::vector<std::string> refreshed(nomenclature_list& list, schematic& s, bool full = true,
                                   bool simulating = false) {
    list.refresh(s, shipped_library().table, shipped_messages(), full, simulating);
    return list.items();
}

} // namespace

TEST(NomenclatureList, OneSortedLinePerNameWithItsPlacesAndDescription) {
    self_holding_dossier f;
    nomenclature_list list;
    const std::vector<std::string> expected = {
        "AL   F-L-C (1-2-1) Réseau 230 V",
        "H 1  F-L-C (1-8-9) Voyant marche",
        "KM1  F-L-C (1-6-3)(1-8-3) Contacteur moteur",
        "S 1  F-L-C (1-2-9) Arrêt",
        "S 2  F-L-C (1-4-9) Marche",
        "X 1  F-L-C (1-2-5)(1-4-5)(1-6-5)(1-8-5)(1-10-5) Bornier de commande",
    };
    EXPECT_EQ(refreshed(list, f.d.s), expected);
    EXPECT_EQ(list.named_cell_count(), 11);
}

TEST(NomenclatureList, PositionsCarryTheStateWhileSimulatingAndSensorSettings) {
    drawn_schematic d;
    const cell_ref km = d.place(contactor_coil_230, 0, 4, 2, "KM1");
    d.s.instance_table[d.at(km).instance][0] = 1;
    d.clear_descriptions();
    d.describe("KM1", "");
    EXPECT_EQ(nomenclature_list_line(d.s, d.table, shipped_messages(), 0, true),
              "KM1  F-L-C  (1-3-5):1" + std::string(26, ' '));
    EXPECT_EQ(nomenclature_list_line(d.s, d.table, shipped_messages(), 0, false),
              "KM1  F-L-C (1-3-5)" + std::string(26, ' '));

    symbol_definition thermostat = d.table[93];
    ASSERT_EQ(thermostat.sensor_kind(), 1);
    EXPECT_EQ(sensor_text(thermostat, -14525, shipped_messages()),
              "Zone 2  Seuil bas : 5° Seuil haut : 25°");
    symbol_definition pressure = d.table[96];
    ASSERT_GE(pressure.sensor_kind(), 4);
    EXPECT_EQ(sensor_text(pressure, -4010, shipped_messages()), " Seuil bas : 10  Seuil haut : 40");
    EXPECT_EQ(sensor_text(d.table[54], -4010, shipped_messages()), "");
}

TEST(NomenclatureList, DeletedNamesLeaveAtTheNextRefresh) {
    self_holding_dossier f;
    nomenclature_list list;
    refreshed(list, f.d.s);
    // The lamp goes, its description with it; the name with no description goes as well.
    auto remove = [&](const cell_ref& c) {
        f.d.at(c) = cell{};
        f.d.at(c).orientation = -1;
    };
    remove(f.lamp);
    std::vector<std::string> items = refreshed(list, f.d.s);
    EXPECT_TRUE(std::none_of(items.begin(), items.end(),
                             [](const std::string& i) { return i.rfind("H 1", 0) == 0; }));
    EXPECT_EQ(find_nomenclature_line(f.d.s, "H 1"), -1) << "the description is dropped";

    // A name without description and no component: no line at all.
    const cell_ref extra = f.d.place(lamp_230_shipped, 0, 12, 9, "H 2");
    register_nomenclature_line(f.d.s, "H 2");
    items = refreshed(list, f.d.s);
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const std::string& i) { return i.rfind("H 2", 0) == 0; }),
              1);
    remove(extra);
    items = refreshed(list, f.d.s);
    EXPECT_TRUE(std::none_of(items.begin(), items.end(),
                             [](const std::string& i) { return i.rfind("H 2", 0) == 0; }));

    // A plain refresh (after an evaluation) drops nothing.
    const int before = list.named_cell_count();
    remove(f.stop);
    refreshed(list, f.d.s, false);
    EXPECT_EQ(list.named_cell_count(), before);
    EXPECT_NE(find_nomenclature_line(f.d.s, "S 1"), -1);
}

TEST(NomenclatureList, AProgrammableRelayBlockGivesOnePlace) {
    drawn_schematic d;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 2; ++r)
            d.put(168, 0, 5 + c, 3 + r, "Ze1");
    d.clear_descriptions();
    d.describe("Ze1", "Relais");
    nomenclature_list list;
    EXPECT_EQ(refreshed(list, d.s), (std::vector<std::string>{"Ze1  F-L-C (1-4-6) Relais"}));
    EXPECT_EQ(cells_bearing(d.s, "Ze1"), (std::vector<cell_ref>{{0, 5, 3}}));
}

TEST(NomenclatureList, TerminalStripItemShowsItsFolios) {
    EXPECT_EQ(condensed_item("X 1  F-L-C (1-2-5)(1-4-5)(3-1-1) Bornier de commande"),
              "X 1   Folio 1  Folio 3  Bornier de commande");
    EXPECT_EQ(condensed_item("X 2  F-L-C  Bornier seul"), "X 2   Bornier seul");
}

TEST(NomenclatureList, DescriptionTypedInTheList) {
    self_holding_dossier f;
    EXPECT_EQ(description_of(f.d.s, "KM1"), "Contacteur moteur");
    EXPECT_FALSE(set_description(f.d.s, "KM1", "   "));
    EXPECT_FALSE(set_description(f.d.s, "KM1", " Contacteur moteur "));
    EXPECT_TRUE(set_description(f.d.s, "KM1", "  Contacteur de ligne "));
    EXPECT_EQ(f.d.s.functional_names[find_nomenclature_line(f.d.s, "KM1")],
              "KM1  Contacteur de ligne");
    EXPECT_FALSE(set_description(f.d.s, "Q 9", "Inconnu"));
}

// A schematic written elsewhere (another program, a JSON file by hand) names its components
// without nomenclature lines: the printed list holds them all the same, description blank,
// and the lines that have a description keep it.
TEST(NomenclatureList, NamedComponentsWithoutLinesArePrintedAllTheSame) {
    self_holding_dossier f;
    schematic& s = f.d.s;
    for (std::string& line : s.functional_names)
        if (line.rfind("KM1", 0) != 0) line.clear();
    const std::vector<std::string> items =
        fresh_nomenclature(s, shipped_library().table, shipped_messages(), false);
    const std::vector<std::string> expected = {
        "AL   F-L-C (1-2-1)",
        "H 1  F-L-C (1-8-9)",
        "KM1  F-L-C (1-6-3)(1-8-3) Contacteur moteur",
        "S 1  F-L-C (1-2-9)",
        "S 2  F-L-C (1-4-9)",
        "X 1  F-L-C (1-2-5)(1-4-5)(1-6-5)(1-8-5)(1-10-5)",
    };
    EXPECT_EQ(items, expected);
    // Once given its line, a name keeps it: completing again adds nothing.
    EXPECT_EQ(complete_nomenclature(s), 0);
}
