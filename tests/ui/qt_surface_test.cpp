// The Qt surface: symbols drawn into images land where the world coordinates say, at
// every zoom, and their text keeps its proportion to the drawing.

#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace pelor {
namespace {

constexpr double pi = std::numbers::pi;

// Draws into a white image of `w` x `h` world units at `ppu` pixels per unit.
QImage render(double w, double h, double ppu, const std::function<void(Surface&)>& draw,
              int dots_per_inch = 96) {
    QImage img(static_cast<int>(w * ppu), static_cast<int>(h * ppu), QImage::Format_RGB32);
    img.setDotsPerMeterX(static_cast<int>(dots_per_inch / 0.0254));
    img.setDotsPerMeterY(static_cast<int>(dots_per_inch / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setTransform(QtSurface::world_transform(0, 0, ppu));
    QtSurface s(p);
    draw(s);
    return img;
}

// Any dark pixel within `r` pixels of a world point.
bool dark_near(const QImage& img, double wx, double wy, double ppu, int r = 1) {
    const int cx = static_cast<int>(wx * ppu), cy = static_cast<int>(wy * ppu);
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (img.rect().contains(x, y) && qGray(img.pixel(x, y)) < 160) return true;
    return false;
}

// Bounding box of the non-white pixels inside a world rectangle, in pixels.
QRect ink_box(const QImage& img, double x1, double y1, double x2, double y2, double ppu) {
    QRect box;
    for (int y = static_cast<int>(y1 * ppu); y < static_cast<int>(y2 * ppu); ++y)
        for (int x = static_cast<int>(x1 * ppu); x < static_cast<int>(x2 * ppu); ++x)
            if (img.rect().contains(x, y) && qGray(img.pixel(x, y)) < 200)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// A contact-like symbol: a wire from point 3 to point 4 (x + 1), a blade, a box that is
// filled in the active state, an arc in its upper-right quarter, a name and labels.
std::vector<symbol_definition> test_table() {
    symbol_definition d;
    for (auto& t : d.terminal_labels)
        t = "  ";
    for (int s = 0; s < 2; ++s) {
        d.sets[s].lines[0] = {1, -3, 1, -1, 0};
        d.sets[s].lines[1] = {1, 1, 1, 3, 0};
        d.sets[s].rectangles[0] = {-4, 1, -2, 3, 0};
        d.sets[s].arcs[0] = {-2, -2, 1.5f, 0.0f, static_cast<float>(pi / 2)};
    }
    d.connection_list[0] = 3;
    d.connection_list[1] = 4;
    d.terminal_labels[3] = "X3";
    d.terminal_labels[4] = "X4";
    d.params[param_name_x] = -2;
    d.params[param_name_y] = -7;
    return {d};
}

TEST(QtSurface, SymbolLinesLandOnTheirWorldPointsAtEveryZoom) {
    const auto table = test_table();
    for (double ppu : {6.0, 15.0}) {
        for (int orien : {0, 1}) {
            // Rank 100: no terminal labels, which stand right beside the wire.
            const QImage img = render(20, 20, ppu, [&](Surface& s) {
                symbole(s, symbole_view::canvas(150), table, 0, 10, 10, colour_black, orien, "", 0,
                        100, 0);
            });
            // Horizontal: the wire runs at x = 11 from y = 7 to 9 and 11 to 13.
            // Vertical, by the quarter turn: at y = 11 from x = 13 to 11 and 9 to 7.
            const auto at = [&](double dx, double dy) {
                return orien == 0 ? std::pair{10 + dx, 10 + dy} : std::pair{10 - dy, 10 + dx};
            };
            for (double t : {-2.8, -2.0, -1.2, 1.2, 2.0, 2.8}) {
                const auto [x, y] = at(1, t);
                EXPECT_TRUE(dark_near(img, x, y, ppu)) << ppu << ' ' << orien << ' ' << t;
            }
            // The gap of the open contact and the far side of the cell stay white.
            for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {3.5, 0.0}, {1.0, 4.5}}) {
                const auto [x, y] = at(dx, dy);
                EXPECT_FALSE(dark_near(img, x, y, ppu)) << ppu << ' ' << orien;
            }
            // Cosmetic pen: one device pixel wide whatever the zoom.
            const auto [lx, ly] = at(1, -1.2);
            int thick = 0;
            for (int k = -5; k <= 5; ++k) {
                const int px = static_cast<int>(lx * ppu) + (orien == 0 ? k : 0);
                const int py = static_cast<int>(ly * ppu) + (orien == 0 ? 0 : k);
                if (qGray(img.pixel(px, py)) < 160) ++thick;
            }
            EXPECT_LE(thick, 2) << ppu;
        }
    }
}

TEST(QtSurface, ArcsTurnCounterClockwiseAsSeenAndFollowTheQuarterTurn) {
    const auto table = test_table();
    const double ppu = 20;
    const double r = 1.5, c = std::cos(pi / 4) * r;
    // Horizontal: centre (8, 8), upper-right quarter drawn, lower-right not.
    const QImage h = render(20, 20, ppu, [&](Surface& s) {
        symbole(s, symbole_view::canvas(150), table, 0, 10, 10, colour_black, 0, "", 0, 0, 0);
    });
    EXPECT_TRUE(dark_near(h, 8 + c, 8 - c, ppu));
    EXPECT_FALSE(dark_near(h, 8 + c, 8 + c, ppu));
    EXPECT_FALSE(dark_near(h, 8 - c, 8 - c, ppu));
    // Vertical: centre (12, 8); the quarter turn takes east to south and north to east.
    const QImage v = render(20, 20, ppu, [&](Surface& s) {
        symbole(s, symbole_view::canvas(150), table, 0, 10, 10, colour_black, 1, "", 0, 0, 0);
    });
    EXPECT_TRUE(dark_near(v, 12 + c, 8 + c, ppu));
    EXPECT_FALSE(dark_near(v, 12 + c, 8 - c, ppu));
    EXPECT_FALSE(dark_near(v, 12 - c, 8 + c, ppu));
}

TEST(QtSurface, NegativeAnglesDrawTheirRadiiAndFillsFillThePie) {
    const double ppu = 20;
    const QImage img = render(20, 20, ppu, [&](Surface& s) {
        s.arc(10, 10, 4, -0.0001, -pi / 2, colour_black, colour_yellow);
    });
    // Radii along +x and up, the arc between them, the pie filled yellow.
    EXPECT_TRUE(dark_near(img, 12, 10, ppu));
    EXPECT_TRUE(dark_near(img, 10, 8, ppu));
    EXPECT_EQ(img.pixel(static_cast<int>(11.5 * ppu), static_cast<int>(8.5 * ppu)),
              qRgb(255, 255, 0));
    EXPECT_EQ(img.pixel(static_cast<int>(8.5 * ppu), static_cast<int>(11.5 * ppu)),
              qRgb(255, 255, 255));
}

TEST(QtSurface, ActiveStateFillsItsFirstShapesYellow) {
    const auto table = test_table();
    const double ppu = 10;
    for (int etat : {0, 1}) {
        const QImage img = render(20, 20, ppu, [&](Surface& s) {
            symbole(s, symbole_view::canvas(150), table, 0, 10, 10, colour_black, 0, "", etat, 0,
                    0);
        });
        // Inside the box (-4, 1) - (-2, 3) and inside the arc's circle.
        const QRgb box = img.pixel(static_cast<int>(7 * ppu), static_cast<int>(12 * ppu));
        EXPECT_EQ(box, etat ? qRgb(255, 255, 0) : qRgb(255, 255, 255)) << etat;
        EXPECT_TRUE(dark_near(img, 6, 11, ppu)) << "outline kept";
    }
}

TEST(QtSurface, TextKeepsItsProportionToTheDrawing) {
    const auto table = test_table();
    QRect boxes[2];
    double widths[2];
    const double zooms[2] = {8, 16};
    for (int i = 0; i < 2; ++i) {
        const double ppu = zooms[i];
        const QImage img = render(20, 20, ppu, [&](Surface& s) {
            symbole(s, symbole_view::canvas(150), table, 0, 10, 10, colour_black, 0, "KA12", 0, 100,
                    0);
            s.set_font(font_spec{"Small Fonts", canvas_text_ems(150).name});
            widths[i] = s.text_width("-KA12");
        });
        // The name is centred on x + params 1 = 8, its top at y + params 2 = 3.
        boxes[i] = ink_box(img, 2, 2, 14, 5.6, ppu);
        ASSERT_FALSE(boxes[i].isEmpty()) << ppu;
        const double centre = (boxes[i].left() + boxes[i].right() + 1) / 2.0 / ppu;
        EXPECT_NEAR(centre, 8, 0.4) << ppu;
        EXPECT_GE(boxes[i].top() / ppu, 2.9) << ppu;
    }
    // World metrics do not depend on the device; pixels double with the zoom.
    EXPECT_DOUBLE_EQ(widths[0], widths[1]);
    EXPECT_NEAR(double(boxes[1].width()) / boxes[0].width(), 2.0, 0.25);
    EXPECT_NEAR(double(boxes[1].height()) / boxes[0].height(), 2.0, 0.3);
    EXPECT_NEAR(boxes[0].width() / zooms[0], widths[0], 0.35);
}

TEST(QtSurface, TextIsTheSameOnHighResolutionDevices) {
    // A printer page has many more dots per inch: the text still takes the same world room.
    const double ppu = 12;
    QRect box[2];
    int i = 0;
    for (int dpi : {96, 600}) {
        const QImage img = render(
            30, 10, ppu,
            [&](Surface& s) {
                s.set_font(font_spec{"Arial", 3.0});
                s.text(2, 2, "Moteur", colour_black);
            },
            dpi);
        box[i++] = ink_box(img, 0, 0, 30, 10, ppu);
    }
    ASSERT_FALSE(box[0].isEmpty());
    EXPECT_LE(std::abs(box[0].width() - box[1].width()), 1);
    EXPECT_LE(std::abs(box[0].height() - box[1].height()), 1);
}

TEST(QtSurface, RotatedTextReadsUpwardsFromItsCorner) {
    const double ppu = 12;
    double w = 0, h = 0;
    const QImage img = render(20, 20, ppu, [&](Surface& s) {
        s.set_font(font_spec{"Arial", 2.0});
        w = s.text_width("A1234");
        h = s.text_height("A1234");
        s.text(8, 15, "A1234", colour_black, 90);
    });
    // The box is x .. x + height, y - width .. y.
    const QRect box = ink_box(img, 0, 0, 20, 20, ppu);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(box.height(), 2 * box.width());
    EXPECT_GE(box.left() / ppu, 8 - 0.1);
    EXPECT_LE((box.right() + 1) / ppu, 8 + h + 0.1);
    EXPECT_GE(box.top() / ppu, 15 - w - 0.2);
    EXPECT_LE((box.bottom() + 1) / ppu, 15 + 0.1);
}

TEST(QtSurface, FacesResolveToInstalledFonts) {
    EXPECT_EQ(QtSurface::resolve_face("Arial"), "Liberation Sans");
    EXPECT_EQ(QtSurface::resolve_face("ARIAL"), "Liberation Sans");
    EXPECT_EQ(QtSurface::resolve_face("Small Fonts"), "DejaVu Sans Condensed");
    EXPECT_EQ(QtSurface::resolve_face("Verdana"), "Verdana");
    for (const char* face : {"Arial", "Small Fonts"}) {
        QFont f(QtSurface::resolve_face(face));
        EXPECT_EQ(QFontInfo(f).family(), QtSurface::resolve_face(face)) << face;
    }
}

TEST(QtSurface, HostileValuesDrawNothingAndDoNotCrash) {
    const double nan = std::nan("");
    const QImage img = render(10, 10, 10, [&](Surface& s) {
        s.line(nan, 0, 5, 5, colour_black);
        s.line(1e300, 0, 5, 5, colour_black);
        s.rectangle(0, 0, INFINITY, 5, colour_black, colour_yellow);
        s.arc(5, 5, nan, 0, 1, colour_black);
        s.arc(5, 5, 1e300, 0, 1, colour_black);
        s.arc(5, 5, 2, nan, 1e300, colour_black, colour_yellow); // angles fall back
        s.set_font(font_spec{"Arial", nan});
        s.text(1, 1, "x", colour_black);
        s.set_font(font_spec{"Arial", 1e300});
        s.text(nan, 1, "x", colour_black);
        s.set_line_width(-5);
        s.line(0, 9, 10, 9, colour_black);
    });
    EXPECT_TRUE(dark_near(img, 5, 9, 10)) << "the sound line is drawn";
    EXPECT_TRUE(dark_near(img, 7, 5, 10)) << "the sound circle is drawn";
}

TEST(Surface, ArcGeometry) {
    struct arc_case {
        double start, end;
        bool full;
        double from, sweep;
        bool r_start, r_end;
    };
    const arc_case cases[] = {
        {0, 0, true, 0, 2 * pi, false, false},
        {1, 1, true, 1, 2 * pi, false, false},
        {0, pi / 2, false, 0, pi / 2, false, false},
        {pi / 2, 0, false, pi / 2, 3 * pi / 2, false, false},
        {-1, -2, false, 1, 1, true, true},
        {1, -2, false, 1, 1, false, true},
        {-3, 1, false, 3, 2 * pi - 2, true, false},
        {0, 2 * pi, false, 0, 2 * pi, false, false},
        {7.0, 0.5, false, 7.0 - 2 * pi, 0.5 - (7.0 - 2 * pi) + 2 * pi, false, false},
        {std::nan(""), 1, false, 0, 1, false, false},
    };
    for (const auto& c : cases) {
        const arc_geometry g = make_arc_geometry(c.start, c.end);
        EXPECT_EQ(g.full_circle, c.full) << c.start << ' ' << c.end;
        EXPECT_NEAR(g.start, c.from, 1e-9) << c.start << ' ' << c.end;
        EXPECT_NEAR(g.sweep, c.sweep, 1e-9) << c.start << ' ' << c.end;
        EXPECT_EQ(g.radius_at_start, c.r_start);
        EXPECT_EQ(g.radius_at_end, c.r_end);
    }
}

} // namespace
} // namespace pelor
