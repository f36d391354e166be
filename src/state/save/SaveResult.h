#pragma once
// The outcome of an operation on save data that can fail on outside input:
// either a value or a readable error message. Nothing here throws.

#include <string>
#include <utility>
#include <variant>

namespace zb {

struct SaveError {
    std::string message;
};

template <typename T> class SaveResult {
public:
    SaveResult(T value) : state_(std::move(value)) {}
    SaveResult(SaveError error) : state_(std::move(error)) {}

    static SaveResult Fail(std::string message) { return SaveResult(SaveError{std::move(message)}); }

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return std::get<T>(state_); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }

    // Only valid when !ok().
    const std::string& error() const { return std::get<SaveError>(state_).message; }

private:
    std::variant<T, SaveError> state_;
};

// For operations that produce nothing but can fail.
struct SaveDone {};
using SaveStatus = SaveResult<SaveDone>;

}  // namespace zb
