#pragma once
// The program home: the folder that holds the executables and every shipped file
// (texte.rst, biblio.sym, Macrocop.mac, pelor.ini, Temp/, perso/, the course folders...).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelor {

// Chooses the home: the value of a "--home DIR" (or "--home=DIR") argument, else the
// PELORANDIX_HOME environment value when not empty, else the executable's folder.
std::filesystem::path resolve_home(const std::vector<std::string>& args,
                                   const std::optional<std::string>& env_value,
                                   const std::filesystem::path& executable_dir);

// The same, reading the environment of this process.
std::filesystem::path resolve_home(const std::vector<std::string>& args,
                                   const std::filesystem::path& executable_dir);

// Removes "--home DIR" / "--home=DIR" from an argument list (for programs that parse the
// rest themselves).
std::vector<std::string> without_home_argument(const std::vector<std::string>& args);

} // namespace pelor
