#pragma once
// A 64-bit digest of a text that may come in pieces of any size: the same bytes give the same
// digest however they were cut, so a text can be digested as it is read (on the reading thread)
// and compared with the digest of the whole text later.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TextDigest {
  public:
    void add(std::string_view bytes);
    std::uint64_t value() const;

  private:
    // Whole blocks are digested where they lie; only a block cut between two pieces is copied.
    static constexpr std::size_t kBlock = std::size_t(1) << 20;
    void mix(std::string_view block);
    std::uint64_t state_ = 0xcbf29ce484222325ULL;
    std::uint64_t length_ = 0;
    std::string partial_;
};

} // namespace platform
