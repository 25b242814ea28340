#pragma once
// Replacing several files as one: either every file takes its new content (or goes), or,
// when anything fails, every file is left as it was.

#include "common/record_file.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace pelor {

struct file_change {
    std::filesystem::path target;
    std::optional<bytes> data; // none: the file must not exist afterwards
};

// Every new content is first written beside its target, then the previous files are moved
// aside and the new ones put in place; a failure puts the previous files back. A folder
// where a file should be is refused. Throws file_error.
void replace_files(const std::vector<file_change>& changes);

} // namespace pelor
