// trazel-cli: trazel's rules without windows, for scripts and tests.

#include "cli/cli_command.h"
#include "common/program_home.h"

#include <algorithm>
#include <iostream>

namespace pelor::cli {

// A function-local static, so registrars defined in other files can add commands during static
// initialisation whatever order the files are initialised in.
std::vector<cli_command>& registry() {
    static std::vector<cli_command> commands;
    return commands;
}

} // namespace pelor::cli

namespace {

std::filesystem::path executable_dir() {
    std::error_code ec;
    // Uses the Linux /proc/self/exe link; if it cannot be read, the current directory stands in.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

void print_usage(std::ostream& out) {
    out << "Utilisation : trazel-cli [--home DOSSIER] COMMANDE [ARGUMENTS]\n\n"
           "Outil en ligne de commande de PELORANDIX 3.0 (sans fenêtre).\n\n"
           "Options :\n"
           "  --home DOSSIER   dossier du programme (sinon PELORANDIX_HOME, sinon le dossier\n"
           "                   de l'exécutable)\n"
           "  --version        affiche la version et s'arrête\n"
           "  --help           affiche cette aide et s'arrête\n";
    // A copy, so sorting for display leaves the registry's order untouched.
    auto commands = pelor::cli::registry();
    if (commands.empty()) return;
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    out << "\nCommandes :\n";
    for (const auto& c : commands)
        out << "  " << c.usage << "\n      " << c.summary << '\n';
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> all(argv + 1, argv + argc);
    // The home argument is removed before the command is looked up, while resolve_home below still
    // gets the full list.
    auto args = pelor::without_home_argument(all);
    if (args.empty()) {
        print_usage(std::cerr);
        return 2;
    }
    const std::string cmd = args.front();
    // Version and help are recognised only as the first argument left after the home option.
    if (cmd == "--version" || cmd == "-V") {
        std::cout << "trazel-cli (PELORANDIX) 3.0\n";
        return 0;
    }
    if (cmd == "--help" || cmd == "-h") {
        print_usage(std::cout);
        return 0;
    }
    // The first registered command with a matching name runs. Any std::exception escaping it is
    // printed with the command name and exits with 1.
    for (const auto& c : pelor::cli::registry()) {
        if (c.name != cmd) continue;
        pelor::cli::cli_context ctx;
        ctx.home = pelor::resolve_home(all, executable_dir());
        ctx.args.assign(args.begin() + 1, args.end());
        try {
            return c.run(ctx);
        } catch (const std::exception& e) {
            std::cerr << "trazel-cli " << cmd << " : " << e.what() << '\n';
            return 1;
        }
    }
    // An unknown command prints the usage to standard error and exits with 2.
    std::cerr << "trazel-cli : commande inconnue « " << cmd << " »\n\n";
    print_usage(std::cerr);
    return 2;
}
