#include "ui/symbol_editor/glyphor_app.h"

int main(int argc, char** argv) {
    return pelor::run_glyphor(argc, argv);
}
