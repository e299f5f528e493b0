// SHA-256, for identifiers that must not reveal what they were made from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;
    static Digest Hash(std::string_view data);
    /// The digest in lower-case hex (64 characters).
    static std::string HexHash(std::string_view data);
};

}  // namespace engine
