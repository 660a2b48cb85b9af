#include "platform/media/cipher.h"

#include "platform/text/codepage.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

namespace platform::cipher {

// The encrypted data, version 1:
//
//   offset 0          1 byte    version, 0x01
//   offset 1          16 bytes  salt, random for every encryption
//   offset 17         n bytes   ciphertext (DES-CBC with PKCS#7 padding, or RC4)
//   last 32 bytes               HMAC-SHA256 over every byte before it
//
// PBKDF2-HMAC-SHA256 turns the password's code-page bytes into 48 bytes of key material,
// salted with the salt followed by the algorithm code, so that the wrong algorithm fails like
// a wrong password. DES takes its key (8 bytes) and its IV (8 bytes) from the start; RC4 takes
// a 16-byte key; the last 32 bytes key the HMAC. The IV is derived, not stored: a fresh salt
// makes it fresh. Decryption checks the tag before it decrypts anything, so damaged data and
// wrong passwords are rejected as a whole. A later layout takes another version byte; this
// one stays readable by its byte.

namespace {

constexpr unsigned char kVersion1 = 0x01;
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kTagSize = 32;
constexpr std::size_t kMaterialSize = 48;
constexpr std::size_t kMacKeySize = 32;
// About 0.1 s on the machines we build on.
constexpr unsigned kIterations = 250000;
constexpr std::size_t kChunk = 1 << 20;

struct Library {
    OSSL_LIB_CTX* context = nullptr;
    bool legacy = false;

    Library() {
        context = OSSL_LIB_CTX_new();
        if (!context) return;
        // Loading legacy alone would leave the context without SHA-256 and HMAC.
        OSSL_PROVIDER* base = OSSL_PROVIDER_load(context, "default");
        legacy = base && OSSL_PROVIDER_load(context, "legacy") != nullptr;
    }
};

Library& library() {
    static Library lib; // lives to the end of the process, as the providers must
    return lib;
}

using CipherPtr = std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)>;
using CipherContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytesOf(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// A cipher keyed and ready to run one way; null when it cannot run here.
CipherContextPtr startCipher(const char* name, std::string_view key, std::string_view iv, bool encrypt) {
    CipherContextPtr none(nullptr, EVP_CIPHER_CTX_free);
    Library& lib = library();
    if (!lib.legacy) return none;
    CipherPtr cipher(EVP_CIPHER_fetch(lib.context, name, nullptr), EVP_CIPHER_free);
    CipherContextPtr ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!cipher || !ctx) return none;
    const int enc = encrypt ? 1 : 0;
    if (EVP_CipherInit_ex2(ctx.get(), cipher.get(), nullptr, nullptr, enc, nullptr) != 1) return none;
    if (EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())) != 1) return none;
    if (EVP_CipherInit_ex2(ctx.get(), nullptr, bytesOf(key), iv.empty() ? nullptr : bytesOf(iv), enc,
                           nullptr) != 1)
        return none;
    return ctx;
}

// Runs a cipher over bytes in chunks (the library counts in int); empty on failure.
std::string runCipher(const char* name, std::string_view key, std::string_view iv, std::string_view bytes,
                      bool encrypt, bool& ok) {
    ok = false;
    CipherContextPtr ctx = startCipher(name, key, iv, encrypt);
    if (!ctx) return {};
    std::string out(bytes.size() + 16, '\0');
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, bytes.size() - at));
        int got = 0;
        if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + written), &got,
                             bytesOf(bytes.substr(at)), n) != 1)
            return {};
        written += static_cast<std::size_t>(got);
    }
    int got = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data() + written), &got) != 1)
        return {};
    written += static_cast<std::size_t>(got);
    out.resize(written);
    ok = true;
    return out;
}

// Decrypts bytes where they stand. The library allows a cipher to write over its input only
// at the same address, which padding would break (it holds back a block), so DES runs
// without it here and the PKCS#7 padding is checked and taken off afterwards.
bool decryptWhereTheyStand(const char* name, std::string_view key, std::string_view iv, char* bytes,
                           std::size_t& size, bool padded) {
    CipherContextPtr ctx = startCipher(name, key, iv, false);
    if (!ctx) return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    const std::size_t block = static_cast<std::size_t>(EVP_CIPHER_CTX_get_block_size(ctx.get()));
    if (padded && (size == 0 || size % block != 0)) return false;
    auto* at = reinterpret_cast<unsigned char*>(bytes);
    for (std::size_t done = 0; done < size; done += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, size - done));
        int got = 0;
        if (EVP_CipherUpdate(ctx.get(), at + done, &got, at + done, n) != 1 || got != n) return false;
    }
    if (!padded) return true;
    const std::size_t pad = at[size - 1];
    if (pad == 0 || pad > block) return false;
    for (std::size_t i = size - pad; i < size; ++i)
        if (at[i] != pad) return false;
    size -= pad;
    return true;
}

bool deriveMaterial(const std::string& password, std::string_view salt, int algorithm,
                    unsigned char* material) {
    Library& lib = library();
    EVP_KDF* kdf = EVP_KDF_fetch(lib.context, "PBKDF2", nullptr);
    if (!kdf) return false;
    EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
    EVP_KDF_free(kdf);
    if (!ctx) return false;
    std::string saltAndAlgorithm(salt);
    saltAndAlgorithm.push_back(static_cast<char>(algorithm));
    unsigned iterations = kIterations;
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(password.data()),
                                          password.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, saltAndAlgorithm.data(),
                                          saltAndAlgorithm.size()),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iterations),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    const bool ok = EVP_KDF_derive(ctx, material, kMaterialSize, params) == 1;
    EVP_KDF_CTX_free(ctx);
    return ok;
}

bool hmacSha256(const unsigned char* key, std::string_view bytes, unsigned char* tag) {
    Library& lib = library();
    EVP_MAC* mac = EVP_MAC_fetch(lib.context, "HMAC", nullptr);
    if (!mac) return false;
    EVP_MAC_CTX* ctx = EVP_MAC_CTX_new(mac);
    EVP_MAC_free(mac);
    if (!ctx) return false;
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                           OSSL_PARAM_construct_end()};
    bool ok = EVP_MAC_init(ctx, key, kMacKeySize, params) == 1;
    for (std::size_t at = 0; ok && at < bytes.size(); at += kChunk)
        ok = EVP_MAC_update(ctx, bytesOf(bytes.substr(at)), std::min(kChunk, bytes.size() - at)) == 1;
    std::size_t length = 0;
    ok = ok && EVP_MAC_final(ctx, tag, &length, kTagSize) == 1 && length == kTagSize;
    EVP_MAC_CTX_free(ctx);
    return ok;
}

struct Keys {
    unsigned char material[kMaterialSize];
    std::string_view cipherKey() const { return {reinterpret_cast<const char*>(material), 16}; }
    std::string_view desKey() const { return cipherKey().substr(0, 8); }
    std::string_view desIv() const { return cipherKey().substr(8, 8); }
    const unsigned char* macKey() const { return material + 16; }
    ~Keys() { OPENSSL_cleanse(material, sizeof material); }
};

bool knownAlgorithm(int algorithm) {
    return algorithm == kDes || algorithm == kRc4;
}

const char* cipherName(int algorithm) {
    return algorithm == kDes ? "DES-CBC" : "RC4";
}

std::string runAlgorithm(int algorithm, const Keys& keys, std::string_view bytes, bool encrypt, bool& ok) {
    if (algorithm == kDes) return runCipher("DES-CBC", keys.desKey(), keys.desIv(), bytes, encrypt, ok);
    return runCipher("RC4", keys.cipherKey(), {}, bytes, encrypt, ok);
}

} // namespace

bool available() {
    return library().legacy;
}

bool available(int algorithm) {
    if (!knownAlgorithm(algorithm) || !available()) return false;
    CipherPtr cipher(EVP_CIPHER_fetch(library().context, cipherName(algorithm), nullptr), EVP_CIPHER_free);
    return cipher != nullptr;
}

QString unavailableReason(int algorithm) {
    return QString("本机的加密库缺少%1算法（OpenSSL 的 legacy 模块）").arg(algorithm == kDes ? "DES" : "RC4");
}

std::string digest(std::string_view bytes) {
    Library& lib = library();
    if (!lib.context) return {};
    EVP_MD* md = EVP_MD_fetch(lib.context, "SHA256", nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = md && ctx && EVP_DigestInit_ex2(ctx, md, nullptr) == 1;
    for (std::size_t at = 0; ok && at < bytes.size(); at += kChunk)
        ok = EVP_DigestUpdate(ctx, bytes.data() + at, std::min(kChunk, bytes.size() - at)) == 1;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    ok = ok && EVP_DigestFinal_ex(ctx, out, &length) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    return ok ? std::string(reinterpret_cast<const char*>(out), length) : std::string();
}

std::string encryptData(std::string_view bytes, const QString& password, int algorithm) {
    if (!knownAlgorithm(algorithm) || !available()) return {};
    std::string out(1 + kSaltSize, '\0');
    out[0] = static_cast<char>(kVersion1);
    if (RAND_bytes_ex(library().context, reinterpret_cast<unsigned char*>(out.data() + 1), kSaltSize, 0) != 1)
        return {};
    Keys keys;
    if (!deriveMaterial(codepage::fromQString(password), std::string_view(out).substr(1, kSaltSize),
                        algorithm, keys.material))
        return {};
    bool ok = false;
    out += runAlgorithm(algorithm, keys, bytes, true, ok);
    if (!ok) return {};
    unsigned char tag[kTagSize];
    if (!hmacSha256(keys.macKey(), out, tag)) return {};
    out.append(reinterpret_cast<const char*>(tag), kTagSize);
    return out;
}

std::optional<std::string> decryptData(std::string_view data, const QString& password, int algorithm) {
    std::string bytes(data);
    if (!decryptInPlace(bytes, password, algorithm)) return std::nullopt;
    return bytes;
}

bool decryptInPlace(std::string& data, const QString& password, int algorithm) {
    if (!knownAlgorithm(algorithm) || !available()) return false;
    if (data.size() < 1 + kSaltSize + kTagSize || static_cast<unsigned char>(data[0]) != kVersion1)
        return false;
    Keys keys;
    if (!deriveMaterial(codepage::fromQString(password), std::string_view(data).substr(1, kSaltSize),
                        algorithm, keys.material))
        return false;
    const std::size_t signedSize = data.size() - kTagSize;
    unsigned char tag[kTagSize];
    if (!hmacSha256(keys.macKey(), std::string_view(data).substr(0, signedSize), tag)) return false;
    if (CRYPTO_memcmp(tag, data.data() + signedSize, kTagSize) != 0) return false;
    // The tag vouches for the ciphertext, so it is decrypted where it lies.
    std::size_t size = signedSize - 1 - kSaltSize;
    char* cipherText = data.data() + 1 + kSaltSize;
    const bool des = algorithm == kDes;
    const std::string_view key = des ? keys.desKey() : keys.cipherKey();
    const std::string_view iv = des ? keys.desIv() : std::string_view();
    if (!decryptWhereTheyStand(cipherName(algorithm), key, iv, cipherText, size, des)) return false;
    data.erase(0, 1 + kSaltSize);
    data.resize(size);
    return true;
}

std::string desCbcEncrypt(std::string_view key8, std::string_view iv8, std::string_view bytes) {
    bool ok = false;
    return runCipher("DES-CBC", key8, iv8, bytes, true, ok);
}

std::string rc4(std::string_view key, std::string_view bytes) {
    bool ok = false;
    return runCipher("RC4", key, {}, bytes, true, ok);
}

} // namespace platform::cipher
