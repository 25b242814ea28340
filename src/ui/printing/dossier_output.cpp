#include "ui/printing/dossier_output.h"

#include "common/record_file.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace pelor {

namespace {

// Screen pixels per inch, the unit of the cosmetic line widths.
constexpr double screen_dpi = 96.0;
constexpr int pdf_resolution = 1200;
// The PDF page keeps a white border, as a printer's printable area does, so that the frame
// lies wholly on the paper.
constexpr double pdf_margin_mm = 5;

// Sets the dossier's page style for one device and puts the previous one back.
class style_for_device {
  public:
    style_for_device(dossier& d, const page_style& style) : d_(d), saved_(d.ctx.style) {
        d.ctx.style = style;
    }
    ~style_for_device() { d_.ctx.style = saved_; }
    style_for_device(const style_for_device&) = delete;
    style_for_device& operator=(const style_for_device&) = delete;

  private:
    dossier& d_;
    page_style saved_;
};

} // namespace

void paint_dossier_page(QPainter& painter, const QRectF& target, const dossier& d,
                        const dossier_page& page, double pixel_scale) {
    painter.save();
    painter.resetTransform();
    painter.fillRect(target, Qt::white);
    const page_system sys = page_coordinates(d.margins);
    QTransform t;
    t.translate(target.left(), target.top());
    t.scale(target.width() / sys.width, target.height() / sys.height);
    t.translate(-sys.left, -sys.top);
    painter.setTransform(t);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QtSurface surface(painter, pixel_scale);
    draw_dossier_page(surface, d, page);
    painter.restore();
}

std::string write_dossier_pdf(const std::filesystem::path& file, dossier& d,
                              const std::vector<dossier_page>& pages, const std::string& title) {
    if (pages.empty()) return "aucune page";
    const style_for_device style(d, sheet_style(sheet_height_mm - 2 * pdf_margin_mm, d.margins));
    const std::filesystem::path part = temporary_beside(file);
    {
        QPdfWriter writer(qpath(part));
        writer.setResolution(pdf_resolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                        QMarginsF(pdf_margin_mm, pdf_margin_mm, pdf_margin_mm, pdf_margin_mm),
                        QPageLayout::Millimeter));
        writer.setTitle(qs(title));
        writer.setCreator(QStringLiteral("PELORANDIX 3.0"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            QFile::remove(qpath(part));
            return "ouverture impossible";
        }
        const QRectF target(0, 0, writer.width(), writer.height());
        bool first = true;
        for (const dossier_page& page : pages) {
            if (!first) writer.newPage();
            first = false;
            paint_dossier_page(painter, target, d, page, pdf_resolution / screen_dpi);
        }
        if (!painter.end()) {
            QFile::remove(qpath(part));
            return "écriture interrompue";
        }
    }
    std::error_code ec;
    if (std::filesystem::file_size(part, ec) == 0 || ec) {
        std::filesystem::remove(part, ec);
        return "fichier vide";
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        const std::string why = ec.message();
        std::filesystem::remove(part, ec);
        return why;
    }
    return {};
}

std::vector<std::filesystem::path> write_dossier_png(const std::filesystem::path& folder,
                                                     dossier& d,
                                                     const std::vector<dossier_page>& pages,
                                                     double dots_per_mm) {
    const style_for_device style(d, sheet_style(sheet_height_mm, d.margins));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error(folder.string() + " : " + ec.message());
    std::vector<std::filesystem::path> files;
    const int w = static_cast<int>(sheet_width_mm * dots_per_mm);
    const int h = static_cast<int>(sheet_height_mm * dots_per_mm);
    int n = 0;
    for (const dossier_page& page : pages) {
        QImage image(w, h, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(dots_per_mm * 1000));
        image.setDotsPerMeterY(static_cast<int>(dots_per_mm * 1000));
        {
            QPainter painter(&image);
            paint_dossier_page(painter, QRectF(0, 0, w, h), d, page);
        }
        char name[32];
        std::snprintf(name, sizeof name, "page-%02d.png", ++n);
        const auto file = folder / name;
        if (!image.save(qpath(file), "PNG"))
            throw std::runtime_error(file.string() + " : écriture impossible");
        files.push_back(file);
    }
    return files;
}

page_style printer_style(const QPrinter& printer, bool margins) {
    const QRectF mm = printer.pageRect(QPrinter::Millimeter);
    return sheet_style(mm.height() > 0 ? mm.height() : sheet_height_mm, margins);
}

bool print_dossier(QPrinter& printer, dossier& d, const std::vector<dossier_page>& pages) {
    const style_for_device style(d, printer_style(printer, d.margins));
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRectF target(0, 0, printer.width(), printer.height());
    const double dots = printer.resolution() / screen_dpi;
    bool first = true;
    for (const dossier_page& page : pages) {
        if (!first && !printer.newPage()) break;
        first = false;
        paint_dossier_page(painter, target, d, page, dots);
    }
    return painter.end();
}

} // namespace pelor
