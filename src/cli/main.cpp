// huebench-cli: the program's color and image core without a window.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::puts("usage: huebench-cli COMMAND [ARGS]\n\ncommands are added as the core grows");
        return argc < 2 ? 1 : 0;
    }
    std::fprintf(stderr, "huebench-cli: unknown command '%s' (try --help)\n", argv[1]);
    return 1;
}
