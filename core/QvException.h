#pragma once

#include <exception>
#include <string>

// The library's exception: failures a user can cause (a missing file, a
// folder that does not exist) are raised as this and reach the application's
// handler, which shows Message() to the user.
class EQvException : public std::exception {
public:
    explicit EQvException(std::wstring message);

    const std::wstring& Message() const noexcept { return fMessage; }

    // The message as UTF-8, for logs and for test failure output.
    const char* what() const noexcept override { return fMessageUtf8.c_str(); }

private:
    std::wstring fMessage;
    std::string fMessageUtf8;
};

// The message of an exception as the user sees it: the library's own
// message, or what happened in words for the standard library's failures.
std::wstring ExceptionMessage(const std::exception_ptr& error);
