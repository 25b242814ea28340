// The core's folders use one another in one direction only: what each may include is the
// list below, the same as the libraries core_libraries.cmake links. A new include that
// climbs back up fails here with the file and the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> may_include = {
    {"common", {}},
    {"symbols", {"common"}},
    {"photos", {"common"}},
    {"document", {"common", "symbols"}},
    {"editor", {"common", "symbols", "document"}},
    {"simulator", {"common", "symbols", "document"}},
    {"printing", {"common", "symbols", "document", "editor"}},
    {"symbol_editor", {"common", "symbols"}},
    {"teaching", {"common", "symbols", "document", "editor", "simulator"}},
};

TEST(FolderDependencies, EachCoreFolderIncludesOnlyWhatItMayUse) {
    const fs::path src = fs::path(PELOR_SOURCE_DIR) / "src";
    int files = 0;
    for (const auto& [folder, allowed] : may_include) {
        for (const auto& entry : fs::directory_iterator(src / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const std::string key = "#include \"";
                if (line.rfind(key, 0) != 0) continue;
                const std::size_t slash = line.find('/', key.size());
                if (slash == std::string::npos) continue;
                const std::string used = line.substr(key.size(), slash - key.size());
                if (used == folder) continue;
                EXPECT_TRUE(allowed.count(used))
                    << entry.path().string() << ":" << n << " includes " << used << "/";
            }
        }
    }
    EXPECT_GT(files, 100) << "the core's sources were not found under " << src;
}

} // namespace
