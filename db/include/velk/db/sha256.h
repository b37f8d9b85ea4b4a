#pragma once
// SHA-256 (FIPS 180-4), for the password record kept in protected tables.
#include <array>
#include <cstdint>
#include <string_view>

namespace velk::db {

std::array<std::uint8_t, 32> Sha256(std::string_view data);

}  // namespace velk::db
