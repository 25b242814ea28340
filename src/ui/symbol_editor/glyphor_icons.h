#pragma once
// The pictures of glyphor's toolbar, drawn at run time so that they stay sharp at any scale.

#include <QIcon>

namespace pelor {

enum class glyphor_icon {
    save,
    line,
    rectangle,
    circle,
    connection,
    text,
    horizontal,
    vertical,
    add,
    bin,
    undo,
    redo,
};

QIcon make_glyphor_icon(glyphor_icon which);

} // namespace pelor
