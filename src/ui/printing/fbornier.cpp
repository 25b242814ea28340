#include "ui/printing/fbornier.h"

#include "common/codepage.h"
#include "printing/dossier.h"
#include "printing/terminal_block_sheet.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QAction>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pelor {

namespace {
constexpr double shown_units = 300; // the sheet's height in the window
constexpr double sheet_rows_top = 10, sheet_row_height = 4;
} // namespace

fbornier_picture::fbornier_picture(const schematic& doc, const message_table& messages,
                                   const terminal_blocks& blocks, QWidget* parent)
    : QWidget(parent), doc_(doc), messages_(messages), blocks_(blocks) {
    setObjectName(QStringLiteral("Image1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void fbornier_picture::show_strip(int index, const QString& caption, int visible_height) {
    strip_ = index;
    caption_ = caption;
    // 300 units down the window, and never so small that a row is lower than its text.
    const double row_text_px = QFontMetricsF(QFont(QStringLiteral("Liberation Sans"), 8)).height();
    ppu_ = std::max({1.0, visible_height / shown_units, row_text_px * 1.15 / sheet_row_height});
    // Every row of the strip fits below its headers.
    int rows = 0;
    if (index >= 0 && index < static_cast<int>(blocks_.strips.size()))
        rows = static_cast<int>(terminal_rows(doc_, blocks_.strips[index]).size());
    const double units = std::max(shown_units, sheet_rows_top + sheet_row_height * (rows + 2));
    setMinimumHeight(static_cast<int>(units * ppu_));
    update();
}

void fbornier_picture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (strip_ < 0 || strip_ >= static_cast<int>(blocks_.strips.size())) return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(QtSurface::world_transform(0, 0, ppu_));
    QtSurface surface(painter);
    const double scale_width = width() / ppu_;
    terminal_sheet_layout layout = terminal_sheet_layout::window(scale_width);
    layout.right_edge = scale_width;
    // Arial 8 on the screen, in the window's units.
    const double world_per_point = logicalDpiY() / 72.0 / ppu_;
    draw_terminal_sheet(surface, doc_, messages_, blocks_.strips[static_cast<std::size_t>(strip_)],
                        ss(caption_), layout, world_per_point);
}

fbornier::fbornier(const schematic& doc, const message_table& messages, terminal_blocks blocks,
                   QWidget* parent)
    : QDialog(parent), doc_(doc), messages_(messages), blocks_(std::move(blocks)) {
    setObjectName(QStringLiteral("fbornier"));
    setWindowTitle(QStringLiteral("folio-bornier"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu* strips = bar->addMenu(QStringLiteral("bornier"));
    strips->setObjectName(QStringLiteral("bornier"));
    for (std::size_t k = 0; k < blocks_.strips.size(); ++k) {
        const terminal_strip& strip = blocks_.strips[k];
        const std::string line = strip_nomenclature_line(doc_, strip);
        const QString caption =
            line.empty() ? QStringLiteral("%1 ").arg(strip.number) + qs(messages_.message(419))
                         : qs(line);
        captions_.push_back(caption);
        QAction* a = strips->addAction(caption);
        a->setObjectName(QStringLiteral("bornier(%1)").arg(k));
        a->setEnabled(!line.empty());
        const int index = static_cast<int>(k);
        connect(a, &QAction::triggered, this, [this, index] { show_strip(index); });
    }
    QAction* back = bar->addAction(QStringLiteral("Retour"));
    back->setObjectName(QStringLiteral("Retour"));
    connect(back, &QAction::triggered, this, &QDialog::accept);

    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    picture_ = new fbornier_picture(doc_, messages_, blocks_, scroll_);
    scroll_->setWidget(picture_);
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        resize(g.width() * 4 / 5, g.height() * 4 / 5);
    }
    // The first strip that can be chosen is shown at once.
    for (std::size_t k = 0; k < blocks_.strips.size(); ++k)
        if (!strip_nomenclature_line(doc_, blocks_.strips[k]).empty()) {
            show_strip(static_cast<int>(k));
            break;
        }
}

void fbornier::show_strip(int index) {
    if (index < 0 || index >= static_cast<int>(captions_.size())) return;
    picture_->show_strip(index, captions_[static_cast<std::size_t>(index)].trimmed(),
                         scroll_->viewport()->height());
}

void fbornier::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (picture_->strip() >= 0) show_strip(picture_->strip());
}

bool fbornier::eventFilter(QObject* watched, QEvent* event) {
    // The sheet follows the height the window gives it.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && picture_->strip() >= 0)
        show_strip(picture_->strip());
    return QDialog::eventFilter(watched, event);
}

} // namespace pelor
