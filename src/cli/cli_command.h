#pragma once
// The commands of trazel-cli. Each command lives in its own file and registers itself with
// a static cli_registrar; main() dispatches on the first argument.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelor::cli {

struct cli_context {
    std::filesystem::path home;    // the program home
    std::vector<std::string> args; // the command's own arguments (after its name)
};

struct cli_command {
    std::string name;
    std::string usage;                          // one line: "NAME ARGS"
    std::string summary;                        // one line, French
    std::function<int(const cli_context&)> run; // exit status
};

std::vector<cli_command>& registry();

struct cli_registrar {
    explicit cli_registrar(cli_command c) { registry().push_back(std::move(c)); }
};

} // namespace pelor::cli
