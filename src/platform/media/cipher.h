#pragma once
// Encrypting a page's bytes with DES or RC4 under a password. Both run on OpenSSL through a
// private library context of their own (DES and RC4 live in its legacy provider), so nothing
// else in the process sees that provider.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cipher {

inline constexpr int kDes = 1;
inline constexpr int kRc4 = 2;

// The encrypted form of bytes; empty only when the cipher cannot run (an unknown algorithm,
// or a system without the legacy provider). The password counts as its code-page bytes.
std::string encryptData(std::string_view bytes, const QString& password, int algorithm);

// The bytes that were encrypted; nothing when the data was not encrypted with this password
// and algorithm, or is damaged: a wrong password never yields meaningless bytes, and a
// refusal is never mistaken for an empty text.
std::optional<std::string> decryptData(std::string_view data, const QString& password, int algorithm);
// The same without a second copy: data becomes the bytes that were encrypted. False when
// refused; data is then of no further use. A large file needs its own size once, not twice.
bool decryptInPlace(std::string& data, const QString& password, int algorithm);

// Whether OpenSSL's legacy provider could be loaded (DES and RC4 need it).
bool available();
// Whether this algorithm can run here: the legacy provider is loaded and has it.
bool available(int algorithm);
// Why the algorithm cannot run here, in the words the program shows.
QString unavailableReason(int algorithm);

// The SHA-256 digest of bytes (32 bytes); empty when the library cannot give it.
std::string digest(std::string_view bytes);

// The bare primitives, keyed directly (for known-answer checks). DES-CBC pads with PKCS#7;
// both return empty when the cipher cannot run.
std::string desCbcEncrypt(std::string_view key8, std::string_view iv8, std::string_view bytes);
std::string rc4(std::string_view key, std::string_view bytes);

} // namespace platform::cipher
