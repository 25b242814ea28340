#include "common/program_home.h"

#include "common/file_error.h"
#include "common/file_lookup.h"

#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <unistd.h>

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

bool can_write_in(const fs::path& dir) {
    std::random_device rd;
    const fs::path probe = dir / (".pelor-essai-" + std::to_string(rd()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    std::error_code ec;
    fs::remove(probe, ec);
    return true;
}

fs::path user_data_folder(const std::optional<std::string>& xdg_data_home,
                          const std::optional<std::string>& user_home) {
    // An XDG value that is not an absolute path is to be ignored.
    if (xdg_data_home && !xdg_data_home->empty() && fs::path(*xdg_data_home).is_absolute())
        return fs::path(*xdg_data_home) / "pelorandix";
    if (user_home && !user_home->empty())
        return fs::path(*user_home) / ".local" / "share" / "pelorandix";
    return {};
}

void prepare_user_folder(const fs::path& home, const fs::path& user) {
    std::error_code ec;
    for (const fs::path& dir : {user, user / "Temp", user / "perso"}) {
        fs::create_directories(dir, ec);
        if (ec) throw_file_error(dir, ec);
    }
    const auto copy_once = [&](const fs::path& from, const fs::path& to) {
        std::error_code e;
        if (fs::exists(to, e) || !fs::exists(from, e)) return;
        fs::copy_file(from, to, e);
        if (e) throw_file_error(to, e);
        // The copy belongs to the user, whatever the installed file's mode.
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        e);
    };
    copy_once(resolve_nocase(home, "pelor.ini"), user / "pelor.ini");
    copy_once(resolve_path_nocase(home, "perso/bibliop.sym"), user / "perso" / "bibliop.sym");
}

fs::path writable_folder(const fs::path& home) {
    if (can_write_in(home)) return home;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* user_home = std::getenv("HOME");
    const fs::path user =
        user_data_folder(xdg ? std::optional<std::string>(xdg) : std::nullopt,
                         user_home ? std::optional<std::string>(user_home) : std::nullopt);
    if (user.empty()) return home;
    try {
        prepare_user_folder(home, user);
    } catch (const file_error&) {
        return home;
    }
    return user;
}

} // namespace pelor
