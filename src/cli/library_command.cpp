// trazel-cli library: the contact sheet of the symbol library, drawn by `symbole` through
// the Qt surface into a PNG file, to review every symbol in both orientations and in
// every state it has.

#include "cli/cli_command.h"
#include "cli/gui_application.h"
#include "common/codepage.h"
#include "common/file_lookup.h"
#include "symbols/library.h"
#include "symbols/symbol_file.h"
#include "symbols/symbole.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

namespace pelor::cli {
namespace {

namespace fs = std::filesystem;

struct sheet_options {
    fs::path out;
    int zoom = 150;
    double scale = 0;          // magnification of the screen size; 0 = by default
    std::optional<int> symbol; // one symbol, drawn large
    int first = 0, last = 400; // entries shown
    fs::path course;           // course folder for the section captions
};

// Layout of the sheet, in world units (millimetres at 100 %).
constexpr double margin = 5;
constexpr double text_width = 50; // index, description and facts
constexpr double cell = 10;       // one cell
constexpr double cell_step = 12;  // cell and gap
constexpr double orientation_gap = 4;
constexpr double row_height = 14;
constexpr double header_height = 12;
constexpr double column_gap = 8;
constexpr double screen_pixels_per_mm = 96.0 / 25.4;
constexpr rgb_colour frame_colour = rgb(200, 200, 200);
constexpr rgb_colour grey_text = rgb(110, 110, 110);
constexpr rgb_colour point_colour = rgb(120, 170, 255);

bool set_is_empty(const drawing_set& s) {
    const auto& l = s.lines[0];
    if (l[0] != 0 || l[1] != 0 || l[2] != 0 || l[3] != 0) return false;
    for (const auto& a : s.arcs)
        if (a[2] != 0) return false;
    for (const auto& r : s.rectangles)
        if (r[0] != 0 || r[2] != 0) return false;
    return true;
}

// The states worth showing: rest, the active sets that are drawn, and the second pair of
// states when a text depends on them.
std::vector<int> states_of(const symbol_definition& d) {
    std::vector<int> states{0};
    if (!set_is_empty(d.sets[1])) states.push_back(1);
    if (!set_is_empty(d.sets[2])) states.push_back(2);
    const bool coded = std::any_of(d.texts.begin(), d.texts.end(), [](const std::string& t) {
        const std::string s = trim(t);
        return s == "." || s == ".." || s == ":";
    });
    if (coded) {
        if (!set_is_empty(d.sets[1])) states.push_back(3);
        if (!set_is_empty(d.sets[2])) states.push_back(4);
    }
    return states;
}

std::optional<int> parse_int(const std::string& s) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// The course folder that holds bibli.su: the one given, else the first sub-folder of the
// home that has one, else the home.
fs::path find_course(const fs::path& home) {
    std::error_code ec;
    std::vector<fs::path> dirs;
    for (const auto& e : fs::directory_iterator(home, ec))
        if (e.is_directory(ec)) dirs.push_back(e.path());
    std::sort(dirs.begin(), dirs.end());
    for (const auto& d : dirs)
        if (find_nocase(d, "bibli.su")) return d;
    return home;
}

std::string section_caption(const library_menu_file& menu, int section) {
    if (section <= 0) return {}; // blank codes read as 0: section 0 is no section
    const int n = std::clamp(menu.section_count, 0, menu_section_slots);
    for (int s = 0; s < n; ++s)
        if (menu.section_takes(s, section)) return trim(menu.captions[static_cast<std::size_t>(s)]);
    return {};
}

std::string sample_name(const symbol_definition& d) {
    const std::string prefix = trim(d.name_prefixes[0]);
    return prefix.empty() ? std::string() : prefix + "1";
}

std::string facts_line(const symbol_definition& d) {
    std::string prefixes;
    for (const auto& p : d.name_prefixes) {
        if (trim(p).empty()) break;
        prefixes += (prefixes.empty() ? "" : " ") + trim(p);
    }
    return "mode " + std::to_string(d.behaviour_mode) + "/" + std::to_string(d.sub_kind) +
           "  sect. " + std::to_string(d.library_section()) +
           (prefixes.empty() ? "" : "  préf. " + prefixes);
}

// The connection positions with their stored terminal labels: "points 1:X3 2:X4".
std::string points_line(const symbol_definition& d) {
    std::string s = "points";
    for (int p : d.connection_list) {
        if (p < 1 || p > 16) break;
        s += " " + std::to_string(p);
        const std::string label = trim(d.terminal_labels[static_cast<std::size_t>(p)]);
        if (!label.empty()) s += ":" + label;
    }
    return s;
}

// A record between real symbols that holds nothing (a reserved index).
bool is_blank_entry(const symbol_definition& d) {
    return trim(d.description).empty() && set_is_empty(d.sets[0]) && d.connection_list[0] == 0;
}

struct sheet {
    std::vector<int> entries;
    std::size_t state_columns = 1;
    int columns = 1; // columns of entries across the page
    double entry_width() const {
        return text_width + 2 * static_cast<double>(state_columns) * cell_step + orientation_gap;
    }
};

font_spec font_of(double points, const symbole_view& view, bool bold = false) {
    font_spec f;
    f.size = points * view.world_per_point;
    f.bold = bold;
    return f;
}

void draw_headers(Surface& s, const sheet& sh, const symbole_view& view, double x0, double y0) {
    static const char* names[] = {"repos", "état 1", "état 2", "état 3", "état 4"};
    s.set_font(font_of(6.75, view));
    for (int o = 0; o < 2; ++o) {
        const double ox = x0 + text_width + o * (sh.state_columns * cell_step + orientation_gap);
        s.text(ox, y0 + 1, o == 0 ? "horizontal" : "vertical", grey_text);
        for (std::size_t c = 0; c < sh.state_columns; ++c)
            s.text(ox + c * cell_step, y0 + 5, names[std::min<std::size_t>(c, 4)], grey_text);
    }
}

void draw_entry(Surface& s, const sheet& sh, const symbole_view& view,
                const std::vector<symbol_definition>& table, const library_menu_file& menu,
                int index, double x0, double y0) {
    const symbol_definition& d = table[static_cast<std::size_t>(index)];
    s.set_font(font_of(7.5, view, true));
    s.text(x0, y0 + 0.5, std::to_string(index) + "  " + trim(d.description), colour_black);
    s.set_font(font_of(6.75, view));
    const double line = s.text_height("1");
    s.text(x0, y0 + 0.5 + 1.3 * line, facts_line(d), grey_text);
    const std::string caption = section_caption(menu, d.library_section());
    if (!caption.empty()) s.text(x0, y0 + 0.5 + 2.3 * line, caption, grey_text);
    s.text(x0, y0 + 0.5 + 3.3 * line, points_line(d), grey_text);

    const std::vector<int> states = states_of(d);
    const std::string name = sample_name(d);
    for (int o = 0; o < 2; ++o) {
        const double ox = x0 + text_width + o * (sh.state_columns * cell_step + orientation_gap);
        for (std::size_t c = 0; c < states.size() && c < sh.state_columns; ++c) {
            const double cx = ox + c * cell_step + cell / 2;
            const double cy = y0 + 1 + cell / 2;
            s.set_line_style(line_style::dot);
            s.rectangle(cx - cell / 2, cy - cell / 2, cx + cell / 2, cy + cell / 2, frame_colour);
            s.set_line_style(line_style::solid);
            // The connection points under the drawing, so that labels stay readable.
            for (std::size_t i = 0; i < 8; ++i) {
                const int p = d.connection_list[i];
                if (const auto off = position_offset(o == 1 ? vertical_position(p) : p))
                    s.circle(cx + off->first, cy + off->second, 0.18, point_colour, point_colour);
            }
            symbole(s, view, table, index, cx, cy, colour_black, o, name, states[c], 1, 0);
        }
    }
}

int render(const sheet_options& opt, const fs::path& home) {
    if (!find_nocase(home, "biblio.sym")) {
        std::cerr << "erreur : bibliothèque biblio.sym introuvable dans " << home.string() << '\n';
        return 1;
    }
    const fs::path course = opt.course.empty() ? find_course(home) : opt.course;
    const trazel_library lib = load_trazel_library(home, course);

    sheet sh;
    int blanks = 0;
    if (opt.symbol) {
        const int n = *opt.symbol;
        if (n < 0 || n >= static_cast<int>(lib.table.size()) ||
            is_end_record(lib.table[static_cast<std::size_t>(n)]) ||
            trim(lib.table[static_cast<std::size_t>(n)].description).empty()) {
            std::cerr << "erreur : pas de symbole n° " << n << " dans la bibliothèque\n";
            return 1;
        }
        sh.entries.push_back(n);
    } else {
        const auto take = [&](int e) {
            const symbol_definition& d = lib.table[static_cast<std::size_t>(e)];
            if (e < opt.first || e > opt.last || is_end_record(d)) return;
            if (is_blank_entry(d))
                ++blanks;
            else
                sh.entries.push_back(e);
        };
        for (int k = 0; k < std::min(lib.library_count, custom_first_entry); ++k)
            take(k);
        for (int k = 0; k < lib.custom_count; ++k)
            take(custom_first_entry + k);
    }
    if (sh.entries.empty()) {
        std::cerr << "erreur : aucun symbole à dessiner dans la bibliothèque de " << home.string()
                  << (opt.first > 0 || opt.last < 400 ? " (plage demandée)" : "") << '\n';
        return 1;
    }
    for (int e : sh.entries)
        sh.state_columns =
            std::max(sh.state_columns, states_of(lib.table[static_cast<std::size_t>(e)]).size());
    sh.columns = sh.entries.size() > 24 ? 2 : 1;

    const symbole_view view = symbole_view::canvas(opt.zoom);
    const double scale = opt.scale > 0 ? opt.scale : (opt.symbol ? 5.0 : 1.0);
    double ppu = screen_pixels_per_mm * opt.zoom / 100.0 * scale;
    const std::size_t rows = (sh.entries.size() + sh.columns - 1) / sh.columns;
    const double width = 2 * margin + sh.columns * (sh.entry_width() + column_gap) - column_gap;
    const double height = 2 * margin + header_height + rows * row_height;
    // Keep the picture within what an image can hold.
    ppu = std::min(ppu, 30000.0 / std::max(width, height));

    QImage image(static_cast<int>(std::ceil(width * ppu)),
                 static_cast<int>(std::ceil(height * ppu)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setTransform(QtSurface::world_transform(0, 0, ppu));
        QtSurface s(painter);
        s.set_font(font_of(9, view, true));
        const std::string count =
            std::to_string(sh.entries.size()) + (sh.entries.size() > 1 ? " symboles" : " symbole");
        s.text(margin, 1,
               "Bibliothèque : " + count +
                   (blanks ? ", " + std::to_string(blanks) + " entrées vides" : std::string()) +
                   ", zoom " + std::to_string(opt.zoom) + " %",
               colour_black);
        for (int c = 0; c < sh.columns; ++c)
            draw_headers(s, sh, view, margin + c * (sh.entry_width() + column_gap), margin);
        for (std::size_t i = 0; i < sh.entries.size(); ++i) {
            const int c = static_cast<int>(i / rows);
            const double x0 = margin + c * (sh.entry_width() + column_gap);
            const double y0 = margin + header_height + (i % rows) * row_height;
            s.set_line_width(1);
            s.line(x0, y0 - 1, x0 + sh.entry_width(), y0 - 1, frame_colour);
            draw_entry(s, sh, view, lib.table, lib.menu, sh.entries[i], x0, y0);
        }
    }
    if (!image.save(qpath(opt.out), "PNG")) {
        std::cerr << "erreur : impossible d'écrire " << opt.out.string() << '\n';
        return 1;
    }
    std::cout << opt.out.string() << " : " << sh.entries.size() << " symboles, " << blanks
              << " entrées vides, " << image.width() << " x " << image.height() << " pixels\n";
    return 0;
}

int run_library(const cli_context& ctx) {
    sheet_options opt;
    const auto& a = ctx.args;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool has_value = i + 1 < a.size();
        if (a[i] == "--sheet" && has_value) {
            opt.out = a[++i];
        } else if (a[i] == "--zoom" && has_value) {
            const auto z = parse_int(a[++i]);
            if (!z || !font_sizes_for_zoom(*z) || *z == 0) {
                std::cerr << "erreur : zoom " << a[i]
                          << " inconnu (100, 150, 200, 250, 300 ou 350)\n";
                return 2;
            }
            opt.zoom = *z;
        } else if (a[i] == "--symbol" && has_value) {
            opt.symbol = parse_int(a[++i]);
            if (!opt.symbol) {
                std::cerr << "erreur : numéro de symbole attendu, pas " << a[i] << '\n';
                return 2;
            }
        } else if (a[i] == "--echelle" && has_value) {
            const auto v = parse_int(a[++i]);
            if (!v || *v < 1 || *v > 20) {
                std::cerr << "erreur : échelle de 1 à 20 attendue, pas " << a[i] << '\n';
                return 2;
            }
            opt.scale = *v;
        } else if (a[i] == "--plage" && has_value) {
            const std::string r = a[++i];
            const auto dash = r.find('-');
            const auto lo = parse_int(r.substr(0, dash));
            const auto hi = dash == std::string::npos ? lo : parse_int(r.substr(dash + 1));
            if (!lo || !hi || *lo > *hi) {
                std::cerr << "erreur : plage A-B attendue, pas " << r << '\n';
                return 2;
            }
            opt.first = *lo, opt.last = *hi;
        } else if (a[i] == "--cours" && has_value) {
            opt.course = a[++i];
        } else {
            std::cerr << "Utilisation : trazel-cli library --sheet FICHIER.png [--zoom 150] "
                         "[--symbol N | --plage A-B] [--echelle K] [--cours DOSSIER]\n";
            return 2;
        }
    }
    if (opt.out.empty()) {
        std::cerr << "erreur : --sheet FICHIER.png est demandé\n";
        return 2;
    }
    const auto app = ensure_gui_application();
    return render(opt, ctx.home);
}

const cli_registrar library_reg{
    {"library", "library --sheet FICHIER.png [--zoom 150] [--symbol N] [--echelle K]",
     "planche de la bibliothèque : chaque symbole dans les deux orientations et ses états",
     run_library}};

} // namespace
} // namespace pelor::cli
