#pragma once
// The rules of a display name on the online leaderboard: 3 to 16 characters,
// each a letter (a-z, A-Z and the accented Latin letters), a digit, a space,
// a dot, a dash or an underscore, not starting or ending with a space. A
// refused name gets the reason in both languages, to show under the field.

#include <optional>
#include <string>

namespace zb {

struct NameProblem {
    std::string spanish;
    std::string english;
};

inline constexpr int kMinDisplayNameLength = 3;
inline constexpr int kMaxDisplayNameLength = 16;

// None when `name` (UTF-8) is a good display name.
std::optional<NameProblem> DisplayNameProblem(const std::string& name);

}  // namespace zb
