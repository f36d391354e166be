#pragma once
// Form fields written as an "application/x-www-form-urlencoded" body:
// name=value pairs joined by '&', in the given order, every byte outside
// A-Z a-z 0-9 - . _ ~ percent-encoded and spaces as '+'.

#include <string>
#include <string_view>
#include <vector>

namespace engine::web {

struct FormField {
    std::string name;
    std::string value;
};

std::string FormEncode(std::string_view text);
std::string FormBody(const std::vector<FormField>& fields);

}  // namespace engine::web
