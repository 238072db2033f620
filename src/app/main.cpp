#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    hw::ParseResult parsed = hw::ParseRunOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "hillwreck: " << parsed.error << "\n" << hw::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << hw::Usage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "hillwreck " << HILLWRECK_VERSION << "\n";
        return 0;
    }
    return hw::RunGame(parsed.options);
}
