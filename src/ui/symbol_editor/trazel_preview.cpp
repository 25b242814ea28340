#include "ui/symbol_editor/trazel_preview.h"

#include "common/codepage.h"
#include "common/message_table.h"
#include "symbol_editor/glyphor_messages.h"
#include "symbol_editor/primitives.h"
#include "symbol_editor/symbol_editor.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QPainter>
#include <span>

namespace pelor {

namespace {

// trazel's usual zoom (its preferences start at 150 %).
constexpr int preview_zoom = 150;
// World units shown around the cell centre, and the size of one view in pixels.
constexpr double half_view = 7.5;
constexpr int view_pixels = 120;
constexpr int margin = 8;
constexpr int caption_height = 22;
constexpr int row_label_width = 70;

// One view: the dotted cell grid of the canvas and the symbol at the cell centre.
void paint_view(QPainter& p, const QRect& box, const symbol_definition& def, int orientation,
                int state) {
    p.save();
    p.fillRect(box, Qt::white);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setClipRect(box);
    const double scale = box.width() / (2 * half_view);
    QTransform t;
    t.translate(box.left() + box.width() / 2.0, box.top() + box.height() / 2.0);
    t.scale(scale, scale);
    p.setWorldTransform(t);
    p.setRenderHint(QPainter::Antialiasing);
    QtSurface s(p);
    s.set_line_style(line_style::dot);
    for (double g = -5; g <= 5; g += 10) {
        s.line(g, -half_view, g, half_view, rgb(100, 100, 100));
        s.line(-half_view, g, half_view, g, rgb(100, 100, 100));
    }
    s.set_line_style(line_style::solid);
    // A sample name: the prefix and rank 1, as a first placed component shows it.
    const std::string name = fit_fixed(def.name_prefixes[0], 2) + "1";
    symbole(s, symbole_view::canvas(preview_zoom), std::span<const symbol_definition>(&def, 1), 0,
            0, 0, colour_black, orientation, name, state, 1, 0);
    p.restore();
}

} // namespace

trazel_preview::trazel_preview(const symbol_editor& editor, const message_table& messages,
                               QWidget* parent)
    : QWidget(parent), editor_(editor), messages_(messages) {
    setObjectName(QStringLiteral("apercu_trazel"));
}

QSize trazel_preview::sizeHint() const {
    return {row_label_width + 2 * (view_pixels + margin) + margin,
            caption_height * 2 + 2 * (view_pixels + margin) + 3 * caption_height};
}

void trazel_preview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const symbol_definition& def = editor_.record();
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, 0, width(), caption_height), Qt::AlignLeft | Qt::AlignVCenter,
               qs(messages_.message(glyphor_msg::preview_title)));
    p.setFont(font());
    const int top = caption_height * 2;
    const int x0 = row_label_width;
    const int states[2] = {0, 1};
    const int headers[2] = {glyphor_msg::preview_rest, glyphor_msg::preview_active};
    for (int c = 0; c < 2; ++c)
        p.drawText(
            QRect(x0 + c * (view_pixels + margin), caption_height, view_pixels, caption_height),
            Qt::AlignCenter, qs(messages_.message(headers[c])));
    const int rows[2] = {glyphor_msg::preview_horizontal, glyphor_msg::preview_vertical};
    for (int r = 0; r < 2; ++r) {
        const int y = top + r * (view_pixels + margin);
        p.drawText(QRect(0, y, row_label_width - margin, view_pixels),
                   Qt::AlignRight | Qt::AlignVCenter, qs(messages_.message(rows[r])));
        for (int c = 0; c < 2; ++c)
            paint_view(p, QRect(x0 + c * (view_pixels + margin), y, view_pixels, view_pixels), def,
                       r, states[c]);
    }
    // trazel draws the first active state from the second drawing set, which glyphor does
    // not draw: say so when it is empty.
    const element_counts active = count_elements(def.sets[1]);
    if (active.lines + active.rectangles + active.arcs == 0) {
        p.setPen(QColor(150, 60, 0));
        p.drawText(QRect(0, top + 2 * (view_pixels + margin), width(), 3 * caption_height),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   qs(messages_.message(glyphor_msg::preview_active_empty)));
    }
}

} // namespace pelor
