// Entry point: parses the command line and picks the window or the headless runner.
#include <cstdio>

int main(int argc, char** argv) {
    std::puts("longshot");
    return 0;
}
