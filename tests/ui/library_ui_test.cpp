// The library in the main window: the Bibliothèque menu, the palette and the description
// panel, on a small home built here.

#include "common/codepage.h"
#include "common/user_prompt.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "test_support.h"
#include "ui/frame/commande.h"
#include "ui/symbols/description_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

symbol_definition sym(const std::string& description, int mode, int section,
                      const std::string& prefix) {
    symbol_definition d = blank_symbol();
    d.description = fit_fixed(description, 30);
    d.behaviour_mode = mode;
    d.params[param_library_section] = section;
    d.name_prefixes[0] = fit_fixed(prefix, 2);
    d.name_prefixes[1] = fit_fixed("KA", 2);
    d.sets[0].lines[0] = {-3, 0, 3, 0, 0};
    d.sets[0].rectangles[0] = {-2, -2, 2, 2, 0};
    return d;
}

// A home with a library of 22 symbols: 20 in section 1 ("Moteurs", the first a mode 7
// motor), 2 in section 2 (a caption of exactly 20 characters), help texts for symbol 0.
struct library_home {
    test::temp_dir dir;
    message_table messages;
    session state;
    scripted_prompt prompt;
    trazel_context ctx{messages, state, prompt, nullptr, nullptr, {}};

    library_home() {
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "texte.rst", dir / "texte.rst");
        messages.read_messages(dir / "texte.rst", 1, 700);
        record_file lib(symbol_record_length);
        int k = 1;
        lib.write(k++, encode_symbol(sym("Moteur deux vitesses", 7, 1, "M ")));
        for (int i = 1; i < 20; ++i)
            lib.write(k++, encode_symbol(sym("Symbole " + std::to_string(i), 0, 1, "S ")));
        lib.write(k++, encode_symbol(sym("Lampe", 0, 2, "H ")));
        lib.write(k++, encode_symbol(sym("Lampe orange", 0, 120, "H ")));
        lib.write(k++, encode_symbol(make_end_record()));
        lib.save(dir / "biblio.sym");
        fs::create_directory(dir / "perso");
        record_file perso(symbol_record_length);
        perso.write(1, encode_symbol(make_end_record()));
        perso.save(dir / "perso" / "bibliop.sym");
        library_menu_file menu;
        menu.section_count = 2;
        menu.captions[0] = fit_fixed("Moteurs", 20);
        menu.captions[1] = fit_fixed("Commutateurs / inter", 20);
        menu.codes[0][0] = "1  ";
        menu.codes[1][0] = "2  ";
        menu.codes[1][1] = "120";
        for (int i = 0; i < 22; ++i)
            menu.enable_flags[i] = 1;
        write_menu(dir / "bibli.su", menu);
        record_file help(help_record_length);
        help.write(
            1, encode_help({"Un moteur à deux vitesses.", "Tourne en petite et grande vitesse."}));
        help.save(dir / "biblio1.aid");
        state.home = dir.path();
        state.course_directory = dir.path();
        state.course = {"Cours", "Test"};
    }
};

} // namespace

TEST(LibraryUi, MenuPagesAndPalette) {
    library_home h;
    Commande w(h.ctx);
    w.resize(1000, 700);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(w.pages().size(), 3u); // two sections and the custom page
    EXPECT_EQ(w.action(QStringLiteral("biblio2(1)"))->text(), "Commutateurs / inter.");
    EXPECT_EQ(w.action(QStringLiteral("biblio2(2)"))->text().toStdString(),
              h.messages.message(221));
    EXPECT_TRUE(w.action(QStringLiteral("biblio2(0)"))->isChecked());
    const QString title = w.menu(QStringLiteral("biblio"))->title();
    EXPECT_TRUE(title.startsWith(QString::fromStdString(h.messages.message(147)) + "Moteurs "))
        << title.toStdString();

    palette_widget& p = w.palette_panel();
    p.picture()->repaint();
    EXPECT_EQ(p.picture()->slot_symbol(0), 0);
    // Scrolling stops when the last symbol is in view.
    const int visible = p.picture()->visible_slots();
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, 20);
    p.scroll_bar()->setValue(20 - visible);
    EXPECT_EQ(p.scroll_bar()->value(), 20 - visible);
    p.scroll_bar()->setValue(20 - visible + 1);
    EXPECT_EQ(p.scroll_bar()->value(), 20 - visible);

    // The second page: the orange symbol after the others.
    w.action(QStringLiteral("biblio2(1)"))->trigger();
    EXPECT_EQ(w.pages()[1].symbols, (std::vector<int>{20, 21}));
    EXPECT_EQ(p.scroll_bar()->value(), 0);
}

TEST(LibraryUi, RightClickOpensTheDescriptionAndDemonstrates) {
    library_home h;
    Commande w(h.ctx);
    w.resize(1200, 700);
    w.show();
    QApplication::processEvents();
    palette_widget& p = w.palette_panel();
    p.picture()->repaint();
    // Left click arms the motor; right click opens its panel and disarms it.
    QTest::mouseClick(p.picture(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(w.armed_symbol(), 0);
    QTest::mouseClick(p.picture(), Qt::RightButton, {}, QPoint(10, 10));
    description_panel& panel = w.symbol_panel();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(w.armed_symbol(), -1);
    EXPECT_EQ(panel.findChild<QPlainTextEdit*>(QStringLiteral("Texte1"))->toPlainText(),
              "Un moteur à deux vitesses.");
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("Etiquette4"))->text(), "M KA ");
    std::vector<std::string> captions;
    std::vector<int> etats;
    for (int i = 0; i < 5; ++i) {
        panel.demo_button()->click();
        captions.push_back(panel.demo_button()->text().toStdString());
        etats.push_back(panel.drawn_etat());
    }
    EXPECT_EQ(captions, (std::vector<std::string>{h.messages.message(213), h.messages.message(214),
                                                  h.messages.message(218), h.messages.message(219),
                                                  h.messages.message(215)}));
    EXPECT_EQ(etats, (std::vector<int>{3, 4, 1, 2, 0}));
    panel.findChild<QPushButton*>(QStringLiteral("Commande1"))->click();
    EXPECT_FALSE(panel.isVisible());
}
