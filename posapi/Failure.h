#pragma once

#include <stdexcept>
#include <string>

namespace posapi {

// The one failure class of the system. Its message is plain English (UTF-8)
// and is shown to the user as it stands, so it must say what went wrong and where.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace posapi
