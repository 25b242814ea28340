#include "ui/frame/trazel_app.h"

int main(int argc, char** argv) {
    return pelor::run_trazel(argc, argv);
}
