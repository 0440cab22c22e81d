// The peer of the start-up benchmark: a C++ program that does nothing, linked as every C++
// program is (the C++ runtime, the maths and C libraries).
#include <string>

int main(int argc, char**) { return std::string(static_cast<std::size_t>(argc) - 1, 'x').size() ? 1 : 0; }
