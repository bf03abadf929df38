#pragma once

#include <cstdint>

namespace dromly::bench {

// Every allocation of the program through new, counted for the benchmarks
// whose frames must make none (the program's new and delete are replaced).
std::int64_t allocationsSoFar();

}  // namespace dromly::bench
