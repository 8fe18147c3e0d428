/*
 * Computes the MD5 with nettle, feeding the pieces in order to one context; it never returns
 * nothing.
 */
#include <nettle/md5.h>

#include "icc/Md5.h"

std::optional<TMd5Digest> Md5(std::span<const TByteSpan> pieces) {
    md5_ctx context;
    md5_init(&context);
    for (const TByteSpan piece : pieces) md5_update(&context, piece.size(), piece.data());
    TMd5Digest digest;
    md5_digest(&context, digest.size(), digest.data());
    return digest;
}
