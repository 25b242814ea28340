#pragma once
// Dossier pages on Qt devices: the preview picture, the printer, PDF files and images.
// Each device is only a different target for the same page drawing; the page system is
// mapped onto the target rectangle across and down independently.

#include "printing/dossier.h"

#include <QRectF>
#include <filesystem>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace pelor {

// Paints a page onto `target` (device units of the painter): white background, then the
// page. `pixel_scale` widens cosmetic lines on high-resolution devices (dots per screen
// pixel).
void paint_dossier_page(QPainter& painter, const QRectF& target, const dossier& d,
                        const dossier_page& page, double pixel_scale = 1.0);

// The writers below size the page texts for their device: they set the dossier's style
// for the time of the writing and put it back.

// Writes the pages to an A4 landscape PDF: vector drawing, real text, fonts embedded. The
// file is written beside its destination and renamed at the end, so a failure leaves any
// earlier file as it was. Returns an empty text, or what went wrong.
std::string write_dossier_pdf(const std::filesystem::path& file, dossier& d,
                              const std::vector<dossier_page>& pages, const std::string& title);

// Writes one PNG per page into `folder` (page-01.png, ...) at `dots_per_mm`. Returns the
// files written, or throws std::runtime_error with what went wrong.
std::vector<std::filesystem::path> write_dossier_png(const std::filesystem::path& folder,
                                                     dossier& d,
                                                     const std::vector<dossier_page>& pages,
                                                     double dots_per_mm = 6);

// Prints the pages as one document on a printer that is ready (landscape, target chosen).
// Returns false when the printer could not start the document.
bool print_dossier(QPrinter& printer, dossier& d, const std::vector<dossier_page>& pages);

// The style of a page on the printer's printable area.
page_style printer_style(const QPrinter& printer, bool margins);

} // namespace pelor
