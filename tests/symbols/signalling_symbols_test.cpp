// Lamps, the bell and the buzzer are marked X1 and X2 whatever their rank: the marks are
// texts of their drawing, not terminal labels, because a terminal label beginning with "X"
// takes the rank of the component (13-14, 23-24 on auxiliary contacts). They have no rank
// panel either, while contacts keep theirs.

#include "common/codepage.h"
#include "common/recording_surface.h"
#include "editor/naming.h"
#include "editor/nomfonc_model.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "symbols/symbole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace pelor {
namespace {

struct ShippedSignalling : ::testing::Test {
    static void SetUpTestSuite() {
        const std::filesystem::path home = PELOR_TEST_HOME;
        lib_ = new trazel_library(load_trazel_library(home, home / "Initiation"));
    }
    static void TearDownTestSuite() {
        delete lib_;
        lib_ = nullptr;
    }
    static trazel_library* lib_;
};
trazel_library* ShippedSignalling::lib_ = nullptr;

// The component of symbol k alone on a folio, with a rank.
schematic one_component(int k, int rank) {
    schematic s;
    cell& c = s.at(0, 3, 3);
    c.symbol = k;
    c.orientation = 0;
    c.instance = 1;
    c.functional_name = "H 1";
    c.rank = rank;
    return s;
}

struct shown_text {
    std::string text;
    double x, y; // centre of the drawn box
};

std::vector<shown_text> canvas_texts(const std::vector<symbol_definition>& table, int k, int orien,
                                     int rank) {
    recording_surface s;
    symbole(s, symbole_view::canvas(150), table, k, 35, 35, colour_black, orien, "", 0, rank, 0);
    std::vector<shown_text> out;
    for (const draw_call& t : s.of_kind(draw_kind::text)) {
        const double w = 0.5 * t.font.size * static_cast<double>(t.text.size());
        out.push_back({t.text, t.v[0] + w / 2, t.v[1] + t.font.size / 2});
    }
    return out;
}

TEST_F(ShippedSignalling, SignallingDevicesReadX1X2WithoutRank) {
    const auto& table = lib_->table;
    std::vector<int> devices;
    for (int k = 0; k < lib_->library_count; ++k)
        if (trim(table[static_cast<std::size_t>(k)].name_prefixes[0]) == "H") devices.push_back(k);
    // Lamps 24 V and 230 V, the flashing lamp, the bell, the buzzer, the flashing 24 V lamp
    // and the 400 V lamp.
    ASSERT_EQ(devices, (std::vector<int>{62, 63, 64, 65, 66, 67, 68}));
    for (int k : devices) {
        const symbol_definition& d = table[static_cast<std::size_t>(k)];
        EXPECT_FALSE(numbered_by_rank(d)) << k;
        for (const std::string& label : d.terminal_labels)
            EXPECT_NE(trim(label).rfind('X', 0), 0u) << k << " label " << label;

        const schematic s = one_component(k, 1);
        EXPECT_FALSE(open_nomfonc(s, table, {0, 3, 3}, "H 1").rank_panel) << k;

        for (int rank : {0, 1, 3})
            for (int orien : {0, 1}) {
                const auto texts = canvas_texts(table, k, orien, rank);
                const auto find = [&](const std::string& t) {
                    return std::find_if(texts.begin(), texts.end(),
                                        [&](const shown_text& x) { return x.text == t; });
                };
                const auto x1 = find("X1"), x2 = find("X2");
                ASSERT_NE(x1, texts.end()) << k << " rank " << rank << " orien " << orien;
                ASSERT_NE(x2, texts.end()) << k;
                // X1 at the first point (left, or top when vertical), X2 at the second.
                if (orien == 0)
                    EXPECT_TRUE(x1->x < 35 && x2->x > 35) << k;
                else
                    EXPECT_TRUE(x1->y < 35 && x2->y > 35) << k;
                for (const shown_text& t : texts)
                    EXPECT_TRUE(t.text.find_first_of("0123456789") == std::string::npos ||
                                t.text.find('V') != std::string::npos || t.text[0] == 'X')
                        << k << " shows a rank number: " << t.text;
            }
    }

    // The rank rule itself is unchanged: an auxiliary contact still takes its rank.
    const int contact = 40;
    ASSERT_TRUE(numbered_by_rank(table[contact]));
    EXPECT_TRUE(open_nomfonc(one_component(contact, 1), table, {0, 3, 3}, "KA1").rank_panel);
    const auto texts = canvas_texts(table, contact, 0, 2);
    const auto has = [&](const char* t) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const shown_text& x) { return x.text == t; });
    };
    EXPECT_TRUE(has("23") && has("24"));
}

} // namespace
} // namespace pelor
