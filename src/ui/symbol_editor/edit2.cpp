#include "ui/symbol_editor/edit2.h"

#include "symbol_editor/behaviour_kinds.h"
#include "symbol_editor/glyphor_messages.h"
#include "ui/common/qt_text.h"
#include "ui/symbol_editor/drawing_area.h"
#include "ui/symbol_editor/import_compo.h"
#include "ui/symbol_editor/trazel_preview.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>

namespace pelor {

namespace {

// The grey strip at the bottom and the record-number box.
constexpr int strip_height = 30;
constexpr int number_box_width = 170;
constexpr int number_box_height = 26;
constexpr int gap = 10;

} // namespace

edit2::edit2(const std::filesystem::path& folder, const message_table& messages,
             user_prompt* prompt, text_input* input, QWidget* parent)
    : QMainWindow(parent), messages_(messages), own_prompt_(this), own_input_(this),
      folder_(folder) {
    setObjectName(QStringLiteral("edit2"));
    setWindowTitle(qs(messages_.message(glyphor_msg::window_title)));
    input_ = std::make_unique<refreshing_input>(*this, input ? *input : own_input_);
    editor_ =
        std::make_unique<symbol_editor>(folder, messages, prompt ? *prompt : own_prompt_, *input_);

    central_ = new QWidget(this);
    setCentralWidget(central_);
    central_->installEventFilter(this);
    area_ = new drawing_area(*editor_, central_);
    editor_->set_measure(area_->measure());
    connect(area_, &drawing_area::edited, this, &edit2::refresh);

    scroll_ = new QScrollBar(Qt::Horizontal, central_);
    scroll_->setObjectName(QStringLiteral("DéfilementH1"));
    scroll_->setMinimum(1);
    scroll_->setPageStep(1);
    connect(scroll_, &QScrollBar::valueChanged, this, &edit2::show_record);

    comment_ = new QLabel(qs(messages_.message(glyphor_msg::comment_caption)), central_);
    comment_->setObjectName(QStringLiteral("Commentaire"));
    comment_->setCursor(Qt::PointingHandCursor);
    comment_->installEventFilter(this);

    strip_ = new QFrame(central_);
    strip_->setObjectName(QStringLiteral("Image2"));
    strip_->setAutoFillBackground(true);
    QPalette grey = strip_->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    strip_->setPalette(grey);
    instruction_ = new QLabel(strip_);
    instruction_->setObjectName(QStringLiteral("Etiquette1"));

    number_box_ = new QFrame(central_);
    number_box_->setObjectName(QStringLiteral("Picture1"));
    number_box_->setFrameShape(QFrame::Panel);
    number_box_->setFrameShadow(QFrame::Sunken);
    number_ = new QLabel(number_box_);
    number_->setObjectName(QStringLiteral("Etiquette2"));
    number_->setAlignment(Qt::AlignCenter);

    preview_ = new trazel_preview(*editor_, messages_, central_);

    // What the symbol does in trazel's simulation, chosen from the library's kinds.
    behaviour_label_ = new QLabel(qs(messages_.message(glyphor_msg::behaviour_label)), central_);
    behaviour_ = new QComboBox(central_);
    behaviour_->setObjectName(QStringLiteral("comportement"));
    for (const behaviour_kind& k : behaviour_kinds())
        behaviour_->addItem(qs(messages_.message(k.name)));
    connect(behaviour_, &QComboBox::currentIndexChanged, this, [this](int k) {
        if (refreshing_ || k < 0) return;
        run([this, k] { editor_->set_behaviour(k); });
    });
    behaviour_hint_ = new QLabel(central_);
    behaviour_hint_->setObjectName(QStringLiteral("comportement_aide"));
    behaviour_hint_->setWordWrap(true);
    behaviour_hint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    build_menus();
    build_toolbar();
    actions_.at(QStringLiteral("coller"))->setEnabled(false);

    editor_->start();
    refresh();

    resize(1120, 780);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - rect().center());
    }
}

edit2::~edit2() = default;

std::string edit2::refreshing_input::ask(const text_request& request) {
    window_.refresh();
    return dialog_.ask(request);
}

QAction* edit2::action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* edit2::menu(const QString& name) const {
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void edit2::run(const std::function<void()>& command) {
    command();
    refresh();
}

void edit2::show_record(int n) {
    if (refreshing_) return;
    run([&] { editor_->show_record(n); });
}

void edit2::save() {
    editor_->save();
}

void edit2::export_symbol() {
    Import_compo dialog(*editor_, Import_compo::dialog_mode::export_symbol,
                        Import_compo::last_folder.empty() ? folder_ : Import_compo::last_folder,
                        this);
    dialog.exec();
}

void edit2::import_symbol() {
    Import_compo dialog(*editor_, Import_compo::dialog_mode::import_symbol,
                        Import_compo::last_folder.empty() ? folder_ : Import_compo::last_folder,
                        this);
    dialog.exec();
    refresh();
}

void edit2::refresh() {
    refreshing_ = true;
    const symbol_editor& e = *editor_;
    const editor_controls& c = e.controls();
    auto set = [this](const char* name, bool enabled) {
        if (QAction* a = action(QString::fromUtf8(name))) a->setEnabled(enabled);
    };
    auto check = [this](const char* name, bool checked) {
        if (QAction* a = action(QString::fromUtf8(name))) a->setChecked(checked);
    };
    set("eff_sélection", c.delete_enabled);
    set("bpoubelle", c.delete_enabled);
    set("Ajouterligne", c.add_line);
    set("ajouterrectangle", c.add_rectangle);
    set("ajoutcercle", c.add_arc);
    set("bajout", c.add_button);
    set("coller", c.paste_enabled);
    set("annuler", e.can_undo());
    set("bannuler", e.can_undo());
    set("rétablir", e.can_redo());
    set("brétablir", e.can_redo());
    check("sélec_connec", c.connections_checked);
    check("texte_connect", c.labels_checked);
    check("DéplacerT", c.move_texts_checked);
    check("vueh", !c.vertical);
    check("vuev", c.vertical);
    check("bligne", c.pressed == tool_button::lines);
    check("brectangle", c.pressed == tool_button::rectangles);
    check("bcercle", c.pressed == tool_button::arcs);
    check("bconnec", c.pressed == tool_button::connections);
    check("bhor", !c.vertical);
    check("bver", c.vertical);
    // In the vertical view only the name moves: the editing buttons rest.
    for (const char* key : {"bsauv", "bligne", "brectangle", "bcercle", "bconnec", "btexte"})
        set(key, !c.vertical);
    for (const char* name : {"dess", "co", "te"})
        menus_.at(QString::fromUtf8(name))->menuAction()->setVisible(!c.vertical);
    for (int i = 0; i < 4; ++i)
        action(QStringLiteral("textesup(%1)").arg(i))->setText(qs(e.text_menu_caption(i)));

    instruction_->setText(qs(e.message(c.instruction)));
    number_->setText(qs(e.record_line()));
    comment_->setText(qs(e.comment_line()));
    const int kind = e.behaviour();
    behaviour_->setCurrentIndex(kind);
    behaviour_->setEnabled(!c.vertical);
    behaviour_hint_->setText(qs(e.message(behaviour_kinds()[static_cast<std::size_t>(kind)].hint)));
    scroll_->setMaximum(std::max(1, e.last_record()));
    scroll_->setValue(e.current_record());
    refreshing_ = false;
    place_controls();
    area_->update();
    preview_->update();
}

void edit2::place_controls() {
    const int w = central_->width(), h = central_->height();
    strip_->setGeometry(0, h - strip_height, w, strip_height);
    instruction_->setGeometry(gap, 0, std::max(0, w - 2 * gap), strip_height);
    const QSize ps = preview_->sizeHint();
    const int left_width = std::max(100, w - ps.width() - 2 * gap);
    preview_->setGeometry(left_width + gap, gap, ps.width(), ps.height());
    // Under the preview: the behaviour in simulation and what trazel will do with it.
    int y = preview_->geometry().bottom() + 2 * gap;
    behaviour_label_->setGeometry(left_width + gap, y, ps.width(), 20);
    y += 22;
    behaviour_->setGeometry(left_width + gap, y, ps.width(), behaviour_->sizeHint().height());
    y += behaviour_->height() + gap;
    behaviour_hint_->setGeometry(left_width + gap, y, ps.width(),
                                 std::max(0, h - strip_height - y - gap));

    // A window of less than 1000 twips either way keeps the area's size.
    const double twips_per_pixel = 1440.0 / std::max(1, logicalDpiX());
    if (width() * twips_per_pixel >= 1000 && height() * twips_per_pixel >= 1000) {
        const int bar = toolbar_ ? toolbar_->height() : 0;
        const int side = std::max(
            40, static_cast<int>(std::min(h + bar - strip_height, left_width) / 1.5) - bar);
        area_->setGeometry((left_width - side) / 2, (h - strip_height - side) / 2, side, side);
        editor_->set_area_side(side * twips_per_pixel);
    }
    const QRect a = area_->geometry();
    scroll_->setGeometry(a.left(), a.bottom() + 4, a.width(), 18);
    number_box_->setGeometry(std::max(0, a.left() - number_box_width - gap), scroll_->y() - 4,
                             number_box_width, number_box_height);
    number_->setGeometry(number_box_->rect());

    // The comment in the name's size, centred over the area, its top 1.2 heights above.
    QFont f(QStringLiteral("Liberation Sans"));
    const double em = editor_->fonts().name * a.height() / 10.0;
    f.setPixelSize(std::max(8, static_cast<int>(em)));
    comment_->setFont(f);
    comment_->adjustSize();
    if (comment_->width() > left_width) {
        f.setPixelSize(std::max(8, f.pixelSize() * left_width / comment_->width()));
        comment_->setFont(f);
        comment_->adjustSize();
    }
    comment_->move(a.left() + (a.width() - comment_->width()) / 2,
                   std::max(0, a.top() - static_cast<int>(1.2 * comment_->height())));
}

bool edit2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == central_ && event->type() == QEvent::Resize) {
        place_controls();
        area_->update();
    } else if (watched == comment_ && event->type() == QEvent::MouseButtonPress) {
        run([this] { editor_->edit_comment(); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace pelor
