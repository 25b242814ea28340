// Free texts and frames on the canvas, the clipboard between open schematics ("Copi",
// "Coll") and "Renuméroter les conducteurs". The rules are the editor's; this file turns the
// commands and the mouse into calls and paints the selected texts and frames.

#include "ui/frame/commande.h"

#include "common/codepage.h"
#include "editor/renumbering.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"
#include "ui/editor/canvas.h"
#include "ui/editor/editext.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace pelor {

namespace {

constexpr int message_texts_full = 635;
constexpr int message_frames_full = 636;
constexpr int message_renumbered = 641;
constexpr int message_out_of_order = 642;
constexpr int message_items_left_out = 643;

// How near a frame's edge the pointer takes it: the edge's own reach, or a few pixels when
// that is less on the screen.
constexpr double edge_pixels = 3;

} // namespace

void Commande::connect_item_commands() {
    connect(tool_[16], &QAction::triggered, this, [this] { new_text(); });
    connect(tool_[17], &QAction::triggered, this, [this] { new_frame(); });
    connect(action(QStringLiteral("copschema")), &QAction::triggered, this,
            [this] { copy_to_clipboard(); });
    connect(action(QStringLiteral("collschéma")), &QAction::triggered, this,
            [this] { paste_from_clipboard(); });
    connect(action(QStringLiteral("renumeroter")), &QAction::triggered, this,
            [this] { renumber_conductors(); });
    // The text and frame buttons follow "Effacer la sélection".
    connect(action(QStringLiteral("effaselec")), &QAction::changed, this,
            [this] { apply_toolbar_rules(); });
    update_selection_actions();
}

bool Commande::selection_present() const {
    return !sel_.empty() || !sel_.items.empty();
}

void Commande::update_selection_actions() {
    action(QStringLiteral("copschema"))->setEnabled(!simulating() && selection_present());
    action(QStringLiteral("collschéma"))->setEnabled(!simulating() && !clipboard_.empty());
}

text_drawing Commande::canvas_text_drawing() const {
    const canvas_view& v = canvas_->picture()->view();
    return text_drawing::on_canvas(canvas_->zoom(), v.left(), v.width());
}

// --- texts and frames ------------------------------------------------------------------------

void Commande::new_text() {
    if (simulating() || ctx_.state.document_mode == mode_exercise_by_number) return;
    const std::size_t index = new_text_entry(doc_);
    if (index == 0) {
        ctx_.prompt.inform(fill_message(ctx_.messages.message(message_texts_full),
                                        {std::to_string(max_text_entries - 1)}),
                           prompt_icon::warning, application_title);
        return;
    }
    edit_text(index);
}

void Commande::edit_text(std::size_t index) {
    const text_place place = new_text_place(canvas_->picture()->current_cell());
    Editext editor(ctx_.messages, text_to_edit(doc_, index), canvas_->zoom(), this);
    ctx_.state.busy = true;
    const bool accepted = editor.run();
    ctx_.state.busy = false;
    if (!accepted) return;
    const text_extent e = editor.extent();
    store_text(doc_, index, editor.edited(), e.width, e.height, place);
    refresh_item_backups(doc_);
    sel_ = component_selection{};
    after_edit();
}

void Commande::new_frame() {
    if (simulating() || ctx_.state.document_mode == mode_exercise_by_number) return;
    const std::size_t index = add_frame(doc_, canvas_->picture()->current_cell());
    if (index == 0) {
        ctx_.prompt.inform(fill_message(ctx_.messages.message(message_frames_full),
                                        {std::to_string(max_frame_entries - first_frame)}),
                           prompt_icon::warning, application_title);
        return;
    }
    refresh_item_backups(doc_);
    // The new frame is the only thing selected, so that an edge can be dragged at once.
    sel_ = component_selection{};
    sel_.items.frames = only_frame(doc_, index);
    after_edit();
}

bool Commande::items_pressed(double x, double y, int folio) {
    item_selection& items = sel_.items;
    if (items.empty()) return false;
    if (gesture_.edge != frame_edge::none && items.frames.frames.size() == 1 &&
        items.texts.empty()) {
        gesture_.resizing = true;
        gesture_.last = {x, y};
        return true;
    }
    const world_point at =
        world_in_cells({x, y}, items.texts.empty() ? items.frames.folio : items.texts.folio);
    if (!items.grabs(at.x, at.y)) return false;
    begin_item_drag(doc_, items, gesture_, {x, y}, folio,
                    action(QStringLiteral("copier"))->isChecked());
    // Selected components come along, by whole cells.
    if (!sel_.empty()) drag_from_ = world_to_cell(x, y, folio, true);
    canvas_->picture()->update();
    return true;
}

void Commande::items_follow_components(double x, double y, int folio) {
    if (sel_.items.empty()) return;
    begin_item_drag(doc_, sel_.items, gesture_, {x, y}, folio,
                    action(QStringLiteral("copier"))->isChecked());
}

bool Commande::items_moved(double x, double y, Qt::MouseButtons buttons, int folio) {
    item_selection& items = sel_.items;
    if (!(buttons & Qt::LeftButton)) {
        // With one frame selected and nothing else, the edge under the pointer is named.
        const frame_edge before = gesture_.edge;
        gesture_.edge = frame_edge::none;
        if (items.frames.frames.size() == 1 && items.texts.empty() && !band_press_ && !drag_from_ &&
            !armed_.armed()) {
            const double pixel =
                1.0 / (canvas_->picture()->pixels_per_mm() * canvas_->picture()->view().scale());
            gesture_.edge = frame_edge_at(doc_.rectangle_table[items.frames.frames.front()], x, y,
                                          std::max(edge_reach, edge_pixels * pixel));
        }
        if (gesture_.edge == frame_edge::left || gesture_.edge == frame_edge::right)
            canvas_->picture()->setCursor(Qt::SizeHorCursor);
        else if (gesture_.edge != frame_edge::none)
            canvas_->picture()->setCursor(Qt::SizeVerCursor);
        return gesture_.edge != frame_edge::none || before != frame_edge::none;
    }
    if (gesture_.resizing && items.frames.frames.size() == 1) {
        rectangle_item& r = doc_.rectangle_table[items.frames.frames.front()];
        resize_frame(r, gesture_.edge, (x - gesture_.last.x) / cell_size,
                     (y - gesture_.last.y) / cell_size);
        gesture_.last = {x, y};
        gesture_.moved = true;
        update_box(doc_, items.frames);
        return true;
    }
    if (!gesture_.drag) return false;
    if (drag_from_) {
        // With components: by whole cells, as they go.
        const drag_offset d = offset_between(*drag_from_, world_to_cell(x, y, folio, true));
        drag_items(doc_, items, *gesture_.drag, d.columns, d.rows, d.folio);
    } else {
        const world_point d = item_offset(gesture_.press, {x, y}, gesture_.press_folio, folio);
        drag_items(doc_, items, *gesture_.drag, d.x, d.y, folio);
    }
    gesture_.moved = true;
    return true;
}

bool Commande::items_released() {
    if (gesture_.resizing) {
        const bool moved = gesture_.moved;
        gesture_.resizing = false;
        gesture_.moved = false;
        if (!moved) return true;
        for (std::size_t i : sel_.items.frames.frames)
            normalise_frame(doc_.rectangle_table[i]);
        refresh_item_backups(doc_);
        update_box(doc_, sel_.items.frames);
        after_edit();
        return true;
    }
    if (!gesture_.drag || drag_from_) return false;
    if (!gesture_.moved) {
        // A click on the selection keeps it (and drops copies made for nothing).
        cancel_item_drag(doc_, gesture_);
        canvas_->picture()->update();
        return true;
    }
    gesture_ = item_gesture{};
    finish_item_move(doc_);
    sel_ = component_selection{};
    after_edit();
    return true;
}

void Commande::end_items_with_components(bool moved) {
    if (!gesture_.drag) return;
    if (moved) {
        gesture_ = item_gesture{};
        finish_item_move(doc_);
        sel_.items = item_selection{};
    } else {
        cancel_item_drag(doc_, gesture_);
        update_box(doc_, sel_.items.texts);
        update_box(doc_, sel_.items.frames);
    }
}

bool Commande::items_double_clicked(double x, double y, int folio) {
    if (!action(QStringLiteral("sélec(0)"))->isChecked()) return false;
    const auto& texts = sel_.items.texts.texts;
    if (texts.size() == 1) {
        edit_text(texts.front());
        return true;
    }
    // A text under the pointer, selected or not, outside any component.
    const cell_ref here = world_to_cell(x, y, folio);
    if (in_edit_area(here) && doc_.at(here.folio, here.column, here.row).symbol >= 0) return false;
    const world_point at = world_in_cells({x, y}, folio);
    for (std::size_t i = 1; i < doc_.text_table.size(); ++i) {
        const text_item& t = doc_.text_table[i];
        if (t.folio == folio && !text_unused(t) && box_of(t).contains(at.x, at.y)) {
            edit_text(i);
            return true;
        }
    }
    return false;
}

void Commande::paint_items_overlay(QtSurface& surface) {
    const item_selection& items = sel_.items;
    const rgb_colour colour = gesture_.drag ? colour_red : colour_green;
    const text_drawing td = canvas_text_drawing();
    for (std::size_t i : items.texts.texts)
        if (i < doc_.text_table.size()) draw_text(surface, doc_.text_table[i], colour, td);
    const canvas_view& v = canvas_->picture()->view();
    const frame_drawing fd = frame_drawing::on_canvas(v.left(), v.width());
    const bool one_frame = items.frames.frames.size() == 1 && items.texts.empty();
    for (std::size_t i : items.frames.frames) {
        if (i >= doc_.rectangle_table.size()) continue;
        const rectangle_item& r = doc_.rectangle_table[i];
        const bool with_edge = one_frame && gesture_.edge != frame_edge::none;
        draw_frame(surface, r, colour, fd, with_edge);
        if (with_edge) draw_frame_edge(surface, r, gesture_.edge, colour_red);
    }
}

// --- copy, paste, renumbering ----------------------------------------------------------------

void Commande::copy_to_clipboard() {
    // Nothing selected: the clipboard keeps what it holds.
    if (simulating() || !selection_present()) return;
    clipboard_ = copy_selection(doc_, sel_, sel_.items);
    update_selection_actions();
}

void Commande::paste_from_clipboard() {
    if (simulating() || clipboard_.empty()) return;
    end_pending_edits();
    armed_ = armed_component{};
    ctx_.state.busy = true;
    const paste_result r = paste_clipboard(doc_, lib_.table, clipboard_);
    ctx_.state.busy = false;
    const auto tell = [this](const std::string& text) {
        ctx_.prompt.inform(text, prompt_icon::warning, application_title);
    };
    if (!r.pasted) {
        tell(ctx_.messages.message(message_no_room_to_paste));
        return;
    }
    if (r.message) tell(ctx_.messages.message(r.message));
    if (r.conductors_left_out)
        tell(fill_message(ctx_.messages.message(message_paste_conductors_left_out),
                          {std::to_string(r.conductors_left_out)}));
    if (r.items_left_out)
        tell(fill_message(ctx_.messages.message(message_items_left_out),
                          {std::to_string(r.items_left_out)}));
    // The pasted block is brought into view when it went to a folio out of sight.
    const canvas_view& v = canvas_->picture()->view();
    const double left = folio_pitch * r.place.folio + cell_size * r.place.column;
    if (left < v.left() || left > v.left() + v.width()) canvas_->go_to_folio(r.place.folio);
    after_edit();
}

void Commande::renumber_conductors() {
    if (simulating()) return;
    end_pending_edits();
    ctx_.state.busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status_->setText(qs(ctx_.messages.message(message_renumbering)));
    const std::string working = ctx_.messages.message(message_conductors_done);
    const renumber_result r = renumeroter(doc_, lib_.table, [&](int done, int count) {
        if (done % 50 != 0 && done != count) return;
        status_->setText(qs(working + std::to_string(done) + "/" + std::to_string(count)));
        status_->repaint();
    });
    QApplication::restoreOverrideCursor();
    ctx_.state.busy = false;
    status_->setText(
        qs(fill_message(ctx_.messages.message(message_renumbered),
                        {std::to_string(r.conductors), std::to_string(r.equipotentials)})));
    if (r.out_of_order)
        ctx_.prompt.inform(fill_message(ctx_.messages.message(message_out_of_order),
                                        {std::to_string(r.out_of_order)}),
                           prompt_icon::information, application_title);
    after_edit();
}

} // namespace pelor
