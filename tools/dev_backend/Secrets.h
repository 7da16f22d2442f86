#pragma once
// Password hashes, random tokens and comparisons that do not leak timing, all on libsodium.
#include <cstddef>
#include <string>
#include <string_view>

namespace DevBackend {

// How hard a password hash is to compute. Interactive is libsodium's recommendation for
// logins; Minimal exists so tests do not spend seconds per hash.
enum class PasswordCost { Interactive, Minimal };

// An Argon2id hash string (crypto_pwhash_str), salt and parameters included.
std::string HashPassword(std::string_view password, PasswordCost cost);
bool VerifyPassword(const std::string& hash, std::string_view password);

// `bytes` random bytes from the system source, as lower-case hex.
std::string RandomTokenHex(std::size_t bytes = 32);

// A keyless BLAKE2b digest in hex. Tokens are stored as digests so a copy of the database
// does not hand out live tokens.
std::string TokenDigest(std::string_view token);

// Equality whose duration depends on neither content nor length of the texts.
bool SecretsEqual(std::string_view a, std::string_view b);

}  // namespace DevBackend
