#pragma once
// What the widget tests of the main window share: a program home with the shipped files,
// and the pupil's gestures (a palette click, a click on the canvas, a toolbar button, an
// answer to a dialog as soon as it shows).

#include "common/codepage.h"
#include "common/user_prompt.h"
#include "editor/placing.h"
#include "test_support.h"
#include "ui/document/ouvrirfichier.h"
#include "ui/editor/canvas.h"
#include "ui/editor/nomfonc_dialog.h"
#include "ui/frame/commande.h"
#include "ui/shipped_home.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

namespace pelor::test {

inline constexpr int supply_symbol = 0, push_button_symbol = 25, lamp_symbol = 63;

// The shipped home, and what the window tests ask of it.
struct window_home : shipped_home {
    // Without its Temp folder (where working copies cannot be written).
    explicit window_home(bool with_temp = true) {
        if (!with_temp) std::filesystem::remove(dir / "Temp");
    }
    std::string message(int n) const { return messages.message(n); }
    // True when a box with this text was shown.
    bool shown(const std::string& text) const {
        for (const auto& s : prompt.log)
            if (s.text == text) return true;
        return false;
    }
};

// The main window of a home, shown at a size where the canvas and palette work.
inline void show_window(Commande& w) {
    w.resize(1400, 900);
    w.show();
    QApplication::processEvents();
}

// Clicks the palette slot that shows `symbol`, choosing its page first.
inline bool click_palette(Commande& w, int symbol, Qt::MouseButton button = Qt::LeftButton) {
    for (int n = 0; n < static_cast<int>(w.pages().size()); ++n) {
        const auto& syms = w.pages()[n].symbols;
        const auto it = std::find(syms.begin(), syms.end(), symbol);
        if (it == syms.end()) continue;
        w.action(QStringLiteral("biblio2(%1)").arg(n))->trigger();
        palette_picture* p = w.palette_panel().picture();
        w.palette_panel().scroll_bar()->setValue(static_cast<int>(it - syms.begin()));
        p->repaint();
        for (int k = 0; k < palette_slot_count; ++k)
            if (p->slot_symbol(k) == symbol) {
                const double y = (10.0 * k + 5) * p->pixels_per_unit();
                QTest::mouseClick(p, button, {}, QPoint(p->width() / 2, static_cast<int>(y)));
                return true;
            }
    }
    return false;
}

inline QPoint pixel_of(Commande& w, world_point at) {
    return w.canvas().picture()->world_to_pixel(at).toPoint();
}

inline void click_world(Commande& w, world_point at, Qt::MouseButton button = Qt::LeftButton) {
    canvas_picture* pic = w.canvas().picture();
    QTest::mouseMove(pic, pixel_of(w, at));
    QTest::mouseClick(pic, button, {}, pixel_of(w, at));
}

inline void click_cell(Commande& w, cell_ref c) {
    click_world(w, cell_to_world(c));
}

// A connection point of a placed component, by its index in the connection list.
inline world_point point_of(Commande& w, cell_ref c, int k) {
    const cell& x = w.document().cell_grid[c.folio][c.column][c.row];
    return connection_world_point(c, x.cell_values[k]);
}

// Draws a conductor between two connection points with two clicks.
inline void wire(Commande& w, cell_ref a, int ka, cell_ref b, int kb) {
    click_world(w, point_of(w, a, ka));
    click_world(w, point_of(w, b, kb));
}

// Runs `answer` on the next modal window of type T as soon as it shows; `seen` tells
// whether it showed.
template <class T> void when_shown(std::function<void(T&)> answer, bool* seen = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, seen] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            if (seen) *seen = true;
            answer(*d);
        }
    });
    poll->start(5);
}

// The functional-name dialog answered with OK (or Retour) as it shows.
inline void answer_naming_dialog(bool accept, bool* seen = nullptr,
                                 std::function<void(nomfonc&)> before = {}) {
    when_shown<nomfonc>(
        [accept, before](nomfonc& d) {
            if (before) before(d);
            if (accept)
                d.accept();
            else
                d.reject();
        },
        seen);
}

// The file dialog answered by typing `typed` in its name box and pressing OK; when OK
// does not close it (a refusal, a "No"), it is cancelled. `seen_name` receives what the
// name box held when it showed.
// `then` runs once it is answered (to answer the dialog when it comes back, say).
inline void answer_file_dialog(const std::string& typed, std::string* seen_name = nullptr,
                               bool* seen = nullptr, std::function<void()> then = {}) {
    when_shown<ouvrirfichier>(
        [typed, seen_name, then](ouvrirfichier& d) {
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("Texte1"));
            if (seen_name) *seen_name = box->text().toStdString();
            box->setText(QString::fromStdString(typed));
            d.accept_clicked();
            if (d.isVisible()) d.reject();
            if (then) then();
        },
        seen);
}

inline void cancel_file_dialog(bool* seen) {
    when_shown<ouvrirfichier>([](ouvrirfichier& d) { d.reject(); }, seen);
}

// A key typed in the canvas of the window the pupil works in (made the active window
// again: a dialog that just closed may have left none).
inline void type_key(Commande& w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QApplication::setActiveWindow(&w);
    QTest::keyClick(w.canvas().picture(), key, mods);
}

// The toolbar button at a position, as the pupil sees it.
inline QWidget* tool_button(Commande& w, int position) {
    auto* bar = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    return bar ? bar->widgetForAction(w.tool(position)) : nullptr;
}

inline void click_tool(Commande& w, int position) {
    QTest::mouseClick(tool_button(w, position), Qt::LeftButton);
}

} // namespace pelor::test
