#pragma once
// The page of a printed dossier: its coordinate system, which pages a schematic has, how
// the pages are labelled and which of them a printing run takes.
//
// Page units are the schematic's drawing units: a folio's drawing covers x 0..150 and
// y 0..100, the frame and title strip lie around it. The page system starts at
// (-6 - m, -6 - m) and is 162.5 + 2m wide and 118.5 + 2m high, m being 5 with margins and
// 0 without; the target (printer page, PDF page, preview sheet) is mapped onto it
// independently across and down.

#include "document/schematic.h"
#include "editor/view.h"

#include <array>
#include <string>
#include <vector>

namespace pelor {

inline constexpr int nomenclature_lines_per_page = 35;
// The preview sheet and the PDF page: A4 landscape, millimetres.
inline constexpr double sheet_width_mm = 297.0;
inline constexpr double sheet_height_mm = 210.0;

struct page_system {
    double left = -6, top = -6, width = 162.5, height = 118.5;
};
page_system page_coordinates(bool margins);

// Maps the page system onto a target of `width` x `height` device units whose top-left
// corner is the device origin.
class page_mapping {
  public:
    page_mapping(const page_system& page, double width, double height);
    double scale_x() const { return sx_; }
    double scale_y() const { return sy_; }
    // Page units to device units and back.
    world_point to_device(double x, double y) const;
    world_point to_page(double x, double y) const;
    const page_system& page() const { return page_; }

  private:
    page_system page_;
    double sx_ = 1, sy_ = 1;
};

// Which pages a schematic has.
struct page_presence {
    std::array<bool, 3> folios{}; // a folio holds an occupied cell or a text
    bool nomenclature = false;    // set when any folio is present
    bool terminal_blocks = false; // the schematic has terminal strips
    bool any_folio() const { return folios[0] || folios[1] || folios[2]; }
};
bool folio_present(const schematic& s, int folio);
page_presence compute_page_presence(const schematic& s, bool has_terminal_strips);

// Number of nomenclature pages for a list of `items` lines (35 to a page, 0 for none).
int nomenclature_page_count(int items);

// "2  Page 2/3": the folio number, two blanks, "Page", the page number, "/", the count.
std::string folio_page_label(int folio_number, int page, int count);

// What a printing run takes: the folios, the nomenclature, the terminal-block pages and,
// among those, each strip (in the order of the strip list, 0-based).
struct page_selection {
    std::array<bool, 3> folios{};
    bool nomenclature = false;
    bool terminal_blocks = false;
    std::vector<bool> strips;
    bool any() const {
        return folios[0] || folios[1] || folios[2] || nomenclature || terminal_blocks;
    }
};

// One page of a dossier, in printing order.
struct dossier_page {
    enum class kind { folio, nomenclature, terminal_block };
    kind what = kind::folio;
    int index = 0;     // folio 0..2; nomenclature page 1..N; strip 0.. in the strip list
    std::string label; // for folios only: "2  Page 2/3"; the others make their own
    bool operator==(const dossier_page&) const = default;
};

// The pages of a run: the selected folios (labelled with their running number among the
// selected folios), then the nomenclature pages (at least one when selected, so that the
// title and the comments are printed even for an empty list), then the selected strips.
std::vector<dossier_page> dossier_pages(const page_selection& selection, int nomenclature_items,
                                        int strip_count);

} // namespace pelor
