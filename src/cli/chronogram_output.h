#pragma once
// The chronogram recorded by `trazel-cli simulate --chronogram OUT`, written by the
// extension of OUT: a table (.csv) or a drawing (.svg, .png, .pdf).

#include "simulator/chronogram_recording.h"

#include <filesystem>
#include <optional>
#include <string>

namespace pelor::cli {

enum class chronogram_format { csv, svg, png, pdf };

// By the extension, whatever its letter case; none for another extension.
std::optional<chronogram_format> chronogram_format_of(const std::filesystem::path& out);

// Writes the file; returns what went wrong, empty on success.
std::string write_chronogram_output(const std::filesystem::path& out, chronogram_format format,
                                    const chronogram_recording& recording);

} // namespace pelor::cli
