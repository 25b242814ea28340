// "Renuméroter les conducteurs": conductors in the reading order of their end points and
// equipotentials numbered from left to right, top to bottom.

#include "editor/renumbering.h"
#include "simulator/circuit_builder.h"

#include <gtest/gtest.h>

#include <set>

namespace pelor::test {
namespace {

using ends = std::pair<int, int>; // start and end instances

std::vector<ends> order(const schematic& s) {
    std::vector<ends> v;
    for (int i = 1; i <= s.conductor_count; ++i)
        v.emplace_back(static_cast<int>(s.conductor_table[i].start_instance),
                       static_cast<int>(s.conductor_table[i].end_instance));
    return v;
}

int number_of(const schematic& s, ends e) {
    for (int i = 1; i <= s.conductor_count; ++i) {
        const conductor& c = s.conductor_table[i];
        if (static_cast<int>(c.start_instance) == e.first &&
            static_cast<int>(c.end_instance) == e.second)
            return static_cast<int>(c.equipotential);
    }
    return -1;
}

} // namespace

TEST(Renumbering, AScrambledSchematicIsNumberedInReadingOrder) {
    circuit c;
    // Push buttons: point 1 on the left (2, 4), point 2 on the right (8, 4) of their cell.
    const part g = c.place(push_no, 1, 0, 2, "SB1"), h = c.place(push_no, 1, 2, 2, "SB2");
    const part e = c.place(push_no, 0, 8, 0, "SB3"), f = c.place(push_no, 0, 10, 0, "SB4");
    const part a = c.place(push_no, 0, 1, 5, "SB5"), b = c.place(push_no, 0, 3, 5, "SB6");
    const part cc = c.place(push_no, 0, 1, 1, "SB7"), d = c.place(push_no, 0, 3, 1, "SB8");
    const part i = c.place(push_no, 0, 5, 1, "SB9");
    // Drawn in no particular order.
    c.wire(g, 2, h, 1);  // from (168, 24)
    c.wire(e, 2, f, 1);  // from (88, 4)
    c.wire(d, 1, i, 1);  // from (32, 14), joined to the next one at d.1
    c.wire(a, 2, b, 1);  // from (18, 54)
    c.wire(cc, 2, d, 1); // from (18, 14)
    schematic& s = c.tables();
    number_equipotentials(s, c.symbols());
    const std::vector<ends> before = order(s);
    EXPECT_NE(number_of(s, {g.instance, h.instance}), 4) << "the test starts scrambled";

    std::vector<std::pair<int, int>> seen;
    const renumber_result r =
        renumeroter(s, c.symbols(), [&](int done, int count) { seen.emplace_back(done, count); });
    EXPECT_EQ(r.conductors, 5);
    EXPECT_EQ(r.equipotentials, 4);
    EXPECT_EQ(r.out_of_order, 0);
    // The table is filled from its end: the conductor met first is the last row.
    EXPECT_EQ(order(s), (std::vector<ends>{{g.instance, h.instance},
                                           {e.instance, f.instance},
                                           {d.instance, i.instance},
                                           {a.instance, b.instance},
                                           {cc.instance, d.instance}}));
    // Left to right, and at one x from top to bottom; joined conductors share their number.
    EXPECT_EQ(number_of(s, {cc.instance, d.instance}), 1);
    EXPECT_EQ(number_of(s, {d.instance, i.instance}), 1);
    EXPECT_EQ(number_of(s, {a.instance, b.instance}), 2);
    EXPECT_EQ(number_of(s, {e.instance, f.instance}), 3);
    EXPECT_EQ(number_of(s, {g.instance, h.instance}), 4);
    // Every conductor once, routes untouched.
    const std::vector<ends> after = order(s);
    EXPECT_EQ(std::multiset<ends>(before.begin(), before.end()),
              std::multiset<ends>(after.begin(), after.end()));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (std::pair<int, int>{5, 5}));

    // Renumbering again changes nothing.
    const schematic once = s;
    renumeroter(s, c.symbols());
    EXPECT_EQ(order(s), order(once));
}

TEST(Renumbering, HandPlacedAndOddConductorsAreKept) {
    circuit c;
    const part a = c.place(push_no, 0, 0, 3, "SB1"), b = c.place(push_no, 0, 6, 3, "SB2");
    const part x = c.place(push_no, 0, 2, 6, "SB3"), y = c.place(push_no, 0, 4, 6, "SB4");
    const part p = c.place(push_no, 0, 9, 8, "SB5"), q = c.place(push_no, 0, 12, 8, "SB6");
    c.wire(x, 2, y, 1); // 1: from (28, 64) to (42, 64)
    c.wire(a, 2, b, 1); // 2: from (8, 34) to (62, 34), made hand-placed below
    c.wire(p, 2, q, 1); // 3: ends moved off the grid below
    schematic& s = c.tables();
    s.conductor_table[2].vertices[0] = -s.conductor_table[2].vertices[0];
    s.conductor_table[3].vertices[0] = -98;
    s.conductor_table[3].vertices[10] = 120.5f;
    // A conductor from a point to itself and a half-drawn one go at once.
    s.conductor_table[4] = s.conductor_table[1];
    s.conductor_table[4].end_instance = s.conductor_table[4].start_instance;
    s.conductor_table[4].end_point = s.conductor_table[4].start_point;
    s.conductor_table[5] = s.conductor_table[1];
    s.conductor_table[5].end_point = 0;
    s.conductor_count = 5;

    const renumber_result r = renumeroter(s, c.symbols());
    EXPECT_EQ(r.conductors, 3);
    EXPECT_EQ(r.out_of_order, 1);
    // The hand-placed one counts by its end (62, 34), after x-y's start (28, 64); the one off
    // the grid follows the others.
    EXPECT_EQ(number_of(s, {x.instance, y.instance}), 1);
    EXPECT_EQ(number_of(s, {a.instance, b.instance}), 2);
    EXPECT_EQ(number_of(s, {p.instance, q.instance}), 3);
    EXPECT_LT(s.conductor_table[2].vertices[0], 0) << "a-b is still hand-placed";
    EXPECT_EQ(s.conductor_table[1].vertices[10], 120.5f) << "kept, not lost";
}

TEST(Renumbering, AnEmptySchematicStaysEmpty) {
    circuit c;
    schematic& s = c.tables();
    const renumber_result r = renumeroter(s, c.symbols());
    EXPECT_EQ(r.conductors, 0);
    EXPECT_EQ(r.equipotentials, 0);
    EXPECT_EQ(s.conductor_count, -1);
}

} // namespace pelor::test
