/*
 * Hands the arguments to run(), which ends the process itself, so nothing follows the call.
 */
#include "shell/desktop/run.hpp"

int main(int argc, char** argv) {
    quorvel::shell::desktop::run(argc, argv);
}
