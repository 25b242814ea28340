#pragma once
// A program home for the window tests: the shipped messages, library, help, macros and
// preferences copied into a temporary folder, with a course folder "cours".

#include "common/message_table.h"
#include "common/user_prompt.h"
#include "document/session.h"
#include "test_support.h"
#include "ui/frame/commande.h"

#include <filesystem>

namespace pelor::test {

struct shipped_home {
    temp_dir dir;
    message_table messages;
    session state;
    scripted_prompt prompt;
    trazel_context ctx{messages, state, prompt, nullptr, nullptr, {}};
    shipped_home() {
        namespace fs = std::filesystem;
        for (const char* f :
             {"texte.rst", "biblio.sym", "biblio1.aid", "Macrocop.mac", "pelor.ini"})
            fs::copy_file(fs::path(PELOR_TEST_HOME) / f, dir / f);
        fs::create_directory(dir / "Temp");
        fs::create_directory(dir / "perso");
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "perso" / "bibliop.sym",
                      dir / "perso" / "bibliop.sym");
        fs::create_directory(dir / "cours");
        fs::copy_file(fs::path(PELOR_TEST_HOME) / "Initiation" / "bibli.su",
                      dir / "cours" / "bibli.su");
        messages.read_messages(dir / "texte.rst", 1, last_trazel_message);
        state.home = dir.path();
        state.course_directory = dir / "cours";
        state.course = {"Cours", "Essai"};
    }
};

} // namespace pelor::test
