/*
 * Passes the arguments, without the program's name, to DataTool and exits with its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "DataTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return dromly::datatool::DataTool::run(args, std::cout, std::cerr);
}
