// clang-format off
#include <windows.h>
#include <bcrypt.h>
// clang-format on

#include <algorithm>
#include <limits>

#include "core/UniqueResource.h"
#include "icc/Md5.h"

namespace {

void CloseAlgorithm(BCRYPT_ALG_HANDLE algorithm) noexcept { BCryptCloseAlgorithmProvider(algorithm, 0); }
void DestroyHash(BCRYPT_HASH_HANDLE hash) noexcept { BCryptDestroyHash(hash); }

using UniqueAlgorithm = UniqueResource<BCRYPT_ALG_HANDLE, &CloseAlgorithm>;
using UniqueHash = UniqueResource<BCRYPT_HASH_HANDLE, &DestroyHash>;

bool Succeeded(NTSTATUS status) { return status >= 0; }

}  // namespace

// BCryptHash exists only from Windows 10; the create, hash-data and finish
// calls run on every supported version.
std::optional<TMd5Digest> Md5(std::span<const TByteSpan> pieces) {
    BCRYPT_ALG_HANDLE algorithmHandle = nullptr;
    if (!Succeeded(BCryptOpenAlgorithmProvider(&algorithmHandle, BCRYPT_MD5_ALGORITHM, nullptr, 0))) {
        return std::nullopt;
    }
    const UniqueAlgorithm algorithm(algorithmHandle);

    BCRYPT_HASH_HANDLE hashHandle = nullptr;
    if (!Succeeded(BCryptCreateHash(algorithm.Get(), &hashHandle, nullptr, 0, nullptr, 0, 0))) return std::nullopt;
    const UniqueHash hash(hashHandle);

    for (const TByteSpan piece : pieces) {
        // The call takes a 32-bit count and a non-const pointer that it only reads.
        for (std::size_t done = 0; done < piece.size();) {
            const ULONG count =
                static_cast<ULONG>(std::min<std::size_t>(piece.size() - done, std::numeric_limits<ULONG>::max()));
            if (!Succeeded(BCryptHashData(hash.Get(), const_cast<PUCHAR>(piece.data() + done), count, 0))) {
                return std::nullopt;
            }
            done += count;
        }
    }
    TMd5Digest digest;
    if (!Succeeded(BCryptFinishHash(hash.Get(), digest.data(), static_cast<ULONG>(digest.size()), 0))) {
        return std::nullopt;
    }
    return digest;
}
