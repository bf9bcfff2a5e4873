// Prints the stored form of a plain text for a key, to paste beside the call that reads it.
#include <cstdio>

#include "HexText.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-scrambled PLAIN KEY\n");
        return 2;
    }
    std::printf("%s\n", ScrambledText(argv[1], argv[2]).c_str());
    return 0;
}
