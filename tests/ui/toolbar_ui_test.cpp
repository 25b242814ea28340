// Every toolbar button runs its command, and is enabled and checked as its menu item is.

#include "ui_fixtures.h"

#include <QMenu>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;

TEST(ToolbarUi, EveryButtonRunsItsCommand) {
    window_home h;
    Commande w(h.ctx);
    show_window(w);

    // A button is available exactly when its menu item is.
    auto same_as_item = [&](int position, const char* item) {
        SCOPED_TRACE(position);
        EXPECT_EQ(tool_button(w, position)->isEnabled(),
                  w.action(QString::fromUtf8(item))->isEnabled());
    };

    struct Case {
        int position;
        std::function<void()> before; // what the pupil did first
        std::function<bool()> ran;    // the command's effect is there
    };
    bool dialog = false;
    std::string dialog_title;
    auto watch_dialog = [&] {
        dialog = false;
        when_shown<ouvrirfichier>(
            [&](ouvrirfichier& d) {
                dialog_title = d.windowTitle().toStdString();
                d.reject();
            },
            &dialog);
    };
    const Case cases[] = {
        {1, watch_dialog, [&] { return dialog && dialog_title == h.message(237); }},
        {2, watch_dialog, [&] { return dialog && dialog_title == h.message(233); }},
        {14, {}, [&] { return w.canvas().zoom() == 200; }},
        {12, {}, [&] { return w.canvas().zoom() == 150; }},
        {10, {}, [&] { return w.action(QStringLiteral("Orienta(1)"))->isChecked(); }},
        {9, {}, [&] { return w.action(QStringLiteral("Orienta(0)"))->isChecked(); }},
        {19, [&] { click_palette(w, lamp_symbol); }, [&] { return w.armed_symbol() == -1; }},
        {22, [&] { w.action(QStringLiteral("VisuPhoto"))->setChecked(false); },
         [&] { return w.action(QStringLiteral("VisuPhoto"))->isChecked(); }},
        {23, [&] { w.action(QStringLiteral("listevisu_chrono"))->setChecked(true); },
         [&] { return !w.action(QStringLiteral("listevisu_chrono"))->isChecked(); }},
        {6, {}, [&] { return w.simulating(); }},
        {7, {}, [&] { return !w.simulating(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        if (c.before) c.before();
        ASSERT_TRUE(tool_button(w, c.position)->isEnabled());
        click_tool(w, c.position);
        EXPECT_TRUE(c.ran());
    }

    // The library button pops up the library menu.
    QMenu* lib = w.menu(QStringLiteral("biblio"));
    click_tool(w, 20);
    EXPECT_TRUE(lib->isVisible());
    lib->hide();

    // Undo and redo: a lamp placed, taken back, put again.
    EXPECT_FALSE(tool_button(w, 25)->isEnabled());
    click_palette(w, lamp_symbol);
    click_cell(w, {0, 3, 3});
    ASSERT_EQ(w.document().at(0, 3, 3).symbol, lamp_symbol);
    click_tool(w, 25);
    EXPECT_EQ(w.document().at(0, 3, 3).symbol, -1);
    click_tool(w, 26);
    EXPECT_EQ(w.document().at(0, 3, 3).symbol, lamp_symbol);

    // Buttons follow their items' state, whatever changed it.
    same_as_item(4, "Apercu");
    same_as_item(19, "effaselec");
    same_as_item(25, "annuler");
    same_as_item(26, "rétablir");
    w.action(QStringLiteral("Orienta(1)"))->trigger();
    EXPECT_TRUE(w.tool(10)->isChecked());
    EXPECT_FALSE(w.tool(9)->isChecked());
    w.apply_zoom(350);
    EXPECT_FALSE(tool_button(w, 14)->isEnabled());
    EXPECT_TRUE(tool_button(w, 12)->isEnabled());
    // While simulating, the editing and file buttons are off.
    click_tool(w, 6);
    ASSERT_TRUE(w.simulating());
    for (int k : {1, 2, 9, 10, 19, 20, 25, 26})
        EXPECT_FALSE(tool_button(w, k)->isEnabled()) << k;
    EXPECT_TRUE(tool_button(w, 7)->isEnabled());
    click_tool(w, 7);
    EXPECT_TRUE(h.prompt.log.empty()) << h.prompt.log.front().text;
}
