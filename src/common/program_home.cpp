#include "common/program_home.h"

#include <cstdlib>

namespace pelor {

namespace fs = std::filesystem;

fs::path resolve_home(const std::vector<std::string>& args,
                      const std::optional<std::string>& env_value, const fs::path& executable_dir) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--home" && i + 1 < args.size()) return fs::path(args[i + 1]);
        if (args[i].rfind("--home=", 0) == 0 && args[i].size() > 7)
            return fs::path(args[i].substr(7));
    }
    if (env_value && !env_value->empty()) return fs::path(*env_value);
    return executable_dir;
}

fs::path resolve_home(const std::vector<std::string>& args, const fs::path& executable_dir) {
    const char* env = std::getenv("PELORANDIX_HOME");
    return resolve_home(args, env ? std::optional<std::string>(env) : std::nullopt, executable_dir);
}

std::vector<std::string> without_home_argument(const std::vector<std::string>& args) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--home") {
            ++i;
            continue;
        }
        if (args[i].rfind("--home=", 0) == 0) continue;
        out.push_back(args[i]);
    }
    return out;
}

} // namespace pelor
