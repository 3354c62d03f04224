#pragma once

// The processors a program may use.

namespace tarnuk {

// The processors the calling thread may run on: those of its affinity (taskset, a container's
// CPU set), not all the machine has. At least 1.
unsigned UsableProcessors();

} // namespace tarnuk
