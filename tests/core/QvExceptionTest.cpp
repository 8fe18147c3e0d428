/*
 * Checks that ExceptionMessage turns any captured exception into words for the user: an
 * EQvException's message, a standard exception's what text, fixed text for memory failures, and a
 * fallback for thrown values that are not exceptions.
 */
#include "core/QvException.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

template <typename Raise>
std::wstring MessageOf(const Raise& raise) {
    try {
        raise();
    } catch (...) {
        return ExceptionMessage(std::current_exception());
    }
    return L"nothing raised";
}

TEST(QvException, EveryFailureReachesTheUserInWords) {
    EXPECT_EQ(MessageOf([] { throw EQvException(L"Invalid Folder: C:\\gone"); }), L"Invalid Folder: C:\\gone");
    EXPECT_EQ(MessageOf([] { throw std::bad_alloc(); }), L"Not enough memory.");
    EXPECT_EQ(MessageOf([] {
                  std::vector<int> huge;
                  // reserve past max_size throws std::length_error, which must read the same as
                  // bad_alloc.
                  huge.reserve(huge.max_size() + 1);
              }),
              L"Not enough memory.");
    EXPECT_EQ(MessageOf([] { throw std::runtime_error("The device is not ready"); }), L"The device is not ready");
    EXPECT_EQ(MessageOf([] { throw 42; }), L"Unknown error");
}

}  // namespace
