#pragma once
// Every test case starts from a process as a fresh run would find it, so that a test binary passes
// whole, in any order, as well as one case per process: the engine's state is a new context for
// each case, and the layers above add what they must undo after one.

namespace TestSupport {

// Runs `reset` after every case, after the case's fixture is gone and before the case's engine
// context goes (the framework's statics may still name engine objects).
void AfterEveryCase(void (*reset)());

} // namespace TestSupport
