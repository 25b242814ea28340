// The main window's library: the Bibliothèque menu, the palette and the description panel.

#include "ui/frame/commande.h"

#include "common/codepage.h"
#include "symbols/symbol_file.h"
#include "ui/common/qt_text.h"
#include "ui/common/sound_player.h"
#include "ui/editor/canvas.h"
#include "ui/symbols/description_panel.h"
#include "ui/symbols/palette_widget.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>

namespace pelor {

void Commande::build_library_menu() {
    QMenu* lib = menu(QStringLiteral("biblio"));
    lib->clear();
    pages_ = build_library_pages(lib_.table, lib_.menu, lib_.custom_ok, ctx_.messages.message(221));
    auto* group = new QActionGroup(lib);
    for (int n = 0; n < static_cast<int>(pages_.size()); ++n) {
        auto* a = lib->addAction(qs(pages_[n].caption));
        a->setObjectName(QStringLiteral("biblio2(%1)").arg(n));
        a->setCheckable(true);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, n] { choose_page(n); });
    }
    lib->setEnabled(!pages_.empty());
    connect(palette_->picture(), &palette_picture::hovered, this, [this](int symbol) {
        if (symbol >= 0 && symbol < static_cast<int>(lib_.table.size())) {
            const QString description = qs(trim(lib_.table[symbol].description));
            status_->setText(description);
            // The description also shows beside the pointer.
            palette_->picture()->setToolTip(description);
        } else {
            palette_->picture()->setToolTip(QString());
        }
    });
    connect(palette_->picture(), &palette_picture::pressed, this, &Commande::palette_pressed);
    panel_->play_sound = [this](int sound) { play_demo_sound(sound); };
    if (!pages_.empty())
        choose_page(0);
    else
        lib->setTitle(qs(ctx_.messages.message(147)));
}

void Commande::rebuild_library_pages() {
    // Custom symbols came with a schematic: the custom page shows every one of them.
    const int current = current_page_;
    pages_ = build_library_pages(lib_.table, lib_.menu, lib_.custom_ok, ctx_.messages.message(221));
    QMenu* lib = menu(QStringLiteral("biblio"));
    QActionGroup* group = nullptr;
    for (QAction* a : lib->actions())
        if (a->actionGroup()) group = a->actionGroup();
    for (int n = 0; n < static_cast<int>(pages_.size()); ++n) {
        if (action(QStringLiteral("biblio2(%1)").arg(n))) continue;
        auto* a = lib->addAction(qs(pages_[n].caption));
        a->setObjectName(QStringLiteral("biblio2(%1)").arg(n));
        a->setCheckable(true);
        if (group) group->addAction(a);
        connect(a, &QAction::triggered, this, [this, n] { choose_page(n); });
    }
    lib->setEnabled(!pages_.empty());
    if (!pages_.empty()) choose_page(std::clamp(current, 0, static_cast<int>(pages_.size()) - 1));
}

void Commande::choose_page(int n) {
    if (n < 0 || n >= static_cast<int>(pages_.size())) return;
    current_page_ = n;
    if (QAction* a = action(QStringLiteral("biblio2(%1)").arg(n))) a->setChecked(true);
    palette_->show_page(&pages_[n]);
    // The menu caption keeps one width whatever the page: blanks up to the width of the
    // widest usual caption.
    const QFontMetrics fm(menuBar()->font());
    QString caption = qs(pages_[n].caption);
    const int wanted = fm.horizontalAdvance(QStringLiteral("Commutateurs / interru"));
    do {
        caption += QLatin1Char(' ');
    } while (fm.horizontalAdvance(caption) < wanted);
    menu(QStringLiteral("biblio"))->setTitle(qs(ctx_.messages.message(147)) + caption);
}

void Commande::palette_pressed(int symbol, Qt::MouseButton button) {
    // A conductor being drawn is abandoned, a selected one deselected, a carried component
    // goes back to its cell; then the slot's symbol is armed.
    abandon_conductor(doc_, drawing_);
    clear_conductor_selection(doc_, csel_);
    sel_ = component_selection{};
    const int orientation = action(QStringLiteral("Orienta(1)"))->isChecked() ? 1 : 0;
    const arm_result r = arm_symbol(doc_, lib_.table, symbol, orientation, armed_);
    if (r.message)
        ctx_.prompt.inform(ctx_.messages.message(r.message), prompt_icon::warning,
                           application_title);
    palette_->picture()->set_armed(armed_.symbol);
    if (armed_.armed()) action(QStringLiteral("effaselec"))->setEnabled(true);
    canvas_->picture()->update();
    if (button == Qt::RightButton && symbol >= 0 &&
        lib_.table[symbol].library_section() != custom_library_section) {
        place_panel();
        panel_->open_for(symbol, ss(status_->text()));
        if (panel_->isVisible()) {
            // Opening the panel leaves nothing armed.
            armed_ = armed_component{};
            palette_->picture()->set_armed(-1);
        }
    }
}

void Commande::place_panel() {
    // Over the canvas, across the width beside the palette, when 50 mm remain there.
    const QRect area = canvas_->geometry();
    const double mm = logicalDpiX() / 25.4;
    if (area.width() < 50 * mm) {
        panel_->hide();
        return;
    }
    const int h = std::min(area.height(), panel_->minimumSizeHint().height() + 20);
    panel_->setGeometry(area.x(), area.y(), area.width(), h);
}

void Commande::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (panel_ && panel_->isVisible()) place_panel();
}

void Commande::play_demo_sound(int sound) {
    if (!ctx_.sounds || !action(QStringLiteral("sonouinon"))->isChecked()) return;
    static const char* const files[] = {"fin.wav", "mot2.wav",     "mot3.wav", "mot4.wav",
                                        "mot.wav", "carillon.wav", "ronfl.wav"};
    if (sound < 1 || sound > 6)
        ctx_.sounds->play(files[0], sound_player::mode::wait);
    else
        ctx_.sounds->play(files[sound], sound_player::mode::loop);
}

} // namespace pelor
