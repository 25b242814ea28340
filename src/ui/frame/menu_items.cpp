#include "ui/frame/menu_items.h"

namespace pelor {

const std::vector<menu_item_def>& commande_menu_items() {
    // name, parent, caption, message, shortcut, menu, checkable, checked, visible, enabled,
    // separator before, group
    static const std::vector<menu_item_def> items = {
        {"fichiers", "", "&Fichier", 101, "", true},
        {"nouveau", "fichiers", "&Nouveau", 102},
        {"ouvrirnormal", "fichiers", "&Ouvrir", 103},
        {"ouvrir", "fichiers", "Ouvrir exercice.ex", 104, "", false, false, false, false, false},
        {"enregistrer", "fichiers", "Enregistrer mode auteur", 105, "", false, false, false, false},
        {"enregistrer_normal", "fichiers", "&Enregistrer", 106},
        {"enregistrersous", "fichiers", "Enregistrer sous", 107},
        {"fermerschéma", "fichiers", "Fermer", 0},
        {"importcanéco", "fichiers", "I&mporter", 332, "", false, false, false, false, true, true},
        {"cartouch", "fichiers", "&Cartouche", 108, "", false, false, false, true, true, true},
        {"imprim", "fichiers", "&Imprimer", 109},
        {"Apercu", "fichiers", "&Aperçu", 0},
        {"fini", "fichiers", "&Quitter", 110, "", false, false, false, true, true, true},
        {"schem(0)", "fichiers", "Schéma: Sans titre 1", 0, "", false, true, false, false, true, true},
        {"apropo", "fichiers", "A propos de...", 111, "", false, false, false, true, true, true},

        {"menusélec", "", "&Edition", 112, "", true},
        {"copier", "menusélec", "Dupliquer la sélection   (MAJ)", 113, "", false, true, false, true, false},
        {"copschema", "menusélec", "Copi", 333, "Ctrl+C"},
        {"collschéma", "menusélec", "Coll", 334, "Ctrl+V", false, false, false, true, false},
        {"effaselec", "menusélec", "Effacer la sélection", 114, "Del", false, false, false, true, false, true},
        {"effacer", "menusélec", "Effacer tout le schéma", 115},
        {"renumeroter", "menusélec", "Renuméroter les con", 150, "", false, false, false, true, true, true},
        {"copprespap", "menusélec", "Copier l'écran dans le presse papier", 116, "", false, false, false, true, true, true},

        {"zoom1", "", "&Affichage", 118, "", true},
        {"Orient", "zoom1", "&Orientation", 119, "", true},
        {"Orienta(0)", "Orient", "Horizontale", 120, "F3", false, true, true, true, true, false, "orientation"},
        {"Orienta(1)", "Orient", "Verticale", 121, "F4", false, true, false, true, true, false, "orientation"},
        {"zoomc(0)", "zoom1", "100%", 122, "", false, true, false, true, true, true, "zoom"},
        {"zoomc(1)", "zoom1", "150%", 123, "", false, true, true, true, true, false, "zoom"},
        {"zoomc(2)", "zoom1", "200%", 124, "", false, true, false, true, true, false, "zoom"},
        {"zoomc(3)", "zoom1", "250%", 125, "", false, true, false, true, true, false, "zoom"},
        {"zoomc(4)", "zoom1", "300%", 126, "", false, true, false, true, true, false, "zoom"},
        {"zoomc(5)", "zoom1", "350%", 127, "", false, true, false, true, true, false, "zoom"},
        {"zoomplus", "zoom1", "Zoom +  (Touche +)", 128, "", false, false, false, true, true, true},
        {"zoommoins", "zoom1", "Zoom -   (Touche -)", 129},
        {"paged(0)", "zoom1", "Atteindre le folio 1", 130, "Ctrl+F1", false, false, false, true, true, true},
        {"paged(1)", "zoom1", "Atteindre le folio 2", 131, "Ctrl+F2"},
        {"paged(2)", "zoom1", "Atteindre le folio 3", 132, "Ctrl+F3"},
        {"folio_bornier", "zoom1", "folio bornier", 133, "", false, false, false, true, true, true},

        {"préfé", "", "&Préférences", 134, "", true},
        {"Coulfon", "préfé", "Couleur du fond de page", 135, "", true},
        {"Fondgris", "Coulfon", "Gris", 136, "", false, true, true, true, true, false, "fond"},
        {"Fondblanc", "Coulfon", "Blanc", 137, "", false, true, false, true, true, false, "fond"},
        {"sélec(0)", "préfé", "Sélection du texte", 138, "", false, true, true, true, true, true},
        {"sélec(1)", "préfé", "Sélection des composants", 139, "", false, true, true},
        {"sélec(2)", "préfé", "Sélection des cadres", 323, "", false, true, true},
        {"grilleouinon", "préfé", "Grille visible", 140, "F5", false, true, true, true, true, true},
        {"sonouinon", "préfé", "Son", 141, "F6", false, true, true},
        {"utilnom", "préfé", "Visualiser la nomenclature", 142, "F7", false, true, true},
        {"visuéquip", "préfé", "Visualiser les équipotentielles", 143, "F8", false, true, true},
        {"points", "préfé", "Visualiser les points de connexions", 144, "F9", false, true, true},
        {"visu_numé", "préfé", "Visualiser les numéros de bornes", 145, "F11", false, true, true},
        {"listevisu_chrono", "préfé", "Visualiser le chronogramme", 0, "F12", false, true, true},
        {"VisuPhoto", "préfé", "Visualiser les photos", 0, "Ctrl+F12", false, true, true, true, true, true},
        {"phototype(0)", "préfé", "Photos de composants industriels", 0, "", false, true, true, true, true, false, "photo"},
        {"phototype(1)", "préfé", "Photos de composants domestiques ou tertiaires", 0, "", false, true, false, true, true, false, "photo"},
        {"phototype(2)", "préfé", "Photos personnalisées", 0, "", false, true, false, true, true, false, "photo"},
        {"Choix_photo", "préfé", "Choisir les photos ", 0},

        {"Simuler", "", "&Simuler", 146},
        {"biblio", "", "&Bibliothèque:Sources", 147, "", true},
    };
    return items;
}

} // namespace pelor
