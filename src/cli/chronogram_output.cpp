#include "cli/chronogram_output.h"

#include "cli/gui_application.h"

#include "common/codepage.h"
#include "ui/common/qt_surface.h"
#include "ui/common/qt_text.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <fstream>

namespace pelor::cli {

namespace fs = std::filesystem;

namespace {

// Pixels per millimetre of the PNG (about 200 dots per inch).
constexpr double png_pixels_per_mm = 8.0;
// Units per millimetre of the SVG's user space.
constexpr double svg_units_per_mm = 4.0;

void paint(QPainter& painter, double pixels_per_mm, double pixel_scale,
           const chronogram_recording& recording) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setTransform(QtSurface::world_transform(0, 0, pixels_per_mm));
    QtSurface s(painter, pixel_scale);
    recording.draw(s);
}

} // namespace

std::optional<chronogram_format> chronogram_format_of(const fs::path& out) {
    const std::string ext = cp1252_lower(out.extension().string());
    if (ext == ".csv") return chronogram_format::csv;
    if (ext == ".svg") return chronogram_format::svg;
    if (ext == ".png") return chronogram_format::png;
    if (ext == ".pdf") return chronogram_format::pdf;
    return std::nullopt;
}

std::string write_chronogram_output(const fs::path& out, chronogram_format format,
                                    const chronogram_recording& recording) {
    const std::string cannot = "impossible d'écrire " + out.string();
    if (format == chronogram_format::csv) {
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        if (!f) return cannot;
        recording.write_csv(f);
        f.flush();
        return f ? std::string() : cannot;
    }

    const auto app = ensure_gui_application();
    const double w = recording.width(), h = recording.height();
    switch (format) {
    case chronogram_format::png: {
        QImage image(static_cast<int>(std::ceil(w * png_pixels_per_mm)),
                     static_cast<int>(std::ceil(h * png_pixels_per_mm)), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // Lines two pixels wide: a quarter of a millimetre, as on paper.
            paint(painter, png_pixels_per_mm, 2.0, recording);
        }
        return image.save(qpath(out), "PNG") ? std::string() : cannot;
    }
    case chronogram_format::svg: {
        QSvgGenerator svg;
        svg.setFileName(qpath(out));
        svg.setSize(QSize(static_cast<int>(std::ceil(w * svg_units_per_mm)),
                          static_cast<int>(std::ceil(h * svg_units_per_mm))));
        svg.setViewBox(QRectF(0, 0, w * svg_units_per_mm, h * svg_units_per_mm));
        svg.setResolution(static_cast<int>(std::lround(svg_units_per_mm * 25.4)));
        svg.setTitle(QStringLiteral("Chronogramme"));
        QPainter painter;
        if (!painter.begin(&svg)) return cannot;
        paint(painter, svg_units_per_mm, 1.0, recording);
        painter.end();
        return fs::exists(out) ? std::string() : cannot;
    }
    case chronogram_format::pdf: {
        QPdfWriter pdf(qpath(out));
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QStringLiteral("Chronogramme"));
        QPainter painter;
        if (!painter.begin(&pdf)) return cannot;
        paint(painter, 600 / 25.4, 600 / 96.0, recording);
        painter.end();
        return fs::exists(out) ? std::string() : cannot;
    }
    case chronogram_format::csv:
        break;
    }
    return cannot;
}

} // namespace pelor::cli
