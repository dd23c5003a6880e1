#include "Secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace friends {

namespace {
constexpr char kHex[] = "0123456789abcdef";
// Crockford's digits without U: 32 symbols, 5 bits each.
constexpr char kCodeAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t kCodeLength = 8;

void randomBytes(unsigned char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = getrandom(out + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("no randomness from the kernel");
        }
        got += static_cast<size_t>(r);
    }
}

std::string hex(const unsigned char* bytes, size_t n) {
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 15];
    }
    return out;
}
} // namespace

std::string newToken() {
    unsigned char bytes[32];
    randomBytes(bytes, sizeof bytes);
    return hex(bytes, sizeof bytes);
}

std::string tokenHash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return hex(digest, size);
}

std::string newFriendCode() {
    unsigned char bytes[kCodeLength];
    randomBytes(bytes, sizeof bytes);
    std::string code;
    for (size_t i = 0; i < kCodeLength; ++i) {
        if (i == kCodeLength / 2)
            code += '-';
        code += kCodeAlphabet[bytes[i] & 31];
    }
    return code;
}

std::optional<std::string> normalFriendCode(const std::string& typed) {
    if (typed.size() > 32)
        return std::nullopt;
    std::string symbols;
    for (char ch : typed) {
        if (ch == '-' || ch == ' ')
            continue;
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 'a' + 'A');
        if (ch == 'O')
            ch = '0';
        else if (ch == 'I' || ch == 'L')
            ch = '1';
        bool known = false;
        for (const char* a = kCodeAlphabet; *a; ++a)
            known |= *a == ch;
        if (!known)
            return std::nullopt;
        symbols += ch;
    }
    if (symbols.size() != kCodeLength)
        return std::nullopt;
    return symbols.substr(0, kCodeLength / 2) + "-" + symbols.substr(kCodeLength / 2);
}

} // namespace friends
