#include "symbol_editor/program_folder.h"

#include "common/file_lookup.h"
#include "common/program_home.h"

namespace pelor {

std::filesystem::path glyphor_program_folder(const std::vector<std::string>& args,
                                             const std::optional<std::string>& env_value,
                                             const std::filesystem::path& executable_dir) {
    const std::filesystem::path home = resolve_home(args, env_value, {});
    if (home.empty()) return executable_dir;
    return resolve_nocase(home, "perso");
}

} // namespace pelor
