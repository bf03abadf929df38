#include <iostream>
#include <string>

#include "RenderDemo.h"
#include "single/controller/SetupMap.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--render-demo")
        return runRenderDemo(argc > 2 ? argv[2] : "");
    std::cout << dromly::SetupMap::VERSION << std::endl;
    return 0;
}
