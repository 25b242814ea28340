// glyphor's window driven with the mouse and the keyboard: drawing in Image1, the toolbar,
// the views, browsing, the text dialog and the import / export dialog.

#include "common/codepage.h"
#include "symbol_editor/glyphor_fixture.h"
#include "ui/symbol_editor/boitetexte.h"
#include "ui/symbol_editor/drawing_area.h"
#include "ui/symbol_editor/edit2.h"
#include "ui/symbol_editor/import_compo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace pelor;
using namespace pelor::test;
namespace fs = std::filesystem;

namespace {

struct glyphor_window {
    glyphor_folder g;
    std::unique_ptr<edit2> w;

    explicit glyphor_window(const std::vector<std::string>& library = {}) {
        write_library(g.library(), library);
        w = std::make_unique<edit2>(g.dir.path(), g.messages, &g.prompt, &g.input);
        w->show();
        w->resize(1120, 780);
        QApplication::processEvents();
    }
    symbol_editor& e() { return w->editor(); }
    drawing_area& area() { return w->area(); }
    QPoint px(double x, double y) { return area().to_pixel(x, y).toPoint(); }
    void trigger(const char* name) {
        QAction* a = w->action(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    bool enabled(const char* name) { return w->action(QString::fromUtf8(name))->isEnabled(); }
    void drag(double x1, double y1, double x2, double y2) {
        QTest::mousePress(&area(), Qt::LeftButton, {}, px(x1, y1));
        QTest::mouseMove(&area(), px((x1 + x2) / 2, (y1 + y2) / 2));
        QTest::mouseMove(&area(), px(x2, y2));
        QTest::mouseRelease(&area(), Qt::LeftButton, {}, px(x2, y2));
    }
    void click(double x, double y) { QTest::mouseClick(&area(), Qt::LeftButton, {}, px(x, y)); }
    QString label(const char* name) {
        return w->findChild<QLabel*>(QString::fromUtf8(name))->text();
    }
};

TEST(GlyphorWindow, StartsWithItsControlsAndMessages) {
    glyphor_window t({"Pressostat"});
    EXPECT_EQ(t.w->windowTitle().toStdString(), t.g.messages.message(40));
    EXPECT_EQ(t.w->menu(QStringLiteral("te"))->title().toStdString(), t.g.messages.message(55));
    EXPECT_EQ(t.w->action(QStringLiteral("editligne"))->text().toStdString(),
              t.g.messages.message(71));
    EXPECT_EQ(t.w->action(QStringLiteral("importer"))->text(),
              QStringLiteral("&Importer un composant"));
    EXPECT_EQ(t.w->action(QStringLiteral("textesup(1)"))->text(), QStringLiteral("Texte 2"));
    EXPECT_TRUE(t.w->action(QStringLiteral("vueh"))->isChecked());
    EXPECT_FALSE(t.enabled("coller"));
    EXPECT_FALSE(t.enabled("eff_sélection"));
    EXPECT_FALSE(t.enabled("bpoubelle"));
    EXPECT_EQ(t.w->scroll_bar().objectName(), QStringLiteral("DéfilementH1"));
    EXPECT_EQ(t.w->scroll_bar().maximum(), 2);
    EXPECT_EQ(t.label("Etiquette2"), QStringLiteral("Composant n° 1"));
    EXPECT_EQ(t.label("Commentaire").toStdString(), t.g.messages.message(20) + "Pressostat");
    EXPECT_EQ(t.label("Etiquette1").toStdString(), t.g.messages.message(1));
    for (const char* key : {"bsauv", "bligne", "brectangle", "bcercle", "bconnec", "btexte", "bhor",
                            "bver", "zt", "bajout", "bpoubelle"})
        EXPECT_NE(t.w->toolbar().findChild<QAction*>(QString::fromUtf8(key)), nullptr) << key;
    // The area is a square and the fonts follow its side.
    EXPECT_EQ(t.area().width(), t.area().height());
    EXPECT_NEAR(t.e().fonts().name, 1.25, 0.05);

    // A window of less than 1000 twips either way keeps the area's size.
    const QSize area = t.area().size();
    t.w->resize(60, 600);
    QApplication::processEvents();
    EXPECT_EQ(t.area().size(), area);
    t.w->resize(900, 700);
    QApplication::processEvents();
    EXPECT_NE(t.area().size(), area);
    EXPECT_EQ(t.area().width(), t.area().height());
}

TEST(GlyphorWindow, DrawingWithTheMouseAndUndoingWithTheKeys) {
    glyphor_window t;
    t.trigger("bligne");
    EXPECT_TRUE(t.w->action(QStringLiteral("bligne"))->isChecked());
    EXPECT_TRUE(t.enabled("bpoubelle"));
    t.drag(5, 5, 8.05, 4.05); // a new line: its second end first
    t.drag(5, 5, 2.05, 4.05);
    EXPECT_EQ(t.e().record().sets[0].lines[0], (element_values{-3, -1, 3, -1, 0}));
    EXPECT_TRUE(t.enabled("annuler"));

    t.trigger("bcercle");
    t.trigger("bajout");
    EXPECT_EQ(t.e().tool_mode(), tool_arcs);
    t.drag(5, 5, 3.55, 5); // the radius handle first: left of the centre
    EXPECT_FLOAT_EQ(t.e().record().sets[0].arcs[0][2], 1.5f);

    QTest::keyClick(t.w.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(t.e().record().sets[0].arcs[0][2], 0.0f);
    QTest::keyClick(t.w.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(t.e().record().sets[0].arcs[0][2], 1.5f);

    // Select the line with a click on it, delete it with the Del key.
    t.trigger("bligne");
    t.click(5, 4);
    EXPECT_EQ(t.e().selected_item(), 0);
    QTest::keyClick(t.w.get(), Qt::Key_Delete);
    EXPECT_EQ(count_elements(t.e().record().sets[0]).lines, 0);
    EXPECT_FALSE(t.enabled("bpoubelle"));
}

TEST(GlyphorWindow, TheVerticalViewRestsTheEditingControls) {
    glyphor_window t;
    t.trigger("bver");
    EXPECT_TRUE(t.w->action(QStringLiteral("vuev"))->isChecked());
    EXPECT_FALSE(t.w->action(QStringLiteral("vueh"))->isChecked());
    for (const char* name : {"dess", "co", "te"})
        EXPECT_FALSE(t.w->menu(QString::fromUtf8(name))->menuAction()->isVisible()) << name;
    for (const char* key : {"bsauv", "bligne", "btexte", "bajout", "bpoubelle"})
        EXPECT_FALSE(t.enabled(key)) << key;
    EXPECT_TRUE(t.w->action(QStringLiteral("bver"))->isChecked());
    EXPECT_EQ(t.label("Etiquette1").toStdString(), t.g.messages.message(21));
    QTest::mouseClick(t.w->findChild<QLabel*>(QStringLiteral("Commentaire")), Qt::LeftButton);
    EXPECT_TRUE(t.g.input.asked.empty()) << "no comment in the vertical view";
    t.trigger("bhor");
    EXPECT_TRUE(t.w->menu(QStringLiteral("dess"))->menuAction()->isVisible());
    EXPECT_TRUE(t.enabled("bligne"));
    EXPECT_EQ(t.label("Etiquette1").toStdString(), t.g.messages.message(66));
}

TEST(GlyphorWindow, BrowsingConnectionsTextsAndSaving) {
    glyphor_window t({"Pressostat"});
    t.w->scroll_bar().setValue(2);
    EXPECT_EQ(t.label("Etiquette2"), QStringLiteral("Composant n° 2"));
    EXPECT_EQ(trim(t.e().record().description), "");

    t.g.input.answers = {"Thermostat", "13", "T>"};
    QTest::mouseClick(t.w->findChild<QLabel*>(QStringLiteral("Commentaire")), Qt::LeftButton);
    EXPECT_EQ(t.label("Commentaire").toStdString(), t.g.messages.message(20) + "Thermostat");
    t.trigger("bconnec");
    EXPECT_TRUE(t.w->action(QStringLiteral("sélec_connec"))->isChecked());
    t.click(2, 4);
    t.click(8, 4);
    EXPECT_EQ(t.e().record().connection_list[1], 2);
    t.trigger("texte_connect");
    EXPECT_FALSE(t.w->action(QStringLiteral("sélec_connec"))->isChecked());
    t.click(2, 4);
    EXPECT_EQ(t.e().record().terminal_labels[1], "13");
    t.trigger("textesup(0)");
    EXPECT_EQ(t.w->action(QStringLiteral("textesup(0)"))->text(), QStringLiteral("T>"));

    // No line reaches the two points: the warning is declined, then accepted.
    t.g.prompt.answers = {false, true};
    t.trigger("bsauv");
    EXPECT_EQ(t.g.records_on_disk(), 2);
    t.trigger("Enre");
    EXPECT_EQ(t.g.records_on_disk(), 3);
    EXPECT_EQ(trim(t.g.on_disk(2).description), "Thermostat");
    EXPECT_EQ(t.w->scroll_bar().maximum(), 3);
}

TEST(GlyphorWindow, TheTextDialogRefusesTooManyCharacters) {
    text_request r{"Tapez", "Repère", "X1", 2};
    boitetexte d(r);
    d.show();
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("Texte1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("X1"));
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("3"));
    EXPECT_EQ(box->text(), QStringLiteral("X1")) << "a third character is refused";
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("45"));
    EXPECT_EQ(d.typed(), QStringLiteral("X4"));

    // A text longer than the limit can be shortened but not lengthened.
    boitetexte longer({"", "", "Pressostat haute pression", 10});
    longer.show();
    auto* lbox = longer.findChild<QLineEdit*>(QStringLiteral("Texte1"));
    lbox->end(false);
    QTest::keyClicks(lbox, QStringLiteral("s"));
    EXPECT_EQ(longer.typed(), QStringLiteral("Pressostat haute pression"));
    QTest::keyClick(lbox, Qt::Key_Backspace);
    EXPECT_EQ(longer.typed(), QStringLiteral("Pressostat haute pressio"));
    QTest::mouseClick(longer.findChild<QPushButton*>(QStringLiteral("Commande2")), Qt::LeftButton);
    EXPECT_EQ(longer.result(), QDialog::Rejected);
}

TEST(GlyphorWindow, ImportAndExportThroughTheDialog) {
    glyphor_window t;
    symbol_definition other = named_symbol("Pressostat");
    other.terminal_labels[1] = "13";
    write_syp(t.g.dir / "pressostat.syp", other);

    {
        Import_compo d(t.e(), Import_compo::dialog_mode::import_symbol, t.g.dir.path());
        auto* replace = d.findChild<QPushButton*>(QStringLiteral("Command1"));
        EXPECT_EQ(replace->text(), QStringLiteral("Remplacer le composant Composant n° 1"));
        EXPECT_FALSE(replace->isEnabled());
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("Command3"))->isVisibleTo(&d));
        auto* files = d.findChild<QListWidget*>(QStringLiteral("File1"));
        ASSERT_EQ(files->count(), 1);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(files->item(0)).center());
        EXPECT_EQ(trim(d.preview().description), "Pressostat");
        EXPECT_TRUE(replace->isEnabled());
        QTest::mouseClick(replace, Qt::LeftButton);
    }
    EXPECT_EQ(trim(t.e().record().description), "Pressostat");
    EXPECT_EQ(t.e().record().terminal_labels[1], "13");

    Import_compo d(t.e(), Import_compo::dialog_mode::export_symbol, t.g.dir.path());
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* save = d.findChild<QPushButton*>(QStringLiteral("Command3"));
    EXPECT_EQ(name->text(), QStringLiteral(".syp"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(t.g.prompt.log.back().text, "Compléter le nom du composant.");
    name->setText(QStringLiteral("copie.syp"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(trim(read_syp(t.g.dir / "copie.syp").description), "Pressostat");
    EXPECT_EQ(d.findChild<QListWidget*>(QStringLiteral("File1"))->count(), 2);
}

} // namespace
