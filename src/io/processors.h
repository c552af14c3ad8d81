// How many processors this process may run on: fewer than the machine has
// when an affinity mask (taskset, a container's CPU set) holds it to some.
#pragma once

namespace zuk {

unsigned usable_processors();

}  // namespace zuk
