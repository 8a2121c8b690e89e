// The run-time library's exception classes: a message text, and the standard kinds the program names.
#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), FMessage(message) {}

    const std::string& Message() const { return FMessage; }
    void SetMessage(const std::string& message) { FMessage = message; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A text that is not a number or a date of the form asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A list index out of range, or a list operation that is not allowed.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// The same for string lists, also a duplicate in a sorted list that refuses them.
class EStringListError : public EListError {
public:
    using EListError::EListError;
};

// A value or index outside the range it must lie in.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class EComponentError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened, created, read or written.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EThread : public Exception {
public:
    using Exception::Exception;
};

// The silent exception: ends the current action after the user has already been told why.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

[[noreturn]] void Abort();

}  // namespace rtl
