// The traps of a pupil's first hour: the save dialog's name box, names proposed twice,
// the selected conductor, junction dots, custom symbols, the status line and the keys.

#include "common/file_error.h"
#include "document/schematic_file.h"
#include "editor/routing.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "ui/editor/canvas_painter.h"
#include "ui_fixtures.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

std::string status_text(Commande& w) {
    return w.statusBar()->findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString();
}

bool greenish(QRgb c) {
    return qGreen(c) > 180 && qRed(c) < 90 && qBlue(c) < 90;
}

} // namespace

TEST(TrapsUi, TheSaveBoxSelectsTheNamePartAndEnterOnlyOpensAFolder) {
    window_home h;
    fs::create_directory(h.dir / "cours" / "tp");
    Commande w(h.ctx);
    show_window(w);
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 2, 2});

    // Untitled: ".sch" with the cursor before it; what is typed comes first.
    bool seen = false;
    when_shown<ouvrirfichier>(
        [&](ouvrirfichier& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("Texte1"));
            EXPECT_EQ(box->text(), ".sch");
            EXPECT_EQ(box->cursorPosition(), 0);
            EXPECT_EQ(d.focusWidget(), box);
            // Enter in the folder list goes into the folder, and the dialog stays.
            auto* folders = d.findChild<QListWidget*>(QStringLiteral("Répertoire1"));
            const auto found = folders->findItems(QStringLiteral("tp"), Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1);
            if (!found.empty()) {
                folders->setCurrentItem(found.front());
                QTest::keyClick(folders, Qt::Key_Return);
            }
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.directory(), h.dir / "cours" / "tp");
            QTest::keyClicks(box, QStringLiteral("marche_arret"));
            EXPECT_EQ(box->text(), "marche_arret.sch");
            d.accept_clicked();
        },
        &seen);
    w.action(QStringLiteral("enregistrer_normal"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(fs::exists(h.dir / "cours" / "tp" / "marche_arret.sch"));
    EXPECT_TRUE(h.prompt.log.empty()) << h.prompt.log.front().text;

    // A titled schematic: its folder, its name selected, typing replaces it.
    seen = false;
    when_shown<ouvrirfichier>(
        [&](ouvrirfichier& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("Texte1"));
            EXPECT_EQ(d.directory(), h.dir / "cours" / "tp");
            EXPECT_EQ(box->selectedText(), "marche_arret");
            QTest::keyClicks(box, QStringLiteral("va_et_vient"));
            EXPECT_EQ(box->text(), "va_et_vient.sch");
            d.accept_clicked();
        },
        &seen);
    w.action(QStringLiteral("enregistrersous"))->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(fs::exists(h.dir / "cours" / "tp" / "va_et_vient.sch"));

    // Opening from an untitled schematic starts in the course folder, never elsewhere; the
    // first time it is left with "Annuler".
    w.action(QStringLiteral("nouveau"))->trigger();
    seen = false;
    when_shown<ouvrirfichier>(
        [&](ouvrirfichier& d) {
            EXPECT_EQ(d.directory(), h.dir / "cours");
            auto* cancel = d.findChild<QPushButton*>(QStringLiteral("Commande2"));
            QApplication::setActiveWindow(&d);
            cancel->setFocus(Qt::MouseFocusReason); // as a click on it gives
            QTest::mouseClick(cancel, Qt::LeftButton);
        },
        &seen);
    w.action(QStringLiteral("ouvrirnormal"))->trigger();
    EXPECT_TRUE(seen);
    // Then a name typed and Enter: the file opens (Enter is OK, whatever had the focus).
    fs::copy_file(h.dir / "cours" / "tp" / "va_et_vient.sch", h.dir / "cours" / "vv.sch");
    when_shown<ouvrirfichier>([&](ouvrirfichier& d) {
        QApplication::setActiveWindow(&d);
        auto* box = d.findChild<QLineEdit*>(QStringLiteral("Texte1"));
        QTest::keyClicks(box, QStringLiteral("vv.sch"));
        QTest::keyClick(box, Qt::Key_Return);
        if (d.isVisible()) d.reject();
    });
    w.action(QStringLiteral("ouvrirnormal"))->trigger();
    EXPECT_EQ(w.schematics().active().file, h.dir / "cours" / "vv.sch");
}

TEST(TrapsUi, ASecondPushButtonIsProposedTheNextNameAndCancelTakesItAway) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    std::vector<std::string> proposed;
    auto watch = [&](bool accept) {
        answer_naming_dialog(accept, nullptr, [&](nomfonc& d) {
            proposed.push_back(
                d.findChild<QLabel*>(QStringLiteral("Etiquette1"))->text().toStdString());
        });
    };
    for (cell_ref c : {cell_ref{0, 2, 2}, cell_ref{0, 2, 5}}) {
        click_palette(w, push_button_symbol);
        watch(true);
        click_cell(w, c);
    }
    EXPECT_EQ(proposed, (std::vector<std::string>{"S 1", "S 2"}));
    EXPECT_EQ(trim(w.document().at(0, 2, 2).functional_name), "S 1");
    EXPECT_EQ(trim(w.document().at(0, 2, 5).functional_name), "S 2");
    // "Retour": nothing is placed, the button stays armed for another cell.
    click_palette(w, push_button_symbol);
    watch(false);
    click_cell(w, {0, 6, 6});
    EXPECT_EQ(proposed.back(), "S 3");
    EXPECT_EQ(w.document().at(0, 6, 6).symbol, -1);
    EXPECT_EQ(w.armed_symbol(), push_button_symbol);
    EXPECT_EQ(find_nomenclature_line(w.document(), "S 3"), -1);
}

TEST(TrapsUi, TheSelectedConductorIsGreen) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    w.apply_zoom(250);
    for (cell_ref c : {cell_ref{0, 1, 2}, cell_ref{0, 5, 2}}) {
        click_palette(w, lamp_symbol);
        click_cell(w, c);
    }
    wire(w, {0, 1, 2}, 2, {0, 5, 2}, 1);
    ASSERT_EQ(w.document().conductor_count, 1);
    const world_point middle{35, w.document().conductor_table[1].vertices[1]};
    auto colour_at = [&](world_point p) {
        const QImage img = w.canvas().picture()->grab().toImage();
        const QPoint px = pixel_of(w, p);
        // The line may fall on either pixel row.
        for (int dy = -1; dy <= 1; ++dy)
            if (greenish(img.pixel(px.x(), px.y() + dy))) return true;
        return false;
    };
    EXPECT_FALSE(colour_at(middle));
    click_world(w, middle, Qt::RightButton);
    EXPECT_TRUE(colour_at(middle));
    if (const char* shots = std::getenv("PELOR_SCREENSHOT_DIR"))
        w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/selected_conductor.png"));
    QWidget* panel = w.findChild<QWidget*>(QStringLiteral("Image9"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    click_world(w, {100, 80}); // a left click elsewhere drops the selection, and its panel
    EXPECT_FALSE(colour_at(middle));
    EXPECT_FALSE(panel->isVisible());
}

TEST(TrapsUi, JunctionDotsFollowTheirMenuAndAreSmall) {
    // Three conductors of one net dividing at a T, painted large enough to see the dot.
    schematic s;
    for (int k = 1; k <= 2; ++k) {
        conductor& c = s.conductor_table[k];
        c.equipotential = 1;
        c.start_instance = static_cast<float>(k);
        c.start_point = 1;
        c.end_instance = 9;
        c.end_point = 2;
    }
    s.conductor_table[1].vertices = {10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 30, 20};
    s.conductor_table[2].vertices = {20, 10, 20, 15, 20, 15, 20, 15, 20, 15, 20, 20.5f};
    s.conductor_count = 2;
    const auto dots = junction_dots(s);
    ASSERT_EQ(dots.size(), 1u);
    canvas_view view;      // from -5, -5
    const double ppm = 40; // 60 pixels per unit at 150 %
    view.set_geometry(45, 45, 150);
    auto paint = [&](bool on) {
        QImage img(static_cast<int>(45 * ppm), static_cast<int>(45 * ppm), QImage::Format_RGB32);
        QPainter p(&img);
        canvas_options o;
        o.grid = false;
        o.background = Qt::white;
        o.junction_dots = on;
        paint_schematic(p, s, {}, view, o, ppm);
        return img;
    };
    const double ppu = ppm * view.scale();
    auto pixel = [&](const QImage& img, double dx, double dy) {
        return img.pixel(static_cast<int>((dots[0].x + dx - view.left()) * ppu),
                         static_cast<int>((dots[0].y + dy - view.top()) * ppu));
    };
    const QImage on = paint(true), off = paint(false);
    EXPECT_EQ(qGray(pixel(on, 0.12, 0.12)), 0);    // inside a dot of radius 0.2
    EXPECT_EQ(qGray(pixel(off, 0.12, 0.12)), 255); // no dot
    EXPECT_EQ(qGray(pixel(on, 0.25, 0.25)), 255);  // not beyond its radius

    // The window follows "Visaliser les points de connexions" (F9).
    window_home h;
    Commande w(h.ctx);
    QAction* points = w.action(QStringLiteral("points"));
    const bool before = points->isChecked();
    points->trigger();
    EXPECT_EQ(w.canvas().picture()->options().junction_dots, !before);
    points->trigger();
    EXPECT_EQ(w.canvas().picture()->options().junction_dots, before);
}

TEST(TrapsUi, EveryCustomSymbolOfAnOpenedSchematicIsOnItsPage) {
    window_home h;
    // Two custom symbols that this installation does not have, beside a schematic.
    schematic s;
    for (int k = 0; k < 2; ++k) {
        symbol_definition d = blank_symbol();
        d.description = fit_fixed(k == 0 ? "Relais maison" : "Voyant maison", 30);
        d.sets[0].lines[0] = {-3, 0, 1.0f + k, 0, 0};
        d.connection_list[0] = 1;
        d.params[param_library_section] = custom_library_section;
        write_syp(h.dir / "cours" / ("plan" + std::to_string(350 + k) + ".syp"), d);
        cell& c = s.at(0, 2 + k, 2);
        c.symbol = 350 + k;
        c.orientation = 0;
        c.instance = 1 + k;
    }
    save_schematic(h.dir / "cours" / "plan.sch", s);

    Commande w(h.ctx);
    show_window(w);
    const auto custom_page = [&]() -> const library_page* {
        for (const auto& p : w.pages())
            if (p.custom) return &p;
        return nullptr;
    };
    ASSERT_NE(custom_page(), nullptr);
    const std::size_t before = custom_page()->symbols.size();
    ASSERT_TRUE(w.open_schematic_file(h.dir / "cours" / "plan.sch"));
    const library_page* page = custom_page();
    ASSERT_EQ(page->symbols.size(), before + 2);
    std::vector<std::string> names;
    for (int n : page->symbols)
        names.push_back(trim(w.library().table[n].description));
    EXPECT_NE(std::find(names.begin(), names.end(), "Relais maison"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Voyant maison"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "FIN"), names.end());
    // The cells use them, whatever numbers they took here.
    EXPECT_EQ(trim(w.library().table[w.document().at(0, 2, 2).symbol].description),
              "Relais maison");
}

TEST(TrapsUi, LoadingShowsItsStatusAndADamagedFileIsToldInTheProgramsWords) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    for (cell_ref c : {cell_ref{0, 1, 2}, cell_ref{0, 5, 2}, cell_ref{0, 5, 5}}) {
        click_palette(w, lamp_symbol);
        click_cell(w, c);
    }
    wire(w, {0, 1, 2}, 2, {0, 5, 2}, 1);
    wire(w, {0, 5, 2}, 2, {0, 5, 5}, 2);
    answer_file_dialog("trois");
    ASSERT_TRUE(w.save_schematic_as(false));
    w.action(QStringLiteral("nouveau"))->trigger();
    fs::copy_file(h.dir / "cours" / "trois.sch", h.dir / "cours" / "copie.sch");
    ASSERT_TRUE(w.open_schematic_file(h.dir / "cours" / "copie.sch"));
    EXPECT_EQ(status_text(w), h.message(316) + "2/2");

    // A damaged file: the message box speaks with the program's messages.
    std::string bytes = read_bytes(h.dir / "cours" / "copie.sch");
    bytes[1148] = '\x0f'; // the first cell's symbol: 0x270f, out of range
    bytes[1149] = '\x27';
    write_bytes(h.dir / "cours" / "abime.sch", bytes);
    h.prompt.log.clear();
    ASSERT_TRUE(w.open_schematic_file(h.dir / "cours" / "abime.sch"));
    ASSERT_FALSE(h.prompt.log.empty());
    EXPECT_EQ(h.prompt.log.back().text,
              h.message(487) + "\n- " +
                  describe({message_dropped_symbol, {"1", "1", "1", "9999"}}, h.messages));
}

TEST(TrapsUi, KeysThatAPupilExpects) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    canvas_picture* pic = w.canvas().picture();
    auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { type_key(w, k, m); };
    for (cell_ref c : {cell_ref{0, 1, 2}, cell_ref{0, 5, 2}}) {
        click_palette(w, lamp_symbol);
        click_cell(w, c);
    }

    // Échap gives up what is under way.
    struct Case {
        const char* what;
        std::function<void()> start;
        std::function<bool()> under_way;
    };
    const Case cases[] = {
        {"an armed symbol", [&] { click_palette(w, lamp_symbol); },
         [&] { return w.armed_symbol() == lamp_symbol; }},
        {"a carried component",
         [&] {
             click_cell(w, {0, 5, 2});
         },
         [&] { return w.armed().carried(); }},
        {"a conductor being drawn",
         [&] {
             click_world(w, point_of(w, {0, 1, 2}, 2));
         },
         [&] { return w.document().conductor_table[1].start_instance != 0; }},
        {"a rubber band",
         [&] {
             QTest::mousePress(pic, Qt::LeftButton, {}, pixel_of(w, {80, 60}));
             QTest::mouseMove(pic, pixel_of(w, {120, 90}));
         },
         [&] { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        ASSERT_TRUE(c.under_way());
        key(Qt::Key_Escape);
        EXPECT_EQ(w.armed_symbol(), -1);
        EXPECT_EQ(w.document().conductor_table[1].start_instance, 0);
        EXPECT_EQ(w.document().at(0, 5, 2).symbol, lamp_symbol); // back in its cell
        // Nothing is left pending: a click on an empty cell does nothing.
        QTest::mouseRelease(pic, Qt::LeftButton, {}, pixel_of(w, {120, 90}));
        EXPECT_TRUE(w.selection().empty());
    }

    // + and - of the main keyboard zoom like the numeric pad's.
    EXPECT_EQ(w.canvas().zoom(), 150);
    key(Qt::Key_Plus);
    EXPECT_EQ(w.canvas().zoom(), 200);
    key(Qt::Key_Minus);
    EXPECT_EQ(w.canvas().zoom(), 150);
    key(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.canvas().zoom(), 200);

    // Ctrl+S, Ctrl+O, Ctrl+N.
    bool seen = false;
    std::string title;
    auto watch = [&] {
        seen = false;
        when_shown<ouvrirfichier>(
            [&](ouvrirfichier& d) {
                title = d.windowTitle().toStdString();
                d.reject();
            },
            &seen);
    };
    watch();
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, h.message(233));
    watch();
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, h.message(237));
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.schematics().entries().size(), 2u);

    // The palette shows each symbol's description beside the pointer.
    palette_picture* palette = w.palette_panel().picture();
    click_palette(w, lamp_symbol); // its page
    for (int k = 0; k < palette_slot_count; ++k)
        if (palette->slot_symbol(k) == lamp_symbol) {
            QTest::mouseMove(palette,
                             QPoint(palette->width() / 2,
                                    static_cast<int>((10.0 * k + 5) * palette->pixels_per_unit())));
            break;
        }
    EXPECT_EQ(palette->toolTip().toStdString(), trim(w.library().table[lamp_symbol].description));
}

TEST(TrapsUi, ClosingAsksOnlyAboutSchematicsChangedSinceSaved) {
    window_home h;
    schematic s;
    s.at(0, 2, 2).symbol = lamp_symbol;
    s.at(0, 2, 2).orientation = 0;
    save_schematic(h.dir / "cours" / "lampe.sch", s);
    auto questions = [&] {
        int n = 0;
        for (const auto& shown : h.prompt.log)
            n += shown.text == h.message(235);
        return n;
    };
    {
        Commande w(h.ctx);
        show_window(w);
        ASSERT_TRUE(w.open_schematic_file(h.dir / "cours" / "lampe.sch"));
        // Changed, then the change undone: as saved.
        click_palette(w, lamp_symbol);
        click_cell(w, {0, 6, 6});
        w.undo();
        w.action(QStringLiteral("nouveau"))->trigger(); // untitled, nothing drawn
        h.prompt.answers = {true};                      // leave the editor: yes
        EXPECT_TRUE(w.close());
        EXPECT_EQ(questions(), 0);
    }
    {
        Commande w(h.ctx);
        show_window(w);
        ASSERT_TRUE(w.open_schematic_file(h.dir / "cours" / "lampe.sch"));
        click_palette(w, lamp_symbol);
        click_cell(w, {0, 6, 6});
        h.prompt.answers = {true, false}; // leave: yes; save lampe.sch: no
        EXPECT_TRUE(w.close());
        EXPECT_EQ(questions(), 1);
    }
}
