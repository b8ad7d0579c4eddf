// Exceptions of the class library: every error a handler may raise derives from Exception,
// whose Message is what the application's exception display shows.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A form description that cannot be read or that names what does not exist.
class EReadError : public Exception {
  public:
    using Exception::Exception;
};

// A resource missing from the executable.
class EResNotFound : public Exception {
  public:
    using Exception::Exception;
};
