// Simulation run control in the main window: entering and leaving, the operator's mouse,
// the one-second tick, flashing, sounds and the messages of the simulator.

#include "ui/frame/commande.h"

#include "simulator/simulation.h"
#include "teaching/behaviour_recorder.h"
#include "ui/common/qt_text.h"
#include "ui/common/sound_player.h"
#include "ui/editor/canvas.h"
#include "ui/simulator/equipotential_panel.h"
#include "ui/simulator/level_panel.h"
#include "ui/simulator/pressure_panel.h"
#include "ui/simulator/temperature_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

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
    level_ = new level_panel(ctx_.messages, ctx_.prompt, host);
    equipotentials_ = new equipotential_panel(ctx_.messages, ctx_.prompt, host);
    for (QWidget* w :
         std::initializer_list<QWidget*>{temperature_, pressure_, level_, equipotentials_})
        w->hide();
    auto sensors_changed = [this] { after_simulation_step(); };
    connect(temperature_, &temperature_panel::changed, this, sensors_changed);
    connect(pressure_, &pressure_panel::changed, this, sensors_changed);
    connect(level_, &level_panel::changed, this, sensors_changed);
    // A sensor panel dropped over another sensor follows it (the level panel takes that
    // switch's tank): the cell under the panel's top-left corner.
    const auto follow_drops = [this](auto* panel) {
        connect(panel, &floating_panel::dragged, this, [this, panel] {
            const world_point w = canvas_->picture()->pixel_to_world(QPointF(panel->pos()));
            const cell_ref c =
                world_to_cell(w.x, std::max(0.0, w.y), canvas_->picture()->current_cell().folio);
            panel->show_for(c.folio, c.column, c.row);
            after_simulation_step();
        });
    };
    follow_drops(pressure_);
    follow_drops(level_);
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
    level_->attach(sim_.get(), lib_.table);
    if (sim_->level_panel_shown()) {
        // Over the first level switch met, on the right of the temperature panel's place.
        bool placed = false;
        for (int f = 0; f < folio_count && !placed; ++f)
            for (int c = 0; c < edit_columns && !placed; ++c)
                for (int r = 0; r < edit_rows && !placed; ++r) {
                    if (sim_->tank_of_cell(f, c, r) == 0) continue;
                    const QPointF p = canvas_->picture()->world_to_pixel(cell_to_world({f, c, r}));
                    level_->move(p.toPoint() + QPoint(20, -20));
                    level_->show_for(f, c, r);
                    level_->show();
                    level_->raise();
                    placed = true;
                }
    }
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
            if ((e.what == sim_event::kind::short_circuit ||
                 e.what == sim_event::kind::blown_fuse) &&
                ctx_.sounds)
                ctx_.sounds->play("courtcc.wav", sound_player::mode::async);
            // The place of the fault shows, flashing, while the box is on screen.
            show_fault_highlight();
        };
        tick_timer_ = new QTimer(this);
        tick_timer_->setObjectName(QStringLiteral("Minuterie2"));
        tick_timer_->setInterval(1000);
        connect(tick_timer_, &QTimer::timeout, this, [this] {
            if (!simulating()) return;
            sim_->set_clock(simulation_clock_.elapsed() / 1000.0);
            sim_->tick();
            if (recorder_) recorder_->ticked();
            after_simulation_step();
        });
        blink_timer_ = new QTimer(this);
        blink_timer_->setObjectName(QStringLiteral("Minuterie5"));
        blink_timer_->setInterval(1000);
        connect(blink_timer_, &QTimer::timeout, this, [this] {
            if (simulating() && sim_->blink()) canvas_->picture()->update();
        });
    }
    simulation_clock_.start();
    laid_hands_.clear();
    pressed_with_hand_.clear();
    // Pending edits end: a conductor being drawn, selections, a carried component.
    abandon_conductor(doc_, drawing_);
    clear_conductor_selection(doc_, csel_);
    sel_ = component_selection{};
    band_press_.reset();
    drag_from_.reset();
    cancel_item_drag(doc_, gesture_);
    put_back(doc_, armed_);
    armed_ = armed_component{};
    palette_->picture()->set_armed(-1);
    canvas_->picture()->setCursor(Qt::ArrowCursor);
    for (const char* n : {"effacer", "effaselec", "copschema", "collschéma", "renumeroter"})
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
    chronogram_at_simulation_start();
    show_sensor_panels();
    QApplication::restoreOverrideCursor();
    after_simulation_step();
    blink_timer_->start();
    apply_toolbar_rules();
    update_undo_actions();
}

void Commande::leave_simulation() {
    if (!sim_) return;
    // Leaving the simulation ends a recording of the expected behaviour.
    if (recorder_) {
        finish_recording();
        return;
    }
    tick_timer_->stop();
    blink_timer_->stop();
    fault_timer_->stop();
    chronogram_at_simulation_end();
    if (ctx_.sounds) ctx_.sounds->play("fin.wav", sound_player::mode::wait);
    sound_playing_ = 0;
    if (sim_->simulating()) sim_->leave();
    temperature_->attach(nullptr);
    pressure_->attach(nullptr, lib_.table);
    level_->attach(nullptr, lib_.table);
    for (QWidget* w :
         std::initializer_list<QWidget*>{temperature_, pressure_, level_, equipotentials_})
        w->hide();
    action(QStringLiteral("Simuler"))->setText(qs(ctx_.messages.message(146)));
    for (const char* n : {"Orient", "biblio", "fichiers"})
        if (QMenu* m = menu(QString::fromUtf8(n))) m->setEnabled(true);
    apply_mode_rules();
    action(QStringLiteral("renumeroter"))->setEnabled(true);
    palette_->setVisible(docs_.active().mode != mode_exercise_file);
    close_button_->setEnabled(true);
    tab_strip_->setEnabled(true);
    refresh_nomenclature(false);
    canvas_->picture()->update();
    apply_toolbar_rules();
    update_undo_actions();
    update_selection_actions(); // "Coll" again when the clipboard holds something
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
    const std::vector<sim_event> events = sim_->take_events();
    if (recorder_) recorder_->settled(events);
    if (sim_->highlight().empty() && marked_places_.empty()) fault_timer_->stop();
    refresh_nomenclature(false);
    canvas_->picture()->update();
}

void Commande::show_fault_highlight() {
    if (!sim_ || sim_->highlight().empty()) return;
    const fault_highlight& h = sim_->highlight();
    // The first thing highlighted is brought into view when it is not: its folio is shown.
    std::optional<world_point> at;
    int folio = 0;
    for (int f = 0; f < folio_count && !at; ++f)
        for (int c = 0; c < edit_columns && !at; ++c)
            for (int r = 0; r < edit_rows && !at; ++r) {
                const int i = doc_.cell_grid[f][c][r].instance;
                if (i > 0 &&
                    std::find(h.instances.begin(), h.instances.end(), i) != h.instances.end()) {
                    at = cell_to_world({f, c, r});
                    folio = f;
                }
            }
    for (int i = 1;
         !at && !h.equipotentials.empty() && i <= doc_.conductor_count && i <= max_conductor; ++i) {
        const conductor& k = doc_.conductor_table[i];
        if (k.start_instance != 0 && static_cast<int>(k.equipotential) == h.equipotentials[0]) {
            at = world_point{std::fabs(k.vertices[0]), k.vertices[1]};
            folio = std::clamp(static_cast<int>(k.start_folio), 0, folio_count - 1);
        }
    }
    const canvas_view& view = canvas_->picture()->view();
    if (at && (at->x < view.left() || at->x > view.left() + view.width() || at->y < view.top() ||
               at->y > view.top() + view.height()))
        canvas_->go_to_folio(folio);
    fault_flash_on_ = true;
    fault_timer_->start();
    canvas_->picture()->update();
}

void Commande::paint_fault_highlight(QPainter& p) {
    paint_marked_places(p);
    if (!simulating() || sim_->highlight().empty()) return;
    const fault_highlight& h = sim_->highlight();
    // The conductors of the short circuit, thick, flashing in orange.
    if (fault_flash_on_ && !h.equipotentials.empty()) {
        QPen pen(QColor(255, 120, 0), 5);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        for (int i = 1; i <= doc_.conductor_count && i <= max_conductor; ++i) {
            const conductor& k = doc_.conductor_table[i];
            if (k.start_instance == 0) continue;
            const int e = static_cast<int>(k.equipotential);
            if (std::find(h.equipotentials.begin(), h.equipotentials.end(), e) ==
                h.equipotentials.end())
                continue;
            QPolygonF line;
            for (int v = 0; v < 6; ++v)
                line << QPointF(std::fabs(k.vertices[2 * v]), k.vertices[2 * v + 1]);
            p.drawPolyline(line);
        }
    }
    // The components concerned, framed in red.
    QPen frame(QColor(255, 0, 0), 3);
    frame.setCosmetic(true);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    for (int f = 0; f < folio_count; ++f)
        for (int c = 0; c < edit_columns; ++c)
            for (int r = 0; r < edit_rows; ++r) {
                const cell& x = doc_.cell_grid[f][c][r];
                if (x.instance <= 0 || x.symbol < 0 ||
                    std::find(h.instances.begin(), h.instances.end(), x.instance) ==
                        h.instances.end())
                    continue;
                p.drawRect(QRectF(160.0 * f + 10.0 * c + 0.4, 10.0 * r + 0.4, 9.2, 9.2));
            }
}

} // namespace pelor
