#pragma once
// glyphor's program folder: the perso/ folder of trazel's home, where its texte.rst and the
// custom library bibliop.sym live, and where the glyphor executable is installed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelor {

// "--home DIR" (or the PELORANDIX_HOME value) names trazel's home: the folder is its perso/
// (any letter case). Without either, the folder of the executable.
std::filesystem::path glyphor_program_folder(const std::vector<std::string>& args,
                                             const std::optional<std::string>& env_value,
                                             const std::filesystem::path& executable_dir);

} // namespace pelor
