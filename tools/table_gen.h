#pragma once
// What the table generators share: an ICU converter that stops at every unmapped code, the
// packed UTF-8 the tables hold, and the writing of a table as C++.
#include <unicode/ucnv.h>
#include <unicode/uversion.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tables_gen {

class Converter {
  public:
    explicit Converter(const char* name) {
        UErrorCode err = U_ZERO_ERROR;
        cnv_ = ucnv_open(name, &err);
        if (U_FAILURE(err)) throw std::runtime_error(std::string("ucnv_open: ") + u_errorName(err));
        ucnv_setFallback(cnv_, false);
        ucnv_setToUCallBack(cnv_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        ucnv_setFromUCallBack(cnv_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        if (U_FAILURE(err)) throw std::runtime_error(std::string("callbacks: ") + u_errorName(err));
    }
    ~Converter() { ucnv_close(cnv_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The single code point the bytes decode to, or -1 (unmapped, illegal, or not exactly one).
    std::int32_t decode(const std::string& bytes) {
        UChar buf[8];
        UErrorCode err = U_ZERO_ERROR;
        ucnv_reset(cnv_);
        const int32_t n = ucnv_toUChars(cnv_, buf, 8, bytes.data(), static_cast<int32_t>(bytes.size()), &err);
        if (U_FAILURE(err) || err == U_STRING_NOT_TERMINATED_WARNING || n < 1 || n > 2) return -1;
        if (n == 1) return (buf[0] >= 0xD800 && buf[0] <= 0xDFFF) ? -1 : buf[0];
        if (buf[0] < 0xD800 || buf[0] > 0xDBFF || buf[1] < 0xDC00 || buf[1] > 0xDFFF) return -1;
        return 0x10000 + ((buf[0] - 0xD800) << 10) + (buf[1] - 0xDC00);
    }

    // The bytes a code point encodes to, empty when ICU has no mapping.
    std::string encode(std::uint32_t cp) {
        UChar u[2];
        int32_t len = 0;
        if (cp < 0x10000) {
            u[len++] = static_cast<UChar>(cp);
        } else {
            u[len++] = static_cast<UChar>(0xD800 + ((cp - 0x10000) >> 10));
            u[len++] = static_cast<UChar>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        char buf[16];
        UErrorCode err = U_ZERO_ERROR;
        ucnv_reset(cnv_);
        const int32_t n = ucnv_fromUChars(cnv_, buf, sizeof buf, u, len, &err);
        if (U_FAILURE(err) || n <= 0) return {};
        return std::string(buf, static_cast<std::size_t>(n));
    }

  private:
    UConverter* cnv_ = nullptr;
};

// UTF-8 of a BMP code point in the low bytes (first byte lowest), its length in the top byte.
inline std::uint32_t packUtf8(std::uint32_t cp) {
    if (cp < 0x80) return cp | 1u << 24;
    if (cp < 0x800) return (0xC0 | cp >> 6) | (0x80 | (cp & 0x3F)) << 8 | 2u << 24;
    return (0xE0 | cp >> 12) | (0x80 | ((cp >> 6) & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16 | 3u << 24;
}

inline std::string hex(const std::string& bytes) {
    std::ostringstream s;
    for (unsigned char c : bytes) {
        char b[4];
        std::snprintf(b, sizeof b, "%02X", c);
        s << b;
    }
    return s.str();
}

template <typename T>
void writeArray(std::ostream& out, const char* type, const char* name, const std::vector<T>& values,
                const char* comment) {
    out << "// " << comment << "\n";
    out << "inline constexpr " << type << ' ' << name << '[' << values.size() << "] = {";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % 12 == 0) out << "\n   ";
        char b[16];
        std::snprintf(b, sizeof b, " 0x%X,", static_cast<unsigned>(values[i]));
        out << b;
    }
    out << "\n};\n\n";
}

} // namespace tables_gen
