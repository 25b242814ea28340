// The custom symbol's journey through both windows: drawn with the mouse in glyphor and
// saved, then offered on trazel's custom page, placed on a folio, and saved beside the
// schematic as a .syp file.

#include "common/codepage.h"
#include "document/custom_symbols.h"
#include "document/schematic_file.h"
#include "editor/view.h"
#include "symbol_editor/glyphor_fixture.h"
#include "ui/document/ouvrirfichier.h"
#include "ui/editor/canvas.h"
#include "ui/frame/commande.h"
#include "ui/symbol_editor/drawing_area.h"
#include "ui/symbol_editor/edit2.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

struct trazel_home {
    temp_dir dir;
    message_table messages;
    session state;
    scripted_prompt prompt;
    trazel_context ctx{messages, state, prompt, nullptr, nullptr, {}};
    trazel_home() {
        const fs::path shipped(PELOR_TEST_HOME);
        for (const char* f :
             {"texte.rst", "biblio.sym", "biblio1.aid", "Macrocop.mac", "pelor.ini"})
            fs::copy_file(shipped / f, dir / f);
        fs::create_directories(dir / "Temp");
        fs::create_directories(dir / "perso");
        fs::create_directories(dir / "cours");
        for (const char* f : {"bibliop.sym", "texte.rst"})
            fs::copy_file(shipped / "perso" / f, dir / "perso" / f);
        fs::copy_file(shipped / "Initiation" / "bibli.su", dir / "cours" / "bibli.su");
        messages.read_messages(dir / "texte.rst", 1, 700);
        state.home = dir.path();
        state.course_directory = dir / "cours";
        state.course = {"Cours", "Essai"};
    }
};

// Draws a line in glyphor's area with the mouse: a new line, its second end then its first.
void mouse_line(edit2& g, QPointF a, QPointF b) {
    g.action(QStringLiteral("Ajouterligne"))->trigger();
    drawing_area& area = g.area();
    auto px = [&](QPointF p) { return area.to_pixel(p.x(), p.y()).toPoint(); };
    for (QPointF to : {b, a}) {
        QTest::mousePress(&area, Qt::LeftButton, {}, px({5, 5}));
        QTest::mouseMove(&area, px(to));
        QTest::mouseRelease(&area, Qt::LeftButton, {}, px(to));
    }
}

TEST(GlyphorAndTrazel, ASymbolDrawnInGlyphorIsPlacedAndSavedByTrazel) {
    trazel_home h;
    message_table glyphor_messages;
    glyphor_messages.read_messages(h.dir / "perso" / "texte.rst", 1, glyphor_msg::last);
    scripted_prompt glyphor_prompt;
    scripted_text_input input;
    symbol_definition saved;
    {
        edit2 g(h.dir / "perso", glyphor_messages, &glyphor_prompt, &input);
        g.resize(1120, 780);
        g.show();
        QApplication::processEvents();
        input.answers = {"Pressostat", "SP"};
        QTest::mouseClick(g.findChild<QLabel*>(QStringLiteral("Commentaire")), Qt::LeftButton);
        g.action(QStringLiteral("nomfonctionnel"))->trigger();
        g.action(QStringLiteral("bconnec"))->trigger();
        for (QPointF p : {QPointF(2, 4), QPointF(8, 4)})
            QTest::mouseClick(&g.area(), Qt::LeftButton, {},
                              g.area().to_pixel(p.x(), p.y()).toPoint());
        mouse_line(g, {2, 4}, {4, 4});
        mouse_line(g, {4, 4}, {6, 3});
        mouse_line(g, {6, 4}, {8, 4});
        // Its behaviour in simulation, chosen from the list with the keyboard; the hint
        // says what trazel will do.
        auto* behaviour = g.findChild<QComboBox*>(QStringLiteral("comportement"));
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->currentIndex(), 0) << "a new drawing does nothing yet";
        behaviour->setFocus();
        QTest::keyClick(behaviour, Qt::Key_Down);
        EXPECT_EQ(g.editor().behaviour(), 1);
        EXPECT_EQ(g.findChild<QLabel*>(QStringLiteral("comportement_aide"))->text().toStdString(),
                  glyphor_messages.message(122));
        g.action(QStringLiteral("bsauv"))->trigger();
        EXPECT_TRUE(glyphor_prompt.log.empty());
        saved = g.editor().record();
    }
    ASSERT_EQ(trim(saved.description), "Pressostat");

    Commande w(h.ctx);
    w.resize(1200, 800);
    w.show();
    QApplication::processEvents();
    const int custom_page = static_cast<int>(w.pages().size()) - 1;
    ASSERT_TRUE(w.pages()[custom_page].custom);
    ASSERT_FALSE(w.pages()[custom_page].symbols.empty());
    EXPECT_EQ(w.pages()[custom_page].symbols.front(), 200);
    EXPECT_EQ(w.library().table[200], saved);

    // Arm it from the palette's first slot and place it in a cell of folio 1.
    w.action(QStringLiteral("biblio2(%1)").arg(custom_page))->trigger();
    palette_picture* p = w.palette_panel().picture();
    p->repaint();
    ASSERT_EQ(p->slot_symbol(0), 200);
    QTest::mouseClick(p, Qt::LeftButton, {},
                      QPoint(p->width() / 2, static_cast<int>(5 * p->pixels_per_unit())));
    EXPECT_EQ(w.armed_symbol(), 200);
    canvas_picture* pic = w.canvas().picture();
    const QPoint at = pic->world_to_pixel(cell_to_world({0, 3, 3})).toPoint();
    QTest::mouseMove(pic, at);
    QTest::mouseClick(pic, Qt::LeftButton, {}, at);
    ASSERT_EQ(w.document().at(0, 3, 3).symbol, 200);
    EXPECT_EQ(trim(w.document().at(0, 3, 3).functional_name).rfind("SP", 0), 0u);

    // "Enregistrer sous": the symbol goes beside the schematic.
    fs::create_directories(h.dir / "travail");
    ouvrirfichier& d = w.file_dialog();
    d.set_directory(h.dir / "travail");
    QTimer::singleShot(0, &d, [&d, &h] {
        d.set_directory(h.dir / "travail");
        d.findChild<QLineEdit*>(QStringLiteral("Texte1"))->setText(QStringLiteral("essai"));
        d.accept_clicked();
        if (d.isVisible()) d.reject();
    });
    ASSERT_TRUE(w.save_schematic_as(false));
    ASSERT_TRUE(fs::exists(h.dir / "travail" / "essai200.syp"));
    EXPECT_EQ(read_syp(h.dir / "travail" / "essai200.syp"), saved);
}

} // namespace
