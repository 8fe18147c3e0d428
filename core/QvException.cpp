/*
 * Builds the library's exception with a UTF-8 copy of its message, and turns any caught exception
 * into text for the user.
 */
#include "core/QvException.h"

#include <new>
#include <stdexcept>

#include "core/TextConvert.h"

namespace {

constexpr wchar_t NotEnoughMemory[] = L"Not enough memory.";

}  // namespace

// fMessage is declared first, so it is already filled when the UTF-8 copy is made from it.
EQvException::EQvException(std::wstring message) : fMessage(std::move(message)), fMessageUtf8(Utf16ToUtf8(fMessage)) {}

std::wstring ExceptionMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const EQvException& qvError) {
        return qvError.Message();
    } catch (const std::bad_alloc&) {
        return NotEnoughMemory;
    } catch (const std::length_error&) {
        // A container asked for more than it can ever hold.
        return NotEnoughMemory;
    } catch (const std::exception& other) {
        return Utf8ToUtf16(other.what());
    } catch (...) {
        return L"Unknown error";
    }
}
