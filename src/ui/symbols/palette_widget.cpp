/*
 * Draws the symbols of one library page into a column of 10 x 10 unit slots, reports the symbol
 * under the mouse or under a press, and scrolls the page with a vertical bar. palette_widget owns
 * the picture and the bar: each bar value goes through accept_palette_scroll before the picture
 * gets the page and its first element through set_page. The picture rebuilds slots_ on every
 * paint, so slot_symbol, hover and press all answer from the frame drawn last. The symbol table
 * reaches the picture only through its own set_table.
 */
#include "ui/symbols/palette_widget.h"

#include "common/codepage.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace pelor {

namespace {
// A 10-unit slot is 20 mm wide, the same width the constructor fixes in pixels.
constexpr double palette_mm_per_unit = 2.0; // 10 units across 20 mm
constexpr rgb_colour orange = rgb(255, 100, 0);
} // namespace

palette_picture::palette_picture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image1"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    // Until the first paint every slot reads -1, so hover and press report no symbol.
    slots_.fill(-1);
    // 20 mm in pixels; at 96 dpi, 20 * 96 / 25.4 = 75.6, rounded to 76.
    setFixedWidth(static_cast<int>(std::lround(20 * logicalDpiX() / 25.4)));
}

double palette_picture::pixels_per_unit() const {
    // At 96 dpi, 2 * 96 / 25.4 is about 7.56 pixels per unit.
    return palette_mm_per_unit * logicalDpiX() / 25.4;
}

int palette_picture::visible_slots() const {
    // Only whole slots count: at 7.56 px per unit a 300 px palette holds 300 / 75.6 = 3.97, so 3.
    return std::max(0, static_cast<int>(height() / (10 * pixels_per_unit())));
}

void palette_picture::set_page(const library_page* page, int scroll) {
    page_ = page;
    scroll_ = scroll;
    update();
}

void palette_picture::set_orientation(int orientation) {
    orientation_ = orientation;
    update();
}

void palette_picture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // From here on, coordinates are in palette units and are scaled to pixels by pixels_per_unit.
    p.setTransform(QtSurface::world_transform(0, 0, pixels_per_unit()));
    QtSurface surface(p);
    const symbole_view view = symbole_view::palette(palette_mm_per_unit);
    const double height_units = height() / pixels_per_unit();
    // Refilled from scratch so that slots past the page's end or holding a bad symbol number read
    // -1.
    slots_.fill(-1);
    const int count = page_ ? static_cast<int>(page_->symbols.size()) : 0;
    for (int k = 0; k < palette_slot_count; ++k) {
        const double y = 10.0 * k;
        // Drawing stops at the first slot that starts below the visible height; a slot that is
        // only partly visible is still drawn.
        if (y >= height_units) break;
        surface.line(0, y, 20, y, colour_black);
        // With scroll 3, element 3 of the page goes into the top slot, k = 0.
        const int e = k + scroll_; // 0-based element
        if (e >= count) continue;
        const int symbol = page_->symbols[e];
        // A symbol number outside the table is not drawn, and its slot stays -1, so it cannot be
        // hovered or pressed.
        if (symbol < 0 || symbol >= static_cast<int>(table_.size())) continue;
        slots_[k] = symbol;
        const rgb_colour colour = palette_orange(table_[symbol]) ? orange : colour_black;
        // The symbol is centred in its slot, 5 units in from the slot's left and top edges.
        symbole(surface, view, table_, symbol, 5, y + 5, colour, orientation_, "", 0, 0, 0);
    }
    // The armed symbol follows the mouse in red; it vanishes with the next refresh.
    if (armed_ >= 0 && mouse_)
        symbole(surface, view, table_, armed_, mouse_->x(), mouse_->y(), colour_red, orientation_,
                "-", 0, 0, 0);
}

void palette_picture::mouseMoveEvent(QMouseEvent* event) {
    // Truncated to whole units, so movement inside one unit neither repaints nor emits again.
    const QPointF u(std::trunc(event->position().x() / pixels_per_unit()),
                    std::trunc(event->position().y() / pixels_per_unit()));
    if (mouse_ && *mouse_ == u) return;
    mouse_ = u;
    // Slot = y / 10; for example, y = 23 units gives slot 2. An empty slot emits nothing.
    const int symbol = slot_symbol(static_cast<int>(u.y() / 10));
    if (symbol >= 0) emit hovered(symbol);
    // A repaint is needed only when an armed symbol is following the mouse.
    if (armed_ >= 0) update();
}

void palette_picture::leaveEvent(QEvent*) {
    // With no mouse position, the next paint leaves out the armed symbol.
    mouse_.reset();
    update();
}

void palette_picture::mousePressEvent(QMouseEvent* event) {
    // The cast truncates to a slot index; a press on an empty slot still emits -1 together with
    // its button.
    const int k = static_cast<int>(event->position().y() / pixels_per_unit() / 10);
    emit pressed(slot_symbol(k), event->button());
}

palette_widget::palette_widget(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    picture_ = new palette_picture(this);
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setObjectName(QStringLiteral("DéfilementV2"));
    // One step of the bar moves the page by one element.
    bar_->setSingleStep(1);
    bar_->setPageStep(1);
    row->addWidget(picture_);
    row->addWidget(bar_);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        const int count = page_ ? static_cast<int>(page_->symbols.size()) : 0;
        // If accept_palette_scroll returns another value, the bar is moved to it with signals
        // blocked, so this handler does not run again.
        const int accepted =
            accept_palette_scroll(value, count, picture_->visible_slots(), last_accepted_);
        if (accepted != value) {
            const QSignalBlocker block(bar_);
            bar_->setValue(accepted);
        }
        last_accepted_ = accepted;
        picture_->set_page(page_, accepted);
    });
}

void palette_widget::show_page(const library_page* page) {
    page_ = page;
    // Signals are blocked while the range and value are reset; the picture is told directly below
    // instead.
    const QSignalBlocker block(bar_);
    // The range runs from 0 to the symbol count itself, so the maximum is count, not count - 1.
    bar_->setRange(0, page ? static_cast<int>(page->symbols.size()) : 0);
    bar_->setValue(0);
    last_accepted_ = 0;
    picture_->set_page(page, 0);
}

void palette_widget::set_background(const QColor& c) {
    QPalette pal = picture_->palette();
    pal.setColor(QPalette::Window, c);
    picture_->setPalette(pal);
}

void palette_widget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int count = page_ ? static_cast<int>(page_->symbols.size()) : 0;
    // With 12 symbols and 5 visible slots, limit = 7, and a value of 9 is pulled back to 7; that
    // setValue reaches the picture through valueChanged. When every symbol fits (limit <= 0), the
    // bar is left as it is.
    const int limit = count - picture_->visible_slots();
    if (bar_->value() > limit && limit > 0)
        bar_->setValue(limit);
    else
        picture_->set_page(page_, last_accepted_);
}

} // namespace pelor
