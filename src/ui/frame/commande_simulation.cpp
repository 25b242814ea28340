// Simulation run control in the main window: entering and leaving, the operator's mouse,
// the one-second tick, flashing, sounds and the messages of the simulator.

#include "ui/frame/commande.h"

#include "simulator/simulation.h"
#include "ui/common/qt_text.h"
#include "ui/common/sound_player.h"
#include "ui/editor/canvas.h"
#include "ui/simulator/equipotential_panel.h"
#include "ui/simulator/pressure_panel.h"
#include "ui/simulator/temperature_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace pelor {

namespace {
const char* const looping_sounds[] = {"",        "mot2.wav",     "mot3.wav", "mot4.wav",
                                      "mot.wav", "carillon.wav", "ronfl.wav"};
} // namespace

bool Commande::simulating() const {
    return sim_ && sim_->simulating();
}

void Commande::build_simulation_panels() {
    QWidget* host = canvas_->picture();
    temperature_ = new temperature_panel(ctx_.messages, ctx_.prompt, host);
    pressure_ = new pressure_panel(ctx_.messages, ctx_.prompt, host);
    equipotentials_ = new equipotential_panel(ctx_.messages, ctx_.prompt, host);
    for (QWidget* w : std::initializer_list<QWidget*>{temperature_, pressure_, equipotentials_})
        w->hide();
    auto sensors_changed = [this] { after_simulation_step(); };
    connect(temperature_, &temperature_panel::changed, this, sensors_changed);
    connect(pressure_, &pressure_panel::changed, this, sensors_changed);
    // The pressure panel dropped over another sensor follows it.
    connect(pressure_, &floating_panel::dragged, this, [this] {
        const world_point w = canvas_->picture()->pixel_to_world(QPointF(pressure_->pos()));
        const cell_ref c =
            world_to_cell(w.x, std::max(0.0, w.y), canvas_->picture()->current_cell().folio);
        pressure_->show_for(c.folio, c.column, c.row);
        after_simulation_step();
    });
    // The equipotential panel of a selected conductor (editing).
    connect(equipotentials_, &equipotential_panel::accepted, this, [this](int) {
        clear_conductor_selection(doc_, csel_);
        after_edit();
    });
    connect(equipotentials_, &equipotential_panel::trace_auto_requested, this, [this] {
        trace_auto(doc_, equipotentials_->row());
        clear_conductor_selection(doc_, csel_);
        after_edit();
    });
    connect(equipotentials_, &equipotential_panel::delete_requested, this, [this] {
        if (csel_.row == 0) csel_.row = equipotentials_->row();
        delete_conductor(doc_, lib_.table, csel_);
        after_edit();
    });
}

void Commande::show_sensor_panels() {
    temperature_->attach(sim_.get());
    pressure_->attach(sim_.get(), lib_.table);
    if (sim_->temperature_panel_shown()) {
        temperature_->move(10, 10);
        temperature_->show();
        temperature_->raise();
    }
    if (sim_->pressure_panel_shown()) {
        // Over the first pressure sensor met.
        for (int f = 0; f < folio_count; ++f)
            for (int c = 0; c < edit_columns; ++c)
                for (int r = 0; r < edit_rows; ++r) {
                    const cell& x = doc_.cell_grid[f][c][r];
                    if (x.symbol < 0 || x.symbol >= static_cast<int>(lib_.table.size())) continue;
                    const int kind = lib_.table[x.symbol].sensor_kind();
                    if (kind != 4 && kind != 5) continue;
                    const QPointF p = canvas_->picture()->world_to_pixel(cell_to_world({f, c, r}));
                    pressure_->move(p.toPoint() + QPoint(20, -20));
                    pressure_->show_for(f, c, r);
                    pressure_->show();
                    pressure_->raise();
                    return;
                }
    }
}

void Commande::toggle_simulation() {
    if (simulating())
        leave_simulation();
    else
        enter_simulation();
}

void Commande::enter_simulation() {
    if (!sim_) {
        sim_ = std::make_unique<simulator>(doc_, lib_.table, ctx_.messages, ctx_.prompt);
        sim_->on_event = [this](const sim_event& e) {
            // The crack is heard before the question is asked.
            if (e.what == sim_event::kind::short_circuit && ctx_.sounds)
                ctx_.sounds->play("courtcc.wav", sound_player::mode::async);
        };
        tick_timer_ = new QTimer(this);
        tick_timer_->setObjectName(QStringLiteral("Minuterie2"));
        tick_timer_->setInterval(1000);
        connect(tick_timer_, &QTimer::timeout, this, [this] {
            if (!simulating()) return;
            sim_->tick();
            after_simulation_step();
        });
        blink_timer_ = new QTimer(this);
        blink_timer_->setObjectName(QStringLiteral("Minuterie5"));
        blink_timer_->setInterval(1000);
        connect(blink_timer_, &QTimer::timeout, this, [this] {
            if (simulating() && sim_->blink()) canvas_->picture()->update();
        });
    }
    // Pending edits end: a conductor being drawn, selections, a carried component.
    abandon_conductor(doc_, drawing_);
    clear_conductor_selection(doc_, csel_);
    sel_ = component_selection{};
    band_press_.reset();
    drag_from_.reset();
    put_back(doc_, armed_);
    armed_ = armed_component{};
    palette_->picture()->set_armed(-1);
    canvas_->picture()->setCursor(Qt::ArrowCursor);
    for (const char* n : {"effacer", "effaselec", "collschéma", "renumeroter"})
        if (QAction* a = action(QString::fromUtf8(n))) a->setEnabled(false);
    if (ctx_.sounds) ctx_.sounds->play("fin.wav", sound_player::mode::wait);
    sound_playing_ = 0;
    status_->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    action(QStringLiteral("Simuler"))->setText(qs(ctx_.messages.message(149)));
    for (const char* n : {"Orient", "biblio", "fichiers"})
        if (QMenu* m = menu(QString::fromUtf8(n))) m->setEnabled(false);
    palette_->setVisible(false);
    close_button_->setEnabled(false);
    tab_strip_->setEnabled(false);

    equipotentials_->hide();
    sim_->enter();
    show_sensor_panels();
    QApplication::restoreOverrideCursor();
    after_simulation_step();
    blink_timer_->start();
    apply_toolbar_rules();
    update_undo_actions();
}

void Commande::leave_simulation() {
    if (!sim_) return;
    tick_timer_->stop();
    blink_timer_->stop();
    if (ctx_.sounds) ctx_.sounds->play("fin.wav", sound_player::mode::wait);
    sound_playing_ = 0;
    if (sim_->simulating()) sim_->leave();
    temperature_->attach(nullptr);
    pressure_->attach(nullptr, lib_.table);
    for (QWidget* w : std::initializer_list<QWidget*>{temperature_, pressure_, equipotentials_})
        w->hide();
    action(QStringLiteral("Simuler"))->setText(qs(ctx_.messages.message(146)));
    for (const char* n : {"Orient", "biblio", "fichiers"})
        if (QMenu* m = menu(QString::fromUtf8(n))) m->setEnabled(true);
    for (const char* n : {"effacer", "renumeroter"})
        if (QAction* a = action(QString::fromUtf8(n)))
            a->setEnabled(n != std::string("renumeroter"));
    palette_->setVisible(docs_.active().mode != mode_exercise_file);
    close_button_->setEnabled(true);
    tab_strip_->setEnabled(true);
    canvas_->picture()->update();
    apply_toolbar_rules();
    update_undo_actions();
}

void Commande::after_simulation_step() {
    if (!sim_) return;
    if (sim_->stop_requested()) {
        // The operator chose to stop after a short circuit.
        leave_simulation();
        return;
    }
    if (sim_->tick_timer_running()) {
        if (sim_->take_tick_restart() || !tick_timer_->isActive()) tick_timer_->start();
    } else {
        tick_timer_->stop();
    }
    // The looping sound of running motors, bells and buzzers, while "Son" is ticked.
    if (ctx_.sounds && action(QStringLiteral("sonouinon"))->isChecked()) {
        const int wanted = sim_->sound_wanted();
        if (wanted > 0 && wanted <= 6) {
            if (wanted != sound_playing_)
                ctx_.sounds->play(looping_sounds[wanted], sound_player::mode::loop);
            sound_playing_ = wanted;
        } else if (sound_playing_ > 0) {
            ctx_.sounds->play("fin.wav", sound_player::mode::wait);
            sound_playing_ = 0;
        }
    }
    sim_->take_events();
    canvas_->picture()->update();
}

} // namespace pelor
