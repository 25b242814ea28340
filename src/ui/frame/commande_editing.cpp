// Editing on the canvas: placing, picking up, selecting, moving, deleting, conductors.
// The rules are the editor's; this file turns mouse events into calls and paints the
// feedback (armed symbol, rubber line, rubber band, selection) over the schematic.

#include "ui/frame/commande.h"

#include "common/codepage.h"
#include "document/schematic_file.h"
#include "editor/nets.h"
#include "editor/nomfonc_model.h"
#include "editor/rotation.h"
#include "editor/route_planner.h"
#include "simulator/simulation.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"
#include "ui/editor/bornenoire.h"
#include "ui/editor/canvas.h"
#include "ui/editor/nomfonc_dialog.h"
#include "ui/editor/propcable.h"
#include "ui/simulator/equipotential_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <cmath>

namespace pelor {

namespace {
constexpr int msg_hand_laid = 831;      // Main posée sur %1 ...
constexpr int msg_hand_taken_off = 832; // Main retirée de %1.
constexpr int msg_no_clean_route = 808; // no route went round every component
} // namespace

void Commande::connect_canvas() {
    canvas_picture* pic = canvas_->picture();
    connect(pic, &canvas_picture::pressed, this, &Commande::canvas_pressed);
    connect(pic, &canvas_picture::moved, this, &Commande::canvas_moved);
    connect(pic, &canvas_picture::released, this, &Commande::canvas_released);
    connect(pic, &canvas_picture::double_clicked, this, &Commande::canvas_double_clicked);
    pic->overlay = [this](QPainter& p) { paint_overlay(p); };
}

// Every command that changes the schematic ends here, whatever the change (placing, moving,
// conductors, names, erasing, and the edits to come: texts, frames, black boxes, pasting,
// renumbering): the working copy follows, so that a crash loses at most the change being
// made, and the change becomes one step of the undo history. A call after something that
// changed nothing (a selection) records nothing.
void Commande::after_edit() {
    docs_.has_content = true;
    action(QStringLiteral("effaselec"))
        ->setEnabled(armed_.armed() || selection_present() || csel_.present());
    update_selection_actions();
    palette_->picture()->set_armed(armed_.symbol);
    // A lifted component still belongs to the schematic: its nomenclature line must not be
    // cleaned away while it is carried (the list follows once it is dropped).
    if (!armed_.carried()) refresh_nomenclature(true);
    canvas_->picture()->update();
    record_change();
}

void Commande::record_change() {
    if (simulating()) return;
    if (armed_.carried()) {
        // A lifted component is still part of the schematic until it is dropped: the state
        // kept has it in its cell, so lifting and dropping make one step.
        schematic settled = doc_;
        armed_component carried = armed_;
        put_back(settled, carried);
        docs_.record_change(settled);
    } else {
        docs_.record_change(doc_);
    }
    update_undo_actions();
}

void Commande::update_undo_actions() {
    const edit_history& h = docs_.active().history;
    action(QStringLiteral("annuler"))->setEnabled(!simulating() && h.can_undo());
    action(QStringLiteral("rétablir"))->setEnabled(!simulating() && h.can_redo());
}

void Commande::end_pending_edits() {
    abandon_conductor(doc_, drawing_);
    clear_conductor_selection(doc_, csel_);
    sel_ = component_selection{};
    band_press_.reset();
    drag_from_.reset();
    grabbed_.reset();
    cancel_item_drag(doc_, gesture_);
    put_back(doc_, armed_);
    equipotentials_->hide();
}

void Commande::undo() {
    step_history(false);
}

void Commande::redo() {
    step_history(true);
}

void Commande::step_history(bool forward) {
    if (simulating()) return;
    const int armed_symbol = armed_.armed() && !armed_.carried() ? armed_.symbol : -1;
    end_pending_edits();
    armed_ = armed_component{};
    if (!(forward ? docs_.redo(doc_) : docs_.undo(doc_))) {
        update_undo_actions();
        return;
    }
    // A symbol armed from the palette stays armed, with an instance free in the new state.
    if (armed_symbol >= 0)
        arm_symbol(doc_, lib_.table, armed_symbol,
                   action(QStringLiteral("Orienta(1)"))->isChecked() ? 1 : 0, armed_);
    palette_->picture()->set_armed(armed_.symbol);
    action(QStringLiteral("effaselec"))->setEnabled(armed_.armed());
    update_selection_actions();
    rebuild_caption();
    comment_strip_->setPlainText(qs(trim(doc_.title.comments)));
    canvas_->picture()->update();
    update_undo_actions();
}

void Commande::cancel_pending() {
    if (simulating()) return;
    if (drawing_.active())
        abandon_conductor(doc_, drawing_);
    else if (band_press_)
        band_press_.reset();
    else if (drag_from_)
        drag_from_.reset();
    else if (armed_.carried())
        put_back(doc_, armed_);
    else if (armed_.armed())
        armed_ = armed_component{};
    else
        return;
    canvas_->picture()->setCursor(Qt::ArrowCursor);
    after_edit();
}

void Commande::canvas_pressed(double x, double y, Qt::MouseButton button,
                              Qt::KeyboardModifiers mods) {
    mouse_ = {x, y};
    if (simulating()) {
        if (!(x >= 0.1 && x <= 469 && y >= 0.1 && y <= 99) ||
            (button != Qt::LeftButton && button != Qt::RightButton))
            return;
        if (button == Qt::LeftButton && (mods & Qt::ControlModifier)) {
            // Ctrl + click lays a hand on a push button (again: takes it off); the next
            // press presses it at the same instant.
            int f = 0, c = 0, r = 0;
            if (!operator_cell(x, y, f, c, r)) return;
            const auto same = [&](const std::pair<double, double>& h) {
                int hf = 0, hc = 0, hr = 0;
                return operator_cell(h.first, h.second, hf, hc, hr) && hf == f && hc == c &&
                       hr == r;
            };
            const auto before = laid_hands_.size();
            std::erase_if(laid_hands_, same);
            if (laid_hands_.size() == before) laid_hands_.emplace_back(x, y);
            const std::string name = trim(doc_.cell_grid[f][c][r].functional_name);
            statusBar()->showMessage(
                laid_hands_.size() == before
                    ? qs(fill_message(ctx_.messages.message(msg_hand_taken_off), {name}))
                    : qs(fill_message(ctx_.messages.message(msg_hand_laid), {name})),
                10000);
            return;
        }
        // The operator presses the component under the mouse, with the hands laid.
        sim_->set_clock(simulation_clock_.elapsed() / 1000.0);
        pressed_with_hand_.swap(laid_hands_);
        laid_hands_.clear();
        for (const auto& [hx, hy] : pressed_with_hand_) {
            sim_->operator_action(hx, hy, 1, 1);
            record_operation(hx, hy, true, Qt::LeftButton);
        }
        sim_->operator_action(x, y, 1, button == Qt::LeftButton ? 1 : 2);
        record_operation(x, y, true, button);
        after_simulation_step();
        return;
    }
    const int folio = canvas_->picture()->current_cell().folio;
    if (button == Qt::RightButton) {
        if (drawing_.active()) {
            abandon_conductor(doc_, drawing_);
        } else {
            clear_conductor_selection(doc_, csel_);
            csel_ = select_conductor(doc_, x, y);
            // A selected conductor shows its equipotential panel ("Tracé auto", delete).
            if (csel_.present()) {
                equipotentials_->open_for(doc_, csel_.row);
                const QPointF p = canvas_->picture()->world_to_pixel({x, y});
                equipotentials_->move(p.toPoint() + QPoint(16, 16));
                equipotentials_->raise();
            } else {
                equipotentials_->hide();
            }
        }
        after_edit();
        return;
    }
    if (button != Qt::LeftButton) return;
    if (csel_.present()) {
        // The panel of a conductor that is no longer selected would renumber whatever
        // conductor later takes its row.
        clear_conductor_selection(doc_, csel_);
        equipotentials_->hide();
    }
    const auto hit = connection_point_at(doc_, x, y, folio);

    if (drawing_.active()) {
        const conductor_end_result r = end_conductor(doc_, lib_.table, drawing_, hit);
        after_edit();
        // No route went round everything: the pupil is told where the drawing lies.
        if (r.status == conductor_end_status::routed && !route_faults(doc_, r.row).empty())
            statusBar()->showMessage(qs(ctx_.messages.message(msg_no_clean_route)), 10000);
        return;
    }
    if (armed_.armed()) {
        const armed_component before = armed_;
        const place_result r = place_armed(doc_, lib_.table, armed_, x, y, folio, &macros_);
        if (r.status == edit_status::unknown_model) {
            const int model = lib_.table[static_cast<std::size_t>(before.symbol)].macro_index();
            ctx_.prompt.inform(describe({r.message, {std::to_string(model)}}, ctx_.messages),
                               prompt_icon::warning, application_title);
        } else if (r.message) {
            ctx_.prompt.inform(ctx_.messages.message(r.message), prompt_icon::warning,
                               application_title);
        }
        if (r.status == edit_status::done && r.open_naming_dialog) {
            // The component has no name yet: the dialog proposes one and stores the name
            // chosen. Cancelling it takes the component away again, still armed.
            canvas_->picture()->update();
            if (!open_naming_dialog(r.where, r.proposed_name)) {
                clear_component_cell(doc_, r.where);
                armed_ = before;
            }
        }
        after_edit();
        return;
    }
    if (hit) {
        sel_ = component_selection{};
        if (auto d = start_conductor(doc_, *hit)) drawing_ = *d;
        canvas_->picture()->update();
        return;
    }
    const cell_ref here = world_to_cell(x, y, folio);
    if (!sel_.empty() && sel_.contains(here)) {
        drag_from_ = world_to_cell(x, y, folio, true);
        items_follow_components(x, y, folio);
        return;
    }
    if (items_pressed(x, y, folio)) return;
    if (auto g = grab_vertex(doc_, x, y)) {
        grabbed_ = g;
        return;
    }
    if (in_edit_area(here) && doc_.cell_grid[here.folio][here.column][here.row].symbol >= 0) {
        sel_ = component_selection{};
        pick_up(doc_, armed_, x, y, folio, &macros_);
        after_edit();
        return;
    }
    if (auto g = grab_segment(doc_, x, y)) {
        grabbed_segment_ = g;
        return;
    }
    sel_ = component_selection{};
    band_press_ = rubber_band_corner(x, y);
    canvas_->picture()->update();
}

// The status line under the pointer: the cell, and the terminal when there is one.
std::string Commande::hover_line(double x, double y, int folio) const {
    std::string line = trim(hover_status_text(hover_status_at(x, y, folio), ctx_.messages));
    const std::string terminal = terminal_under_pointer(doc_, lib_.table, x, y, folio, ctx_.messages);
    if (!terminal.empty()) line += "   \u2014   " + terminal;
    return line;
}

void Commande::canvas_moved(double x, double y, Qt::MouseButtons buttons) {
    mouse_ = {x, y};
    if (simulating()) {
        status_->setText(qs(hover_line(x, y, canvas_->picture()->current_cell().folio)));
        return;
    }
    const int folio = canvas_->picture()->current_cell().folio;
    if (!(buttons & Qt::LeftButton)) {
        status_->setText(qs(hover_line(x, y, folio)));
        const bool on_point = connection_point_at(doc_, x, y, folio).has_value();
        // A segment that can be moved shows which way it goes.
        std::optional<grabbed_segment> segment;
        const cell_ref here = world_to_cell(x, y, folio);
        const bool on_component =
            in_edit_area(here) && doc_.cell_grid[here.folio][here.column][here.row].symbol >= 0;
        if (!on_point && !on_component && !drawing_.active() && !armed_.armed() &&
            !grab_vertex(doc_, x, y))
            segment = grab_segment(doc_, x, y);
        canvas_->picture()->setCursor(on_point || drawing_.active() ? Qt::CrossCursor
                                      : !segment                    ? Qt::ArrowCursor
                                      : segment->horizontal         ? Qt::SizeVerCursor
                                                                    : Qt::SizeHorCursor);
    }
    items_moved(x, y, buttons, folio);
    if (grabbed_ && (buttons & Qt::LeftButton)) {
        drag_vertex(doc_, *grabbed_, x, y);
    }
    if (grabbed_segment_ && (buttons & Qt::LeftButton)) {
        drag_segment(doc_, *grabbed_segment_, x, y);
    }
    // Dragging past an edge of the view scrolls it one step that way.
    if ((buttons & Qt::LeftButton) &&
        (band_press_ || drag_from_ || grabbed_ || grabbed_segment_ || gesture_.drag)) {
        const canvas_view& v = canvas_->picture()->view();
        const int dx = x > v.left() + v.width() - 1 ? 10 : x < v.left() + 1 ? -10 : 0;
        const int dy = y > v.top() + v.height() - 1 ? 10 : y < v.top() + 1 ? -10 : 0;
        if (dx || dy) canvas_->scroll_by(dx, dy);
    }
    canvas_->picture()->update();
}

void Commande::canvas_released(double x, double y, Qt::MouseButton button) {
    if (simulating()) {
        if (x >= 0.1 && x <= 469 && y >= 0.1 && y <= 99 &&
            (button == Qt::LeftButton || button == Qt::RightButton)) {
            sim_->set_clock(simulation_clock_.elapsed() / 1000.0);
            sim_->operator_action(x, y, 0, button == Qt::LeftButton ? 1 : 2);
            record_operation(x, y, false, button);
            // The hands pressed with this press come off with its release.
            for (const auto& [hx, hy] : pressed_with_hand_) {
                sim_->operator_action(hx, hy, 0, 1);
                record_operation(hx, hy, false, Qt::LeftButton);
            }
            pressed_with_hand_.clear();
            after_simulation_step();
        }
        return;
    }
    if (button != Qt::LeftButton) return;
    const int folio = canvas_->picture()->current_cell().folio;
    if (grabbed_ || grabbed_segment_) {
        grabbed_.reset();
        grabbed_segment_.reset();
        after_edit();
        return;
    }
    if (items_released()) return;
    if (band_press_) {
        const selection_filters filters{action(QStringLiteral("sélec(0)"))->isChecked(),
                                        action(QStringLiteral("sélec(1)"))->isChecked(),
                                        action(QStringLiteral("sélec(2)"))->isChecked()};
        sel_ = select_rectangle(doc_, *band_press_, rubber_band_corner(x, y), folio, filters);
        band_press_.reset();
        action(QStringLiteral("effaselec"))->setEnabled(selection_present());
        update_selection_actions();
        canvas_->picture()->update();
        return;
    }
    if (drag_from_) {
        const drag_offset d = offset_between(*drag_from_, world_to_cell(x, y, folio, true));
        drag_from_.reset();
        if (d.columns == 0 && d.rows == 0 && d.folio == sel_.folio) {
            end_items_with_components(false);
            canvas_->picture()->update();
            return;
        }
        const bool duplicate = action(QStringLiteral("copier"))->isChecked();
        const move_result r =
            move_selection(doc_, lib_.table, sel_, d.columns, d.rows, d.folio, duplicate);
        end_items_with_components(r.status == move_status::done);
        if (r.message)
            ctx_.prompt.inform(ctx_.messages.message(r.message), prompt_icon::warning,
                               application_title);
        after_edit();
    }
}

void Commande::delete_selected() {
    equipotentials_->hide();
    if (selection_present())
        delete_selection(doc_, lib_.table, sel_);
    else if (armed_.carried())
        delete_carried(doc_, lib_.table, armed_);
    else if (csel_.present())
        delete_conductor(doc_, lib_.table, csel_);
    else
        armed_ = armed_component{};
    after_edit();
}

void Commande::erase_all() {
    if (erase_whole_schematic(doc_, ctx_.prompt, ctx_.messages, true)) {
        armed_ = armed_component{};
        sel_ = component_selection{};
        drawing_ = conductor_drawing{};
        csel_ = conductor_selection{};
        after_edit();
    }
}

void Commande::set_orientation(int orientation) {
    palette_->picture()->set_orientation(orientation);
    if (armed_.armed()) set_armed_orientation(armed_, orientation);
    // A single selected component turns with the menu.
    if (sel_.cells.size() == 1 && rotate_component(doc_, sel_.cells.front(), orientation))
        after_edit();
    canvas_->picture()->update();
}

void Commande::paint_overlay(QPainter& p) {
    QtSurface surface(p);
    symbole_view view =
        symbole_view::canvas(canvas_->zoom(), action(QStringLiteral("visu_numé"))->isChecked());
    view.visible_left = canvas_->picture()->view().left();
    view.visible_width = canvas_->picture()->view().width();
    // The selected conductor, in green: what Suppr would remove.
    if (csel_.present() && csel_.row >= 1 && csel_.row <= max_conductor) {
        const conductor& w = doc_.conductor_table[csel_.row];
        if (w.start_instance != 0) {
            double xy[12];
            for (int k = 0; k < 6; ++k) {
                xy[2 * k] = std::abs(w.vertices[2 * k]);
                xy[2 * k + 1] = w.vertices[2 * k + 1];
            }
            surface.polyline(xy, 6, colour_green);
        }
    }
    paint_items_overlay(surface);
    // The selection, in green.
    for (const cell_ref& c : sel_.cells) {
        const cell& x = doc_.cell_grid[c.folio][c.column][c.row];
        symbole(surface, view, lib_.table, x.symbol, 10.0 * c.column + 5, 10.0 * c.row + 5,
                colour_green, x.orientation, x.functional_name, 0, x.rank, c.folio);
    }
    // A carried black box: green where it was, a red box where it would land.
    if (armed_.block || (armed_.armed() && !armed_.carried() &&
                         lib_.table[static_cast<std::size_t>(armed_.symbol)].macro_index() > 0)) {
        paint_black_box_outline(surface, view);
    } else if (armed_.armed() && !band_press_) {
        // The armed or carried symbol at the cell under the mouse, in red.
        const cell_ref c = canvas_->picture()->current_cell();
        if (in_edit_area(c))
            symbole(surface, view, lib_.table, armed_.symbol, 10.0 * c.column + 5, 10.0 * c.row + 5,
                    colour_red, armed_.orientation,
                    armed_.functional_name.empty() ? "-" : armed_.functional_name, 0, armed_.rank,
                    c.folio);
    }
    // The conductor being drawn follows the mouse.
    if (drawing_.active()) {
        surface.set_line_style(line_style::dash);
        surface.line(drawing_.start.x, drawing_.start.y, mouse_.x, mouse_.y, colour_red);
        surface.set_line_style(line_style::solid);
    }
    // The rubber band.
    if (band_press_) {
        const world_point b = rubber_band_corner(mouse_.x, mouse_.y);
        surface.set_line_style(line_style::dot);
        surface.rectangle(band_press_->x, band_press_->y, b.x, b.y, rgb(0, 0, 160));
        surface.set_line_style(line_style::solid);
    }
    // A dragged selection shows where it would land.
    if (drag_from_) {
        const int folio = canvas_->picture()->current_cell().folio;
        const drag_offset d =
            offset_between(*drag_from_, world_to_cell(mouse_.x, mouse_.y, folio, true));
        const bool fits = block_fits(sel_, d);
        for (const cell_ref& c : sel_.cells) {
            const double x0 = 160.0 * d.folio + 10.0 * (c.column + d.columns);
            const double y0 = 10.0 * (c.row + d.rows);
            surface.rectangle(x0 + 0.5, y0 + 0.5, x0 + 9.5, y0 + 9.5,
                              fits ? colour_green : colour_red);
        }
    }
}

} // namespace pelor

namespace pelor {

bool Commande::open_naming_dialog(const cell_ref& where, const std::string& starting_name) {
    const cell& c = doc_.cell_grid[where.folio][where.column][where.row];
    nomfonc dialog(ctx_.messages, doc_, lib_.table, where,
                   starting_name.empty() ? c.functional_name : starting_name, this);
    connect(&dialog, &nomfonc::cable_properties_requested, this,
            [this](const QString& name) { open_cable_dialog(ss(name)); });
    ctx_.state.busy = true;
    const bool accepted = dialog.run();
    ctx_.state.busy = false;
    return accepted;
}

void Commande::canvas_double_clicked(double x, double y) {
    if (simulating() || drawing_.active()) return;
    // The first click of a double click lifted the component: it goes back first.
    if (armed_.carried()) put_back(doc_, armed_);
    if (armed_.armed()) return;
    const int folio = canvas_->picture()->current_cell().folio;
    if (items_double_clicked(x, y, folio)) return;
    if (connection_point_at(doc_, x, y, folio)) return;
    const cell_ref where = world_to_cell(x, y, folio);
    if (!in_edit_area(where)) return;
    const rename_action action = double_click_action(doc_, lib_.table, where);
    if (action == rename_action::black_box_dialog)
        open_black_box_dialog(where);
    else if (action == rename_action::open_dialog)
        open_naming_dialog(where);
    after_edit();
}

void Commande::open_black_box_dialog(const cell_ref& where) {
    const auto block = find_block(doc_, where, &macros_);
    if (!block) return;
    Bornenoire dialog(ctx_.messages, doc_, lib_.table, *block, this);
    ctx_.state.busy = true;
    dialog.run();
    ctx_.state.busy = false;
}

void Commande::open_cable_dialog(const std::string& cable_name) {
    propcable dialog(ctx_.messages, doc_, lib_.table, cable_name, this);
    dialog.run();
}

void Commande::paint_black_box_outline(Surface& surface, const symbole_view& view) {
    // Where a carried block came from, in green.
    if (armed_.block)
        for (std::size_t i = 0; i < armed_.block->cells.size(); ++i) {
            const cell& x = armed_.block->cells[i];
            const cell_ref& c = armed_.block->block.cells[i];
            symbole(surface, view, lib_.table, x.symbol, 10.0 * c.column + 5, 10.0 * c.row + 5,
                    colour_green, x.orientation, x.functional_name, 0, x.rank, c.folio);
        }
    if (band_press_) return;
    // The block's outline where a click would put it.
    block_size size;
    if (armed_.block) {
        size = {armed_.block->block.columns, armed_.block->block.rows};
    } else {
        const int model = lib_.table[static_cast<std::size_t>(armed_.symbol)].macro_index();
        if (const macro_model* m = usable_model(macros_, model, lib_.table))
            size = footprint(*m, armed_.orientation);
    }
    const cell_ref c = canvas_->picture()->current_cell();
    if (size.columns < 1 || size.rows < 1 || !in_edit_area(c)) return;
    const cell_ref a{c.folio, std::min(c.column, edit_columns - size.columns),
                     std::min(c.row, edit_rows - size.rows)};
    const double x0 = folio_pitch * a.folio + cell_size * a.column;
    const double y0 = cell_size * a.row;
    surface.rectangle(x0 + 0.5, y0 + 0.5, x0 + cell_size * size.columns - 0.5,
                      y0 + cell_size * size.rows - 0.5, colour_red);
}

} // namespace pelor
