// The chronogram in the main window: the menu item "Visualiser le chronogramme" (F12) and
// toolbar button 23, the panel Picture2 over the canvas, and the sampling timer Timer1.
// Samples are taken every 100 ms, and after each operator action and each pass of the
// temporisation tick through the simulator's hook, while the panel is shown.

#include "ui/frame/commande.h"

#include "simulator/simulation.h"
#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/simulator/chronogram_panel.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

namespace pelor {

namespace {
constexpr int message_nothing_to_trace = 654;
}

void Commande::build_chronogram() {
    chronogram_ = new chronogram_panel(ctx_.messages, ctx_.prompt, canvas_->picture());
    chronogram_->hide();
    // The traces travel with the working copies of the open schematics.
    docs_.use_trace_slots(&chronogram_->model().slot_table());

    chrono_timer_ = new QTimer(this);
    chrono_timer_->setObjectName(QStringLiteral("Timer1"));
    chrono_timer_->setInterval(100);
    connect(chrono_timer_, &QTimer::timeout, this, [this] {
        if (simulating() && !chronogram_->isHidden()) chronogram_->take_sample();
    });

    QAction* item = action(QStringLiteral("listevisu_chrono"));
    connect(item, &QAction::toggled, this, [this] { listevisumenu(); });
    // Toolbar button 23 and the menu item stay in step.
    if (QAction* button = tool(23)) {
        button->setChecked(item->isChecked());
        connect(button, &QAction::toggled, item, &QAction::setChecked);
        connect(item, &QAction::toggled, button, &QAction::setChecked);
    }
    connect(chronogram_, &chronogram_panel::close_requested, item, &QAction::toggle);
}

void Commande::listevisumenu() {
    if (!simulating()) return;
    if (action(QStringLiteral("listevisu_chrono"))->isChecked()) {
        chronogram_->model().clear_levels();
        chronogram_->fill();
        if (chronogram_->model().used() > 0) {
            chronogram_->texteinit();
            chrono_timer_->start();
            if (!chronogram_->property("placed").toBool()) {
                // First shown at the bottom left of the canvas; then where the user put it.
                const QWidget* host = chronogram_->parentWidget();
                chronogram_->move(8, std::max(0, host->height() - chronogram_->height() - 8));
                chronogram_->setProperty("placed", true);
            }
            chronogram_->set_paused(false);
            chronogram_->show();
            chronogram_->raise();
        } else {
            status_->setText(qs(ctx_.messages.message(message_nothing_to_trace)));
        }
    } else {
        chrono_timer_->stop();
        chronogram_->hide();
    }
    sim_->chronogram_visible = !chronogram_->isHidden();
}

void Commande::chronogram_at_simulation_start() {
    chronogram_->attach(&doc_, lib_.table);
    chronogram_->model().forget_fill();
    sim_->on_sample = [this] { chronogram_->take_sample(); };
    listevisumenu();
}

void Commande::chronogram_at_simulation_end() {
    chrono_timer_->stop();
    chronogram_->hide();
    chronogram_->model().forget_fill();
    if (sim_) sim_->chronogram_visible = false;
}

void Commande::clear_chronogram() {
    chronogram_->model().clear();
    chronogram_->texteinit();
}

} // namespace pelor
