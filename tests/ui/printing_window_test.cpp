// Printing from the main window: the nomenclature list under the canvas, the preview, the
// print run, the PDF export and the terminal-block window, reached through the menus.

#include "common/codepage.h"
#include "common/user_prompt.h"
#include "document/schematic_file.h"
#include "printing/print_fixture.h"
#include "test_support.h"
#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/frame/commande.h"
#include "ui/printing/fbornier.h"
#include "ui/printing/feuilleapercu.h"
#include "ui/printing/imprimer_dialog.h"
#include "ui/printing/nomenclature_view.h"
#include "ui/printing/printing_desk.h"
#include "ui/shipped_home.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

// The shipped home with the self-holding circuit saved in it.
struct printing_home : test::shipped_home {
    fs::path schematic_file = dir / "auto_maintien.sch";
    printing_home() {
        test::self_holding_dossier f;
        save_schematic(schematic_file, f.d.s);
    }
};

// Acts on each modal window as it opens; stops when the handler returns true.
void when_modal(std::function<bool(QWidget*)> handle) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, handle] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->isVisible() && handle(w)) poll->deleteLater();
    });
    poll->start(20);
}

QStringList items_of(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

QListWidget* nomenclature_list_of(Commande& w) {
    for (QListWidget* l : w.findChildren<QListWidget*>(QStringLiteral("Liste1")))
        if (l->window() == &w) return l;
    return nullptr;
}

// The status line of the window (dialogs have labels of that name too).
std::string status_of(Commande& w) {
    for (QLabel* l : w.findChildren<QLabel*>(QStringLiteral("Etiquette1")))
        if (l->window() == &w) return ss(l->text());
    return "?";
}

std::string read_all(const fs::path& p) {
    return test::read_bytes(p);
}

} // namespace

TEST(PrintingWindow, NomenclatureListFollowsTheSchematicAndTheSimulation) {
    printing_home h;
    Commande w(h.ctx);
    w.show();
    ASSERT_TRUE(w.open_schematic_file(h.schematic_file));
    QListWidget* list = nomenclature_list_of(w);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(w.action(QStringLiteral("utilnom"))->isChecked());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(items_of(list),
              (QStringList{"AL   F-L-C (1-2-1) Réseau 230 V", "H 1  F-L-C (1-8-9) Voyant marche",
                           "KM1  F-L-C (1-6-3)(1-8-3) Contacteur moteur",
                           "S 1  F-L-C (1-2-9) Arrêt", "S 2  F-L-C (1-4-9) Marche",
                           "X 1  F-L-C (1-2-5)(1-4-5)(1-6-5)(1-8-5)(1-10-5) Bornier de commande"}));

    // While simulating every place carries its state; back to editing it does not.
    w.toggle_simulation();
    EXPECT_TRUE(items_of(list).filter(QStringLiteral("KM1  F-L-C  (1-6-3):0 (1-8-3):0")).size() ==
                1)
        << ss(items_of(list).join('\n'));
    w.toggle_simulation();
    EXPECT_EQ(list->item(2)->text(), "KM1  F-L-C (1-6-3)(1-8-3) Contacteur moteur");

    // F7 hides and shows it.
    w.action(QStringLiteral("utilnom"))->trigger();
    EXPECT_FALSE(list->isVisible());
    w.action(QStringLiteral("utilnom"))->trigger();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 6);
}

TEST(PrintingWindow, NomenclatureListCirclesAndEditsADescription) {
    printing_home h;
    Commande w(h.ctx);
    w.show();
    ASSERT_TRUE(w.open_schematic_file(h.schematic_file));
    QListWidget* list = nomenclature_list_of(w);
    auto* view = list->findChild<nomenclature_view*>();
    ASSERT_NE(view, nullptr);
    const int height = list->height();

    // Pressing the contactor's line circles its two cells and lifts the list.
    const QPoint at = list->visualItemRect(list->item(2)).center();
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(status_of(w), h.messages.message(259));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_EQ(view->circles().size(), 2u);
    EXPECT_DOUBLE_EQ(view->circles()[0].x, 25);
    EXPECT_DOUBLE_EQ(view->circles()[0].y, 55);
    EXPECT_DOUBLE_EQ(view->circles()[1].y, 75);
    EXPECT_GT(list->height(), height);

    // A double click asks for the description.
    QString prompt;
    when_modal([&](QWidget* m) {
        auto* input = qobject_cast<QInputDialog*>(m);
        if (!input) return false;
        prompt = input->labelText();
        EXPECT_EQ(input->textValue(), "Contacteur moteur");
        input->setTextValue(QStringLiteral("Contacteur de ligne"));
        input->accept();
        return true;
    });
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_NE(ss(prompt).find(h.messages.message(276)), std::string::npos);
    EXPECT_NE(ss(prompt).find(h.messages.message(277) + "KM1"), std::string::npos);
    EXPECT_EQ(list->currentItem()->text(), "KM1  F-L-C (1-6-3)(1-8-3) Contacteur de ligne");
    EXPECT_EQ(w.document().functional_names[static_cast<std::size_t>(
                  find_nomenclature_line(w.document(), "KM1"))],
              "KM1  Contacteur de ligne");

    // Leaving the list puts it back and the circles go.
    w.canvas().picture()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(view->circles().empty());
    EXPECT_EQ(list->height(), height);
}

TEST(PrintingWindow, PreviewFromTheMenuShowsThePagesAtItsZooms) {
    printing_home h;
    Commande w(h.ctx);
    w.show();
    ASSERT_TRUE(w.open_schematic_file(h.schematic_file));
    bool seen = false;
    when_modal([&](QWidget* m) {
        auto* p = qobject_cast<feuilleapercu*>(m);
        if (!p) return false;
        seen = true;
        EXPECT_EQ(p->windowTitle(), "Aperçu");
        auto act = [p](const char* n) { return p->findChild<QAction*>(QString::fromUtf8(n)); };
        EXPECT_TRUE(act("folio(0)")->isEnabled());
        EXPECT_FALSE(act("folio(1)")->isEnabled());
        EXPECT_FALSE(act("folio(2)")->isEnabled());
        EXPECT_TRUE(act("zoom(0)")->isChecked());
        EXPECT_EQ(p->page_shown().label, "1  Page 1/1");
        EXPECT_TRUE(act("nomenclature(1)") && act("nomenclature(1)")->text() == "Folio 1");
        EXPECT_EQ(ss(act("bornier(0)")->text()), "X 1  Bornier de commande");
        auto* picture = p->findChild<apercu_picture*>();
        const int half = picture->width();
        EXPECT_NEAR(half, 297 * 0.5 * picture->logicalDpiX() / 25.4, 1.0);
        act("zoom(1)")->trigger();
        EXPECT_NEAR(picture->width(), 2 * half, 2.0);
        act("bornier(0)")->trigger();
        EXPECT_EQ(p->page_shown().what, dossier_page::kind::terminal_block);
        // The picture paints the page: something dark on white.
        const QImage shot = picture->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        EXPECT_GT(dark, 50);
        EXPECT_EQ(p->whole_dossier().size(), 3u);
        act("Quitter")->trigger();
        return true;
    });
    w.action(QStringLiteral("Apercu"))->trigger();
    EXPECT_TRUE(seen);
}

TEST(PrintingWindow, PrintRunOnThePrinterAndCancel) {
    printing_home h;
    Commande w(h.ctx);
    w.show();
    ASSERT_TRUE(w.open_schematic_file(h.schematic_file));
    auto* desk = w.findChild<printing_desk*>();
    ASSERT_NE(desk, nullptr);
    const fs::path out = h.dir / "imprime.pdf";
    desk->printer().setOutputFormat(QPrinter::PdfFormat);
    desk->printer().setOutputFileName(qpath(out));

    // A portrait printer: the operator cancels the question, then the dialog.
    desk->printer().setPageOrientation(QPageLayout::Portrait);
    h.prompt.answers = {false, false};
    int step = 0;
    when_modal([&](QWidget* m) {
        auto* d = qobject_cast<Imprimer*>(m);
        if (!d) return false;
        if (step++ == 0) {
            d->findChild<QPushButton*>(QStringLiteral("Commande3"))->click();
            EXPECT_TRUE(d->isVisible()) << "Cancel at the landscape check keeps the dialog";
            return false;
        }
        d->findChild<QPushButton*>(QStringLiteral("Commande2"))->click();
        return true;
    });
    w.action(QStringLiteral("imprim"))->trigger();
    EXPECT_EQ(h.prompt.log.size(), 2u);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(desk->last_selection().any());

    // In landscape the dossier goes to the printer: the three pages.
    desk->printer().setPageOrientation(QPageLayout::Landscape);
    when_modal([&](QWidget* m) {
        auto* d = qobject_cast<Imprimer*>(m);
        if (!d) return false;
        d->findChild<QPushButton*>(QStringLiteral("Commande3"))->click();
        return true;
    });
    w.action(QStringLiteral("imprim"))->trigger();
    ASSERT_TRUE(fs::exists(out));
    const std::string pdf = read_all(out);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find("/Count 3"), std::string::npos);
}

TEST(PrintingWindow, ExportPdfFromTheFileMenu) {
    printing_home h;
    Commande w(h.ctx);
    w.show();
    ASSERT_TRUE(w.open_schematic_file(h.schematic_file));
    const fs::path out = h.dir / "export";
    when_modal([&](QWidget* m) {
        if (auto* d = qobject_cast<Imprimer*>(m)) {
            // Only the folio.
            d->findChild<QCheckBox*>(QStringLiteral("Coche1(3)"))->click();
            d->findChild<QCheckBox*>(QStringLiteral("Coche3"))->click();
            d->findChild<QPushButton*>(QStringLiteral("Commande3"))->click();
            return false;
        }
        if (auto* f = qobject_cast<QFileDialog*>(m)) {
            EXPECT_EQ(ss(f->windowTitle()), h.messages.message(572));
            f->selectFile(qpath(out));
            QMetaObject::invokeMethod(f, "accept");
            return true;
        }
        return false;
    });
    w.action(QStringLiteral("exportpdf"))->trigger();
    const fs::path pdf = h.dir / "export.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    const std::string bytes = read_all(pdf);
    EXPECT_NE(bytes.find("/Count 1"), std::string::npos);
    EXPECT_EQ(status_of(w), h.messages.message(575) + pdf.string());
}

TEST(PrintingWindow, TerminalBlockWindowOrTheMessageThatThereIsNone) {
    printing_home h;
    Commande w(h.ctx);
    w.show();
    w.action(QStringLiteral("folio_bornier"))->trigger();
    ASSERT_EQ(h.prompt.log.size(), 1u);
    EXPECT_EQ(h.prompt.log[0].text, h.messages.message(234));

    ASSERT_TRUE(w.open_schematic_file(h.schematic_file));
    bool seen = false;
    when_modal([&](QWidget* m) {
        auto* f = qobject_cast<fbornier*>(m);
        if (!f) return false;
        seen = true;
        EXPECT_EQ(f->windowTitle(), "folio-bornier");
        auto* strip = f->findChild<QAction*>(QStringLiteral("bornier(0)"));
        EXPECT_TRUE(strip && strip->isEnabled());
        EXPECT_EQ(f->picture()->strip(), 0);
        f->findChild<QAction*>(QStringLiteral("Retour"))->trigger();
        return true;
    });
    w.action(QStringLiteral("folio_bornier"))->trigger();
    EXPECT_TRUE(seen);
}
