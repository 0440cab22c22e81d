#pragma once
// How many CPUs this process may run on: its affinity mask where the system has one (a
// container, `taskset` or a phone's scheduler often allows fewer than the machine has), else the
// hardware's count. Thread pools and split work size themselves from it, since workers beyond it
// only wait for one another.

namespace Engine {

// At least 1. Asked again on each call, so a changed affinity is seen.
unsigned UsableCpuCount();

} // namespace Engine
