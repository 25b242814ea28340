#include "document/file_names.h"

#include <gtest/gtest.h>

using namespace pelor;

TEST(FileNames, SavingPutsThePatternExtension) {
    struct Case {
        const char* name;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"plan", "*.sch", "plan.sch"},
        {"plan.sch", "*.sch", "plan.sch"},
        {"plan.txt", "*.sch", "plan.sch"},
        {"plan.v2.sch", "*.sch", "plan.sch"}, // from the first dot
        {"plan.SCH", "*.sch", "plan.sch"},
        {"exercice", "*.exo", "exercice.exo"},
        {".sch", "*.sch", ".sch"}, // E alone: refused by the dialog
        {".txt", "*.sch", ".sch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(save_file_name(c.name, c.pattern), c.expected);
    }
}

TEST(FileNames, OpeningNeedsAnAllowedExtension) {
    struct Case {
        const char* name;
        const char* pattern;
        bool allowed;
    };
    const Case cases[] = {
        {"a.sch", "*.sch", true},  {"a.SCH", "*.sch", true},       {"a.Sch", "*.sch", false},
        {"a.exo", "*.sch", false}, {"a.exo", "*.exo;*.sch", true}, {"a.SCH", "*.exo;*.sch", true},
        {"sch", "*.sch", false},   {"a.sch ", "*.sch", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open_extension_allowed(c.name, c.pattern), c.allowed);
    }
    EXPECT_TRUE(matches_pattern("PLAN.Sch", "*.exo;*.sch"));
    EXPECT_FALSE(matches_pattern(".sch", "*.sch"));
    EXPECT_FALSE(matches_pattern("plan.schx", "*.sch"));
}

TEST(FileNames, TypedNamesMayNameAFolder) {
    struct Case {
        const char* typed;
        const char* folder;
        const char* file;
        bool has_folder;
    };
    const Case cases[] = {
        {"plan", "/cours/tp", "plan", false},
        {"plan.sch", "/cours/tp", "plan.sch", false},
        {"../x/plan", "/cours/x", "plan", true},
        {"sous/plan.sch", "/cours/tp/sous", "plan.sch", true},
        {"/autre/dossier/plan", "/autre/dossier", "plan", true},
        {"/plan", "/", "plan", true},
        {"dossier/", "/cours/tp/dossier", "", true},
        {"./../../racine.sch", "/", "racine.sch", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const typed_name t = split_typed_name("/cours/tp", c.typed);
        EXPECT_EQ(t.folder, std::filesystem::path(c.folder));
        EXPECT_EQ(t.file, c.file);
        EXPECT_EQ(t.has_folder, c.has_folder);
    }
}
