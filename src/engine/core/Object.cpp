/*
 * Gives each Object a life token and an id counted from 1, since Ref uses 0 for none.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<char>(0)), id_(g_nextInstanceId++) {}

Object::~Object() = default;

}  // namespace engine
