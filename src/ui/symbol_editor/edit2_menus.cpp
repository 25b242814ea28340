// The menus and the toolbar of edit2: names, design captions, the messages that replace
// them at load, shortcuts, and what each one does.

#include "symbol_editor/glyphor_messages.h"
#include "ui/common/qt_text.h"
#include "ui/symbol_editor/edit2.h"
#include "ui/symbol_editor/glyphor_icons.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace pelor {

namespace {

struct menu_def {
    const char* name;    // objectName
    const char* parent;  // objectName of the menu holding it; "" for the menu bar
    const char* caption; // design caption
    int message;         // replaces the caption at load; 0 keeps it
    const char* shortcut = "";
    bool is_menu = false;
    bool checkable = false;
    bool separator = false;
};

const menu_def menu_defs[] = {
    {"fichiers", "", "&Fichier", 45, "", true},
    {"Enre", "fichiers", "&Enregistrer le composant", 44},
    {"importer", "fichiers", "&Importer un composant", 0},
    {"exporter", "fichiers", "Exporter le composant", 0},
    {"quit", "fichiers", "&Quitter", 51},
    {"eff", "", "E&dition", 41, "", true},
    {"annuler", "eff", "&Annuler", glyphor_msg::undo, "Ctrl+Z"},
    {"rétablir", "eff", "&Rétablir", glyphor_msg::redo, "Ctrl+Y"},
    {"sép0", "eff", "-", 0, "", false, false, true},
    {"eff_sélection", "eff", "Effacer la sélection", 42, "Del"},
    {"sép", "eff", "-", 0, "", false, false, true},
    {"copier", "eff", "&Copier le composant", 37},
    {"coller", "eff", "&Coller le composant", 29},
    {"effacertout", "eff", "Effacer le composant", 43},
    {"sep2", "eff", "-", 0, "", false, false, true},
    {"vueh", "eff", "Vue orientation &horizontale", 61, "", false, true},
    {"vuev", "eff", "Vue orientation &verticale", 62, "", false, true},
    {"dess", "", "&Dessin", 39, "", true},
    {"li", "dess", "&lignes", 46, "", true},
    {"editligne", "li", "Modifier une ligne", 71},
    {"Ajouterligne", "li", "Ajouter une ligne", 68},
    {"rec", "dess", "&Rectangles", 52, "", true},
    {"modifrectangle", "rec", "Modifier un rectangle", 72},
    {"ajouterrectangle", "rec", "Ajouter un rectangle", 69},
    {"ce", "dess", "C&ercles", 26, "", true},
    {"modifcercle", "ce", "Modifier un cercle", 70},
    {"ajoutcercle", "ce", "Ajouter un cercle", 67},
    {"co", "", "Co&nnexions", 28, "", true},
    {"sélec_connec", "co", "&Sélection des connexions utilisées", 54, "", false, true},
    {"te", "", "&Texte", 55, "", true},
    {"DéplacerT", "te", "&Déplacer les textes", 38, "", false, true},
    {"gh", "te", "-", 0, "", false, false, true},
    {"texte_connect", "te", "Textes des connexions", 56, "", false, true},
    {"Commentaires", "te", "Commentaire", 36},
    {"nomfonctionnel", "te", "Nom fonctionnel", 48},
    {"textesup(0)", "te", "Texte 1", 57},
    {"textesup(1)", "te", "Texte 2", 58},
    {"textesup(2)", "te", "Texte 3", 59},
    {"textesup(3)", "te", "Texte 4", 60},
};

struct button_def {
    const char* key;
    glyphor_icon icon;
    int tip; // message of the menu item the button stands for
    bool checkable = false;
};

} // namespace

void edit2::build_menus() {
    for (const menu_def& d : menu_defs) {
        const QString name = QString::fromUtf8(d.name);
        const QString caption =
            d.message ? qs(messages_.message(d.message)) : QString::fromUtf8(d.caption);
        QMenu* parent = *d.parent ? menus_.at(QString::fromUtf8(d.parent)) : nullptr;
        if (d.is_menu) {
            QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            menus_[name] = m;
            continue;
        }
        QAction* a = d.separator ? parent->addSeparator() : parent->addAction(caption);
        a->setObjectName(name);
        if (*d.shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(d.shortcut)));
        a->setCheckable(d.checkable);
        actions_[name] = a;
    }

    auto on = [this](const char* name, auto command) {
        connect(actions_.at(QString::fromUtf8(name)), &QAction::triggered, this,
                [this, command] { run([&] { command(); }); });
    };
    symbol_editor& e = *editor_;
    on("Enre", [this] { save(); });
    on("importer", [this] { import_symbol(); });
    on("exporter", [this] { export_symbol(); });
    connect(actions_.at(QStringLiteral("quit")), &QAction::triggered, this, &QWidget::close);
    on("annuler", [&e] { e.undo(); });
    on("rétablir", [&e] { e.redo(); });
    on("eff_sélection", [&e] { e.delete_selection(); });
    on("copier", [&e] { e.copy(); });
    on("coller", [&e] { e.coller2(); });
    on("effacertout", [&e] { e.clear_symbol(); });
    on("vueh", [&e] { e.horizontal_view(); });
    on("vuev", [&e] { e.vertical_view(); });
    on("editligne", [&e] { e.modify_elements(element_kind::line); });
    on("Ajouterligne", [&e] { e.add_element(element_kind::line); });
    on("modifrectangle", [&e] { e.modify_elements(element_kind::rectangle); });
    on("ajouterrectangle", [&e] { e.add_element(element_kind::rectangle); });
    on("modifcercle", [&e] { e.modify_elements(element_kind::arc); });
    on("ajoutcercle", [&e] { e.add_element(element_kind::arc); });
    on("sélec_connec", [&e] { e.connection_tool(); });
    on("DéplacerT", [&e] { e.move_texts_tool(); });
    on("texte_connect", [&e] { e.label_tool(); });
    on("Commentaires", [&e] { e.edit_comment(); });
    on("nomfonctionnel", [&e] { e.edit_name(); });
    on("textesup(0)", [&e] { e.edit_text(0); });
    on("textesup(1)", [&e] { e.edit_text(1); });
    on("textesup(2)", [&e] { e.edit_text(2); });
    on("textesup(3)", [&e] { e.edit_text(3); });
    // Opening the Texte menu ends any running tool.
    connect(menus_.at(QStringLiteral("te")), &QMenu::aboutToShow, this,
            [this] { run([this] { editor_->text_menu_opened(); }); });
}

void edit2::build_toolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(28, 28));
    const button_def buttons[] = {
        {"bsauv", glyphor_icon::save, 44},
        {"bligne", glyphor_icon::line, 46, true},
        {"brectangle", glyphor_icon::rectangle, 52, true},
        {"bcercle", glyphor_icon::circle, 26, true},
        {"bconnec", glyphor_icon::connection, 54, true},
        {"btexte", glyphor_icon::text, 55},
        {"bhor", glyphor_icon::horizontal, 61, true},
        {"bver", glyphor_icon::vertical, 62, true},
        {"zt", glyphor_icon::add, 0},
        {"bajout", glyphor_icon::add, 68},
        {"bpoubelle", glyphor_icon::bin, 42},
        {"bannuler", glyphor_icon::undo, glyphor_msg::undo},
        {"brétablir", glyphor_icon::redo, glyphor_msg::redo},
    };
    for (const button_def& b : buttons) {
        const QString key = QString::fromUtf8(b.key);
        if (key == QLatin1String("zt")) {
            // A spacer between the views and the element buttons; it does nothing.
            toolbar_->addSeparator()->setObjectName(key);
            continue;
        }
        if (key == QLatin1String("bannuler")) toolbar_->addSeparator();
        QAction* a = toolbar_->addAction(make_glyphor_icon(b.icon), QString());
        a->setObjectName(key);
        a->setCheckable(b.checkable);
        QString tip = qs(messages_.message(b.tip));
        tip.remove(QLatin1Char('&'));
        a->setToolTip(tip);
        actions_[key] = a;
    }

    auto on = [this](const char* key, auto command) {
        connect(actions_.at(QString::fromUtf8(key)), &QAction::triggered, this, [this, command] {
            run([&] {
                editor_->toolbar_clicked();
                command();
            });
        });
    };
    symbol_editor& e = *editor_;
    on("bsauv", [this] { save(); });
    on("bligne", [&e] { e.modify_elements(element_kind::line); });
    on("brectangle", [&e] { e.modify_elements(element_kind::rectangle); });
    on("bcercle", [&e] { e.modify_elements(element_kind::arc); });
    on("bconnec", [&e] { e.connection_tool(); });
    on("btexte", [this] { text_menu_popup(); });
    on("bhor", [&e] { e.horizontal_view(); });
    on("bver", [&e] { e.vertical_view(); });
    on("bajout", [&e] { e.add_button(); });
    on("bpoubelle", [&e] { e.delete_selection(); });
    on("bannuler", [&e] { e.undo(); });
    on("brétablir", [&e] { e.redo(); });
}

void edit2::text_menu_popup() {
    QMenu* te = menus_.at(QStringLiteral("te"));
    QWidget* button = toolbar_->widgetForAction(actions_.at(QStringLiteral("btexte")));
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    te->popup(at);
}

} // namespace pelor
