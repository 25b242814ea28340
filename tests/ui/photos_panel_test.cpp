// Component photos in the window: the panel shows the photo of the type under the mouse on
// the canvas and on the palette, follows "Visualiser les photos", its toolbar button and
// the photo families, says what is missing; the dialog Photo_compo assigns photos.

#include "document/schematic_file.h"
#include "photos/photo_files.h"
#include "simulator/textbook_circuits.h"
#include "ui/editor/canvas.h"
#include "ui/photos/photo_compo.h"
#include "ui/photos/photo_panel.h"
#include "ui/shipped_home.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

namespace {

namespace fs = std::filesystem;

// The shipped home with its photo folders.
struct photo_home : shipped_home {
    photo_home() {
        for (const char* f : {"Photoindus", "Photodomes", "Photoperso"})
            fs::copy(fs::path(PELOR_TEST_HOME) / f, dir / f, fs::copy_options::recursive);
    }
};

// A contactor's power contacts at (0, 2, 2), a lamp at (0, 4, 2) and the supply at
// (0, 6, 2), saved in the home.
std::filesystem::path three_components(const shipped_home& h) {
    library_circuit c;
    c.place(lib::power_contacts, 0, 2, 2, "KM1");
    c.place(lib::lamp_230, 0, 4, 2, "H 1");
    c.place(lib::mains_1ph, 0, 6, 2, "AL1");
    number_equipotentials(c.tables(), c.symbols());
    save_schematic(h.dir / "plan.sch", c.tables());
    return h.dir / "plan.sch";
}

void show(Commande& w, const std::filesystem::path& file) {
    w.resize(1400, 900);
    w.show();
    ASSERT_TRUE(w.open_schematic_file(file));
    QApplication::processEvents();
}

void hover(Commande& w, int folio, int column, int row) {
    canvas_picture* pic = w.canvas().picture();
    QTest::mouseMove(pic, pic->world_to_pixel(cell_to_world({folio, column, row})).toPoint());
}

TEST(PhotoWindow, PhotoOfTheComponentUnderTheMouse) {
    photo_home h;
    Commande w(h.ctx);
    show(w, three_components(h));
    auto* panel = w.findChild<photo_panel*>(QStringLiteral("Picture8"));
    ASSERT_NE(panel, nullptr);
    QAction* item = w.action(QStringLiteral("VisuPhoto"));
    // The shipped preferences hide the photos; the toolbar button shows them.
    ASSERT_FALSE(item->isChecked());
    EXPECT_TRUE(panel->isHidden());
    w.tool(22)->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(item->isChecked());
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(w.tool(22)->isChecked());

    hover(w, 0, 2, 2);
    EXPECT_EQ(panel->shown_file(), QStringLiteral("PH-43-47-54-55-56-.BMP"));
    EXPECT_EQ(panel->title(), QStringLiteral("Contacts de puissance 3P"));
    EXPECT_TRUE(panel->has_picture());
    EXPECT_EQ(panel->width(), 240 + 2); // the picture's own size
    if (const char* shots = std::getenv("PELOR_SCREENSHOT_DIR"))
        w.grab().save(QString::fromUtf8(shots) + QStringLiteral("/photo_contactor.png"));
    hover(w, 0, 4, 2);
    EXPECT_EQ(panel->shown_file(), QStringLiteral("PH-62-63-64-67-68-.BMP"));
    // The supply, symbol 0, has no photo: ph0.bmp; 0 is no type, the title stays.
    hover(w, 0, 6, 2);
    EXPECT_EQ(panel->shown_file(), QStringLiteral("PH0.BMP"));
    EXPECT_EQ(panel->title(), QStringLiteral("Voyant 230 V"));

    // The palette: the symbol under the mouse.
    palette_picture* pal = w.palette_panel().picture();
    for (int k = 0; k < palette_slot_count; ++k)
        if (pal->slot_symbol(k) == lib::transformer_230_24) {
            const double ppu = pal->pixels_per_unit();
            QTest::mouseMove(
                pal, QPoint(static_cast<int>(5 * ppu), static_cast<int>((10 * k + 5) * ppu)));
        }
    EXPECT_EQ(panel->shown_file(), QStringLiteral("PH-6-7-.BMP"));

    // The domestic family: the lamp holder for the lamp, no photo for the transformer.
    w.action(QStringLiteral("phototype(1)"))->trigger();
    EXPECT_EQ(panel->shown_file(), QStringLiteral("PH0.BMP"));
    hover(w, 0, 4, 2);
    EXPECT_EQ(panel->shown_file(), QStringLiteral("PH-62-63-64-.BMP"));
    EXPECT_EQ(panel->family(), 1);

    // Command4 hides the panel and unticks the menu and the button; hovering does nothing.
    QTest::mouseClick(panel->hide_button(), Qt::LeftButton);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(w.tool(22)->isChecked());
    EXPECT_TRUE(panel->isHidden());
    hover(w, 0, 2, 2);
    EXPECT_EQ(panel->title(), QStringLiteral("Voyant 230 V"));
    // Ctrl+F12's item brings it back with the photo of the type shown.
    item->trigger();
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->shown_file(), QStringLiteral("PH-62-63-64-.BMP"));

    // The grip resizes it, never below its smallest size.
    QWidget* grip = panel->grip();
    const QSize before = panel->size();
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(grip, QPoint(52, 32));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(52, 32));
    EXPECT_EQ(panel->size(), before + QSize(50, 30));
    QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(grip, QPoint(-2000, -2000));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(-2000, -2000));
    EXPECT_GE(panel->width(), 60);
    EXPECT_GE(panel->height(), 40);
}

TEST(PhotoWindow, MissingFolderOrUnreadablePictureIsSaid) {
    shipped_home h; // no photo folders at all
    Commande w(h.ctx);
    show(w, three_components(h));
    auto* panel = w.findChild<photo_panel*>(QStringLiteral("Picture8"));
    w.action(QStringLiteral("VisuPhoto"))->setChecked(true);
    QApplication::processEvents();
    hover(w, 0, 2, 2);
    EXPECT_FALSE(panel->has_picture());
    EXPECT_TRUE(panel->problem().contains(QStringLiteral("Photoindus")))
        << panel->problem().toStdString();

    // A damaged bitmap: said, nothing else.
    fs::create_directory(h.dir / "Photoindus");
    write_bytes(h.dir / "Photoindus" / "ph-63-.bmp", "BM this is not a picture");
    hover(w, 0, 4, 2);
    EXPECT_FALSE(panel->has_picture());
    EXPECT_TRUE(panel->problem().contains(QStringLiteral("ph-63-.bmp")));
}

TEST(PhotoDialog, AssignAndTakeAwayPhotos) {
    photo_home h;
    const fs::path mine = h.dir / "Mes images";
    fs::create_directory(mine);
    fs::copy_file(h.dir / "Photodomes" / "h1.bmp", mine / "Prise.BMP");
    write_bytes(mine / "notes.txt", "not a picture");

    const trazel_library lib = load_trazel_library(h.dir.path(), h.dir / "cours");
    const auto pages = build_library_pages(lib.table, lib.menu, lib.custom_ok, "Symboles");
    Photo_compo d(h.messages, h.prompt, h.dir.path(), pages, lib.table, 0,
                  {"Industriels", "Domestiques", "Personnels"});
    const fs::path indus = h.dir / "Photoindus";
    EXPECT_EQ(d.directory(), indus);
    EXPECT_FALSE(d.assign_button()->isEnabled());
    EXPECT_FALSE(d.unassign_button()->isEnabled());
    // The files offered are the bitmaps of the folder, and only they.
    int bitmaps = 0;
    for (const auto& e : fs::directory_iterator(indus))
        bitmaps += e.path().extension() == ".bmp" || e.path().extension() == ".BMP";
    ASSERT_GT(bitmaps, 10);
    EXPECT_EQ(d.files()->count(), bitmaps);

    // One family at a time.
    QTreeWidget* fam = d.families();
    QTest::mouseClick(fam->viewport(), Qt::LeftButton, {},
                      fam->visualItemRect(fam->topLevelItem(2)).center());
    EXPECT_EQ(d.family(), 2);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(fam->topLevelItem(f)->checkState(0) == Qt::Checked, f == 2);
    d.choose_family(0);

    // The contactor coil (symbol 54): its photo, its prefixes, Command2 available.
    QTreeWidgetItem* coil = nullptr;
    for (int p = 0; p < d.components()->topLevelItemCount(); ++p)
        for (int k = 0; k < d.components()->topLevelItem(p)->childCount(); ++k) {
            QTreeWidgetItem* it = d.components()->topLevelItem(p)->child(k);
            if (it->data(0, Qt::UserRole).toString().endsWith(QStringLiteral("comp54"))) coil = it;
        }
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->text(0), QStringLiteral("Bobine contacteur 230 V"));
    d.choose_component(coil);
    EXPECT_EQ(d.current_type(), 54);
    EXPECT_EQ(d.prefixes()->text(), QStringLiteral("KM"));
    EXPECT_TRUE(d.unassign_button()->isEnabled());
    EXPECT_FALSE(d.photo()->pixmap().isNull());

    // ph0.bmp and the photo already serving 54 cannot be assigned to it.
    d.choose_file(QStringLiteral("ph0.bmp"));
    EXPECT_FALSE(d.assign_button()->isEnabled());
    d.choose_file(QStringLiteral("ph-43-47-54-55-56-.bmp"));
    EXPECT_FALSE(d.assign_button()->isEnabled());

    // A bitmap from elsewhere becomes the coil's own photo.
    d.choose_directory(mine);
    ASSERT_EQ(d.files()->count(), 1);
    QTest::mouseClick(d.files()->viewport(), Qt::LeftButton, {},
                      d.files()->visualItemRect(d.files()->item(0)).center());
    ASSERT_TRUE(d.assign_button()->isEnabled());
    QTest::mouseClick(d.assign_button(), Qt::LeftButton);
    EXPECT_FALSE(d.assign_button()->isEnabled());
    EXPECT_TRUE(fs::exists(indus / "ph-54-.bmp"));
    EXPECT_TRUE(fs::exists(indus / "ph-43-47-55-56-.bmp"));
    EXPECT_EQ(photo_to_show(indus, 54).filename(), "ph-54-.bmp");

    // Command2 takes it away again: the photo serves nothing and is kept as h1.bmp.
    QTest::mouseClick(d.unassign_button(), Qt::LeftButton);
    EXPECT_FALSE(d.unassign_button()->isEnabled());
    EXPECT_TRUE(fs::exists(indus / "h1.bmp"));
    EXPECT_EQ(photo_to_show(indus, 54).filename(), "ph0.bmp");

    // A page is no type: nothing can be assigned.
    d.choose_component(d.components()->topLevelItem(0));
    EXPECT_EQ(d.current_type(), 0);
    d.choose_directory(mine);
    d.choose_file(QStringLiteral("Prise.BMP"));
    EXPECT_FALSE(d.assign_button()->isEnabled());
}

} // namespace
