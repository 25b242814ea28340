#pragma once
// The toolbar's pictures, drawn at run time so that they stay sharp at any screen scale.

#include <QIcon>

namespace pelor {

enum class tool_icon {
    open,
    save,
    preview,
    simulate,
    stop,
    horizontal,
    vertical,
    zoom_out,
    zoom_in,
    text,
    frame,
    erase,
    library,
    photo,
    chronogram,
    undo,
    redo,
};

QIcon make_tool_icon(tool_icon which);

} // namespace pelor
