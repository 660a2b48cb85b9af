/*
 * Hashes text given in pieces by cutting it into fixed blocks of kBlock bytes, so the value
 * depends only on the bytes and their length, not on where the pieces were cut. Bytes short of a
 * block wait in partial_ until the next add or value().
 */
#include "platform/text/text_digest.h"

#include <algorithm>
#include <functional>

namespace platform {

void TextDigest::mix(std::string_view block) {
    state_ = (state_ ^ std::hash<std::string_view>{}(block)) * 0x100000001b3ULL;
}

// A held partial block is filled first; whole blocks are mixed straight from the input, and any
// tail shorter than a block is kept for later.
void TextDigest::add(std::string_view bytes) {
    length_ += bytes.size();
    if (!partial_.empty()) {
        const std::size_t take = std::min(kBlock - partial_.size(), bytes.size());
        partial_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (partial_.size() < kBlock) return;
        mix(partial_);
        partial_.clear();
    }
    for (; bytes.size() >= kBlock; bytes.remove_prefix(kBlock))
        mix(bytes.substr(0, kBlock));
    partial_.assign(bytes);
}

std::uint64_t TextDigest::value() const {
    std::uint64_t h = state_;
    if (!partial_.empty()) h = (h ^ std::hash<std::string_view>{}(partial_)) * 0x100000001b3ULL;
    return h ^ (length_ * 0x9e3779b97f4a7c15ULL);
}

} // namespace platform
