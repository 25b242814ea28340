// The checks a pupil runs on a schematic: the menu "Vérifier", the wiring check's window,
// and the places a check shows on the canvas (framed in red, flashing).

#include "ui/frame/commande.h"

#include "teaching/wiring_check.h"
#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/teaching/check_windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace pelor {

namespace {
constexpr int msg_menu = 730, msg_wiring = 703;
} // namespace

void Commande::build_teaching() {
    // The flashing of highlighted places, in simulation (faults) and while editing (checks).
    fault_timer_ = new QTimer(this);
    fault_timer_->setInterval(350);
    connect(fault_timer_, &QTimer::timeout, this, [this] {
        fault_flash_on_ = !fault_flash_on_;
        canvas_->picture()->update();
    });
    canvas_->picture()->fault_overlay = [this](QPainter& p) { paint_fault_highlight(p); };

    // The menu "Vérifier", before the library's.
    auto* m = new QMenu(qs(ctx_.messages.message(msg_menu)), this);
    m->setObjectName(QStringLiteral("verifier"));
    m->menuAction()->setObjectName(QStringLiteral("verifier"));
    QAction* before = nullptr;
    if (QMenu* lib = menu(QStringLiteral("biblio"))) before = lib->menuAction();
    menuBar()->insertMenu(before, m);
    QAction* wiring = m->addAction(qs(ctx_.messages.message(msg_wiring)));
    wiring->setObjectName(QStringLiteral("verifcablage"));
    wiring->setShortcut(QKeySequence(QStringLiteral("F10")));
    connect(wiring, &QAction::triggered, this, [this] { show_wiring_check(); });
}

void Commande::show_wiring_check() {
    if (!wiring_window_) {
        wiring_window_ = new check_window(ctx_.messages, QStringLiteral("Verifcablage"),
                                          qs(ctx_.messages.message(msg_wiring)), this);
        connect(wiring_window_, &check_window::places_chosen, this, &Commande::mark_places);
        connect(wiring_window_, &check_window::refresh_requested, this,
                [this] { show_wiring_check(); });
    }
    const auto findings = check_wiring(doc_, lib_.table, ctx_.messages);
    wiring_window_->show_lines(wiring_summary(findings, ctx_.messages),
                               wiring_lines(findings, ctx_.messages));
    wiring_window_->show();
    wiring_window_->raise();
}

void Commande::mark_places(const std::vector<grid_place>& places) {
    marked_places_ = places;
    if (!places.empty()) {
        // The first place is brought into view when it is not.
        const grid_place& p = places.front();
        const world_point at = cell_to_world({p.folio, p.column, p.row});
        const canvas_view& view = canvas_->picture()->view();
        if (at.x < view.left() || at.x > view.left() + view.width() || at.y < view.top() ||
            at.y > view.top() + view.height())
            canvas_->go_to_folio(p.folio);
        fault_flash_on_ = true;
        fault_timer_->start();
    } else if (!simulating() || sim_->highlight().empty()) {
        fault_timer_->stop();
    }
    canvas_->picture()->update();
}

void Commande::paint_marked_places(QPainter& p) {
    if (marked_places_.empty() || !fault_flash_on_) return;
    QPen frame(QColor(255, 0, 0), 3);
    frame.setCosmetic(true);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    for (const grid_place& c : marked_places_)
        p.drawRect(QRectF(160.0 * c.folio + 10.0 * c.column + 0.4, 10.0 * c.row + 0.4, 9.2, 9.2));
}

} // namespace pelor
