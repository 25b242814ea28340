#include "ui/printing/feuilleapercu.h"

#include "common/numerics.h"
#include "ui/common/qt_text.h"
#include "ui/printing/dossier_output.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pelor {

namespace {
constexpr double zoom_steps_preview[] = {0.5, 1, 1.5, 2};
constexpr double print_scale = 161;
} // namespace

apercu_picture::apercu_picture(dossier& d, QWidget* parent) : QWidget(parent), d_(d) {
    setObjectName(QStringLiteral("Image1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void apercu_picture::show_page(const dossier_page& page, double zoom) {
    page_ = page;
    zoom_ = zoom;
    const double px_per_mm = logicalDpiX() / 25.4;
    setFixedSize(static_cast<int>(sheet_width_mm * zoom * px_per_mm),
                 static_cast<int>(sheet_height_mm * zoom * logicalDpiY() / 25.4));
    update();
}

void apercu_picture::paintEvent(QPaintEvent*) {
    // The fonts grow with the sheet; free texts use the preview's rounded print scale.
    d_.ctx.style = sheet_style(sheet_height_mm, d_.margins);
    d_.ctx.style.text_scale_percent = static_cast<double>(vb_cint(print_scale * zoom_)) / zoom_;
    QPainter painter(this);
    paint_dossier_page(painter, QRectF(rect()), d_, page_);
}

feuilleapercu::feuilleapercu(const message_table& messages, dossier d, const page_presence& present,
                             int nomenclature_pages, bool& margins, actions run, QWidget* parent)
    : QDialog(parent), messages_(messages), d_(std::move(d)), present_(present),
      nomenclature_pages_(nomenclature_pages), margins_(margins), run_(std::move(run)) {
    setObjectName(QStringLiteral("feuilleapercu"));
    setWindowTitle(QStringLiteral("Aperçu"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menus"));
    layout->setMenuBar(bar);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("défilement"));
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // A large change of 20 mm.
    const int step = static_cast<int>(20 * logicalDpiY() / 25.4);
    scroll_->horizontalScrollBar()->setPageStep(step);
    scroll_->verticalScrollBar()->setPageStep(step);
    d_.margins = margins_;
    picture_ = new apercu_picture(d_, scroll_);
    scroll_->setWidget(picture_);
    layout->addWidget(scroll_);
    build_menus();

    // The first folio present, else the first page there is.
    dossier_page first = folio_page(0);
    for (int f = 0; f < 3; ++f)
        if (present_.folios[f]) {
            first = folio_page(f);
            break;
        }
    if (!present_.any_folio()) {
        if (nomenclature_pages_ > 0)
            first = {dossier_page::kind::nomenclature, 1, {}};
        else if (!d_.blocks.strips.empty())
            first = {dossier_page::kind::terminal_block, 0, {}};
    }
    picture_->show_page(first, zoom_steps_preview[0]);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        // Room for the larger zooms; the first page shows at once at 50 %.
        resize(g.width() * 9 / 10, g.height() * 9 / 10);
        move(g.center() - rect().center());
    }
}

dossier_page feuilleapercu::folio_page(int folio) const {
    // On the preview the page number is the folio's and the count the folios present.
    int count = 0;
    for (bool p : present_.folios)
        count += p ? 1 : 0;
    return {dossier_page::kind::folio, folio, folio_page_label(folio + 1, folio + 1, count)};
}

void feuilleapercu::build_menus() {
    QMenuBar* bar = findChild<QMenuBar*>(QStringLiteral("menus"));
    auto add_menu = [&](const char* name, const QString& title) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(QString::fromUtf8(name));
        m->menuAction()->setObjectName(QString::fromUtf8(name));
        return m;
    };
    auto add = [this](QMenu* m, const QString& name, const QString& text) {
        QAction* a = m->addAction(text);
        a->setObjectName(name);
        return a;
    };

    QMenu* folios = add_menu("Schéma", QStringLiteral("Schéma"));
    for (int f = 0; f < 3; ++f) {
        QAction* a =
            add(folios, QStringLiteral("folio(%1)").arg(f), QStringLiteral("Folio %1").arg(f + 1));
        a->setEnabled(present_.folios[f]);
        connect(a, &QAction::triggered, this, [this, f] { show(folio_page(f)); });
    }
    folios->setEnabled(present_.any_folio());

    QMenu* nomenclature = add_menu("Nomenclature", QStringLiteral("Nomenclature"));
    for (int k = 1; k <= nomenclature_pages_; ++k) {
        QAction* a = add(nomenclature, QStringLiteral("nomenclature(%1)").arg(k),
                         QStringLiteral("Folio %1").arg(k));
        connect(a, &QAction::triggered, this, [this, k] {
            show({dossier_page::kind::nomenclature, k, {}});
        });
    }
    nomenclature->setEnabled(nomenclature_pages_ > 0);

    QMenu* strips = add_menu("Bornier", QStringLiteral("Bornier"));
    for (std::size_t k = 0; k < d_.blocks.strips.size(); ++k) {
        QAction* a = add(strips, QStringLiteral("bornier(%1)").arg(k),
                         qs(strip_caption(d_.ctx.doc, d_.blocks.strips[k])));
        const int index = static_cast<int>(k);
        connect(a, &QAction::triggered, this, [this, index] {
            show({dossier_page::kind::terminal_block, index, {}});
        });
    }
    strips->setEnabled(!d_.blocks.strips.empty());

    QMenu* zoom = add_menu("Zoom", QStringLiteral("Zoom"));
    zooms_ = new QActionGroup(this);
    for (int i = 0; i < 4; ++i) {
        const double z = zoom_steps_preview[i];
        QAction* a = add(zoom, QStringLiteral("zoom(%1)").arg(i),
                         QStringLiteral("%1%").arg(static_cast<int>(z * 100)));
        a->setCheckable(true);
        a->setChecked(i == 0);
        zooms_->addAction(a);
        connect(a, &QAction::triggered, this, [this, z] { set_zoom(z); });
    }

    QMenu* print = add_menu("Imprimer", QStringLiteral("Imprimer"));
    connect(
        add(print, QStringLiteral("imprimer_folio"), QStringLiteral("Imprimer le folio en cours")),
        &QAction::triggered, this, [this] {
            if (run_.print) run_.print(d_, {picture_->page()});
        });
    connect(
        add(print, QStringLiteral("imprimer_dossier"), QStringLiteral("Imprimer tout le dossier")),
        &QAction::triggered, this, [this] {
            if (run_.print) run_.print(d_, whole_dossier());
        });
    connect(add(print, QStringLiteral("imprimer_dialogue"), QStringLiteral("Imprimer ....")),
            &QAction::triggered, this, [this] {
                // The dialog opens once the preview has closed.
                print_dialog_wanted_ = true;
                accept();
            });

    QMenu* setup = add_menu("Configuration", QStringLiteral("Configuration"));
    QAction* margin = add(setup, QStringLiteral("Marge"), QStringLiteral("Marge"));
    margin->setCheckable(true);
    margin->setChecked(margins_);
    connect(margin, &QAction::toggled, this, [this](bool on) {
        margins_ = on;
        d_.margins = on;
        redraw();
    });
    connect(add(setup, QStringLiteral("Cartouche"), QStringLiteral("Cartouche")),
            &QAction::triggered, this, [this] {
                if (run_.title_block) d_.ctx.strip = run_.title_block();
                redraw();
            });
    connect(add(setup, QStringLiteral("Imprimante"), QStringLiteral("Imprimante")),
            &QAction::triggered, this, [this] {
                if (run_.printer_setup) run_.printer_setup();
                redraw();
            });

    QAction* quit = bar->addAction(QStringLiteral("Quitter"));
    quit->setObjectName(QStringLiteral("Quitter"));
    connect(quit, &QAction::triggered, this, &QDialog::reject);
}

std::vector<dossier_page> feuilleapercu::whole_dossier() const {
    std::vector<dossier_page> pages;
    for (int f = 0; f < 3; ++f)
        if (present_.folios[f]) pages.push_back(folio_page(f));
    for (std::size_t k = 0; k < d_.blocks.strips.size(); ++k)
        pages.push_back({dossier_page::kind::terminal_block, static_cast<int>(k), {}});
    for (int k = 1; k <= nomenclature_pages_; ++k)
        pages.push_back({dossier_page::kind::nomenclature, k, {}});
    return pages;
}

void feuilleapercu::show(const dossier_page& page) {
    picture_->show_page(page, picture_->zoom());
}

void feuilleapercu::redraw() {
    picture_->update();
}

void feuilleapercu::set_zoom(double zoom) {
    picture_->show_page(picture_->page(), zoom);
}

} // namespace pelor
