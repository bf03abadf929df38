#include <iostream>

#include "single/controller/SetupMap.h"

int main() {
    std::cout << dromly::SetupMap::VERSION << std::endl;
    return 0;
}
