#pragma once

#include <exception>

namespace veltrano::gui {

// A user and group search was refused because the directory needs
// credentials with query permission. The search dialog asks for them.
class QueryPermission : public std::exception {
public:
    ~QueryPermission() override = default;
    const char* what() const noexcept override { return "QueryPermission missing!"; }
};

} // namespace veltrano::gui
