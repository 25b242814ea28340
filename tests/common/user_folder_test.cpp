// The writable files of a shared, read-only installation live in each user's own folder.

#include "common/program_home.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace pelor;
using pelor::test::temp_dir;
namespace fs = std::filesystem;

TEST(UserFolder, WhereTheWritableFilesGo) {
    temp_dir dir;
    EXPECT_TRUE(can_write_in(dir.path()));
    EXPECT_TRUE(fs::is_empty(dir.path())) << "the probe leaves nothing behind";
    EXPECT_FALSE(can_write_in("/proc")) << "not even root writes there";
    EXPECT_FALSE(can_write_in(dir / "absent"));

    const struct {
        std::optional<std::string> xdg, home;
        const char* folder;
    } cases[] = {
        {"/data/x", "/home/a", "/data/x/pelorandix"},
        {"", "/home/a", "/home/a/.local/share/pelorandix"},
        {"relatif", "/home/a", "/home/a/.local/share/pelorandix"},
        {std::nullopt, "/home/a", "/home/a/.local/share/pelorandix"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(user_data_folder(c.xdg, c.home), fs::path(c.folder)) << c.folder;
}

TEST(UserFolder, MadeFromTheHomeOnceAndThenTheUsersOwn) {
    temp_dir home, user;
    fs::create_directories(home / "perso");
    test::write_bytes(home / "pelor.ini", "blanc\r\nfin\r\n");
    test::write_bytes(home / "perso" / "bibliop.sym", "FIN");
    const fs::path mine = user / "share" / "pelorandix";
    prepare_user_folder(home.path(), mine);
    EXPECT_TRUE(fs::is_directory(mine / "Temp"));
    EXPECT_EQ(test::read_bytes(mine / "pelor.ini"), "blanc\r\nfin\r\n");
    EXPECT_EQ(test::read_bytes(mine / "perso" / "bibliop.sym"), "FIN");

    // The user's preferences and symbols are kept at the next start.
    test::write_bytes(mine / "pelor.ini", "gris\r\nfin\r\n");
    test::write_bytes(mine / "perso" / "bibliop.sym", "mes symboles");
    prepare_user_folder(home.path(), mine);
    EXPECT_EQ(test::read_bytes(mine / "pelor.ini"), "gris\r\nfin\r\n");
    EXPECT_EQ(test::read_bytes(mine / "perso" / "bibliop.sym"), "mes symboles");

    // A writable home keeps everything.
    EXPECT_EQ(writable_folder(home.path()), home.path());
}
