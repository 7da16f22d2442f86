/*
 * Hashes and checks passwords, makes random tokens and compares secrets, all through libsodium.
 * Each public function first calls EnsureSodium, so callers need no set-up step and a failed
 * initialisation reaches them as an exception. Stored token digests and secret comparison share
 * one hash helper.
 */
#include "Secrets.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace DevBackend {

namespace {

void EnsureSodium() {
    // Thread-safe and idempotent; a negative result means no usable random source.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

std::vector<unsigned char> Digest(std::string_view text) {
    std::vector<unsigned char> out(crypto_generichash_BYTES);
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    return out;
}

std::string Hex(const std::vector<unsigned char>& bytes) {
    // sodium_bin2hex writes two digits per byte plus a closing zero, so a 32-byte digest needs 65
    // characters here; dropping the zero leaves 64.
    std::string out(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), bytes.size());
    out.pop_back();
    return out;
}

}  // namespace

std::string HashPassword(std::string_view password, PasswordCost cost) {
    EnsureSodium();
    const unsigned long long ops = cost == PasswordCost::Interactive
                                       ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                       : crypto_pwhash_OPSLIMIT_MIN;
    const size_t memory = cost == PasswordCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                                            : crypto_pwhash_MEMLIMIT_MIN;
    char hash[crypto_pwhash_STRBYTES];
    // The salt is drawn inside this call, so hashing the same password twice gives two different
    // strings.
    if (crypto_pwhash_str(hash, password.data(), password.size(), ops, memory) != 0) {
        throw std::runtime_error("Password hashing ran out of memory");
    }
    return hash;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    EnsureSodium();
    // Cost and salt are read from the hash string itself, so hashes made at either PasswordCost
    // verify here. A malformed hash gives false, just like a wrong password.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string RandomTokenHex(std::size_t bytes) {
    EnsureSodium();
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    return Hex(raw);
}

std::string TokenDigest(std::string_view token) {
    EnsureSodium();
    return Hex(Digest(token));
}

bool SecretsEqual(std::string_view a, std::string_view b) {
    EnsureSodium();
    // Comparing fixed-size digests hides the lengths as well as the contents.
    const auto left = Digest(a);
    const auto right = Digest(b);
    // sodium_memcmp needs equal lengths, which the digests guarantee even when the texts differ in
    // length.
    return sodium_memcmp(left.data(), right.data(), left.size()) == 0;
}

}  // namespace DevBackend
