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

// The writable files of the programs (pelor.ini, the working copies of Temp/, the custom
// library perso/bibliop.sym) live in the home when the home is writable. A home installed
// for every user of a machine is not: each user then has a folder of their own,
// $XDG_DATA_HOME/pelorandix (by default ~/.local/share/pelorandix), made on the first start
// from the home's files.

// True when a file can be created in `dir` (tried, not guessed from permission bits).
bool can_write_in(const std::filesystem::path& dir);

// The per-user folder from the environment values XDG_DATA_HOME and HOME; empty when
// neither is set.
std::filesystem::path user_data_folder(const std::optional<std::string>& xdg_data_home,
                                       const std::optional<std::string>& user_home);

// Makes the per-user folder ready: the folder, its Temp/ and perso/, and copies of the
// home's pelor.ini and perso/bibliop.sym when the user has none yet (a user's own files are
// never replaced). Throws file_error when the folder cannot be made.
void prepare_user_folder(const std::filesystem::path& home, const std::filesystem::path& user);

// Where the writable files are: `home` when writable, else the prepared per-user folder
// (read from this process's environment). When no per-user folder can be had either, the
// home (the programs then say what they could not write).
std::filesystem::path writable_folder(const std::filesystem::path& home);

} // namespace pelor
