/*
 * Gives each new Object a distinct id, counting from 1, and its own life token.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
// References watch only whether the token has expired; the int is never read.
const std::shared_ptr<const void> MakeLife() { return std::make_shared<int>(0); }
} // namespace

Object::Object() : id_(nextId++), life_(MakeLife()) {}
Object::Object(std::string name) : name_(std::move(name)), id_(nextId++), life_(MakeLife()) {}
Object::~Object() = default;

} // namespace Engine
