// The print dialog Imprimer and the landscape check, clicked as an operator does.

#include "common/user_prompt.h"
#include "test_support.h"
#include "ui/common/qt_text.h"
#include "ui/printing/imprimer_dialog.h"
#include "ui/printing/printer_setup.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pelor;
namespace fs = std::filesystem;

namespace {

const message_table& messages() {
    static const message_table m = [] {
        message_table t;
        t.read_messages(fs::path(PELOR_TEST_HOME) / "texte.rst", 1, last_trazel_message);
        return t;
    }();
    return m;
}

template <class T> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// A click on a box's indicator.
void tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void click_line(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

struct dialog_case {
    page_presence present;
    std::vector<std::string> strips;
    bool margins = false;
    int landscape_calls = 0;
    bool landscape_answer = true;

    std::unique_ptr<Imprimer> open(bool export_mode = false) {
        Imprimer::actions run;
        run.landscape = [this] {
            ++landscape_calls;
            return landscape_answer;
        };
        auto d = std::make_unique<Imprimer>(messages(), present, strips, margins, run, export_mode);
        d->show();
        return d;
    }
};

dialog_case one_folio_two_strips() {
    dialog_case c;
    c.present.folios = {true, false, false};
    c.present.nomenclature = true;
    c.present.terminal_blocks = true;
    c.strips = {Imprimer::strip_line(messages(), "X 1  Bornier de commande", 1),
                Imprimer::strip_line(messages(), "", 2)};
    return c;
}

} // namespace

TEST(ImprimerDialog, OffersThePagesPresentAndMarksTheStrips) {
    dialog_case c = one_folio_two_strips();
    auto d = c.open();
    EXPECT_EQ(d->windowTitle(), qs(messages().message(422) + "PELORANDIX 3.0"));
    const Qt::CheckState expected[4] = {Qt::Checked, Qt::PartiallyChecked, Qt::PartiallyChecked,
                                        Qt::Checked};
    for (int i = 0; i < 4; ++i) {
        auto* box = child<QCheckBox>(*d, QStringLiteral("Coche1(%1)").arg(i).toUtf8().constData());
        EXPECT_EQ(box->checkState(), expected[i]) << i;
        EXPECT_EQ(box->isEnabled(), expected[i] == Qt::Checked) << i;
    }
    EXPECT_TRUE(child<QCheckBox>(*d, "Coche2")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(*d, "Coche3")->isChecked());
    auto* list = child<QListWidget>(*d, "Liste1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(ss(list->item(0)->text()), messages().message(421));
    EXPECT_EQ(ss(list->item(1)->text()), "[X] X 1  Bornier de commande");
    EXPECT_EQ(ss(list->item(2)->text()), messages().message(419) + " 2");

    // A click swaps the marks 417 and 420; an undesignated strip has no mark to swap.
    click_line(list, 1);
    EXPECT_EQ(ss(list->item(1)->text()), "[ ] X 1  Bornier de commande");
    click_line(list, 1);
    EXPECT_EQ(ss(list->item(1)->text()), "[X] X 1  Bornier de commande");
    click_line(list, 2);
    EXPECT_EQ(ss(list->item(2)->text()), messages().message(419) + " 2");

    // The margins box sets the flag at once.
    tick(child<QCheckBox>(*d, "Coche2"));
    EXPECT_TRUE(c.margins);
}

TEST(ImprimerDialog, PrintTakesTheBoxesAndTheMarkedStrips) {
    dialog_case c = one_folio_two_strips();
    auto d = c.open();
    // The operator gives up at the landscape check: the dialog stays.
    c.landscape_answer = false;
    QTest::mouseClick(child<QPushButton>(*d, "Commande3"), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->selection().any());

    c.landscape_answer = true;
    tick(child<QCheckBox>(*d, "Coche1(3)")); // no nomenclature
    QTest::mouseClick(child<QPushButton>(*d, "Commande3"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(c.landscape_calls, 2);
    const page_selection& s = d->selection();
    EXPECT_EQ(s.folios, (std::array<bool, 3>{true, false, false}));
    EXPECT_FALSE(s.nomenclature);
    EXPECT_TRUE(s.terminal_blocks);
    EXPECT_EQ(s.strips, (std::vector<bool>{true, false}));

    // Strips unmarked, or the strip box unticked: no terminal-block page.
    auto again = c.open();
    click_line(child<QListWidget>(*again, "Liste1"), 1);
    QTest::mouseClick(child<QPushButton>(*again, "Commande3"), Qt::LeftButton);
    EXPECT_FALSE(again->selection().terminal_blocks);
    auto unticked = c.open();
    tick(child<QCheckBox>(*unticked, "Coche3"));
    EXPECT_FALSE(child<QListWidget>(*unticked, "Liste1")->isEnabled());
    QTest::mouseClick(child<QPushButton>(*unticked, "Commande3"), Qt::LeftButton);
    EXPECT_FALSE(unticked->selection().terminal_blocks);
}

TEST(ImprimerDialog, CancelSelectsNothingAndNoStripsNoList) {
    dialog_case c;
    c.present.folios = {false, true, false};
    c.present.nomenclature = true;
    auto d = c.open();
    EXPECT_FALSE(child<QCheckBox>(*d, "Coche3")->isEnabled());
    EXPECT_FALSE(child<QListWidget>(*d, "Liste1")->isEnabled());
    EXPECT_EQ(child<QListWidget>(*d, "Liste1")->count(), 1);
    QTest::mouseClick(child<QPushButton>(*d, "Commande2"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->selection().any());
    EXPECT_EQ(c.landscape_calls, 0);

    // Choosing the pages of an export: no landscape check, the button says so.
    auto e = c.open(true);
    EXPECT_EQ(ss(child<QPushButton>(*e, "Commande3")->text()), messages().message(571));
    EXPECT_FALSE(child<QPushButton>(*e, "Commande1")->isVisible());
    QTest::mouseClick(child<QPushButton>(*e, "Commande3"), Qt::LeftButton);
    EXPECT_EQ(c.landscape_calls, 0);
    EXPECT_EQ(e->selection().folios, (std::array<bool, 3>{false, true, false}));
}

TEST(LandscapeCheck, PortraitAsksUntilLandscapeOrCancel) {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    struct cse {
        std::deque<bool> answers;
        bool setup_turns; // the set-up dialog sets landscape
        landscape_answer result;
        int questions;
    };
    const cse cases[] = {
        {{false}, true, landscape_answer::cancelled, 1},
        {{true}, true, landscape_answer::ok, 1},
        {{true, true, false}, false, landscape_answer::cancelled, 3},
    };
    for (const cse& k : cases) {
        printer.setPageOrientation(QPageLayout::Portrait);
        scripted_prompt prompt;
        prompt.answers = k.answers;
        int setups = 0;
        const auto setup = [&](QPrinter& p) {
            ++setups;
            if (k.setup_turns) p.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        EXPECT_EQ(landscape_check(printer, prompt, messages(), setup), k.result);
        ASSERT_EQ(static_cast<int>(prompt.log.size()), k.questions);
        EXPECT_EQ(prompt.log[0].kind, "ok_cancel");
        EXPECT_EQ(prompt.log[0].text, messages().message(257));
        EXPECT_EQ(prompt.log[0].title, messages().message(258));
        EXPECT_EQ(setups, k.questions - (k.result == landscape_answer::cancelled ? 1 : 0));
    }
    // Already in landscape: no question.
    printer.setPageOrientation(QPageLayout::Landscape);
    scripted_prompt quiet;
    EXPECT_EQ(landscape_check(printer, quiet, messages(), {}), landscape_answer::ok);
    EXPECT_TRUE(quiet.log.empty());
}
