// Builds the Big5 tables of src/platform/text/big5.cpp from ICU's "windows-950-2000" converter
// (Big5 as Windows has it, code page 950), without fallbacks.
//
//   gen_big5_tables <out-path>
//
// Only mappings that survive a round trip through ICU are kept: a code whose decoding does not
// encode back to exactly the same bytes (the duplicates 十 A2CC and 卅 A2CE, and the
// box-drawing codes A2A4..A2A7 and F9FA..F9FD, whose characters code page 950 writes with other
// codes) is left out, so the program keeps its bytes raw. The generator fails (and the build with it) when
// ICU's data breaks what the codec relies on: a code outside the double-byte structure or a character beyond
// the BMP.
#include <unicode/ucnv.h>
#include <unicode/uversion.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kLeadCount = 0xFE - 0x81 + 1; // lead bytes 81..FE
constexpr int kTrailColumns = 0xFF - 0x40;  // trail columns 40..FE

class Converter {
  public:
    Converter() {
        UErrorCode err = U_ZERO_ERROR;
        cnv_ = ucnv_open("windows-950-2000", &err);
        if (U_FAILURE(err)) throw std::runtime_error(std::string("ucnv_open: ") + u_errorName(err));
        ucnv_setFallback(cnv_, false);
        ucnv_setToUCallBack(cnv_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        ucnv_setFromUCallBack(cnv_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
        if (U_FAILURE(err)) throw std::runtime_error(std::string("callbacks: ") + u_errorName(err));
    }
    ~Converter() { ucnv_close(cnv_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The single UTF-16 unit the bytes decode to, or -1 (unmapped, illegal, or anything else).
    std::int32_t decode(const std::string& bytes) {
        UChar buf[4];
        UErrorCode err = U_ZERO_ERROR;
        ucnv_reset(cnv_);
        const int32_t n = ucnv_toUChars(cnv_, buf, 4, bytes.data(), static_cast<int32_t>(bytes.size()), &err);
        if (U_FAILURE(err) || err == U_STRING_NOT_TERMINATED_WARNING || n != 1) return -1;
        return buf[0];
    }

    // The bytes a BMP code point encodes to, empty when ICU has no mapping.
    std::string encode(std::uint32_t cp) {
        const UChar u = static_cast<UChar>(cp);
        char buf[8];
        UErrorCode err = U_ZERO_ERROR;
        ucnv_reset(cnv_);
        const int32_t n = ucnv_fromUChars(cnv_, buf, sizeof buf, &u, 1, &err);
        if (U_FAILURE(err) || n <= 0) return {};
        return std::string(buf, static_cast<std::size_t>(n));
    }

  private:
    UConverter* cnv_ = nullptr;
};

// UTF-8 of a BMP code point in the low bytes (first byte lowest), its length in the top byte.
std::uint32_t packUtf8(std::uint32_t cp) {
    if (cp < 0x80) return cp | 1u << 24;
    if (cp < 0x800) return (0xC0 | cp >> 6) | (0x80 | (cp & 0x3F)) << 8 | 2u << 24;
    return (0xE0 | cp >> 12) | (0x80 | ((cp >> 6) & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16 | 3u << 24;
}

std::string hex(const std::string& bytes) {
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

int run(const char* outPath) {
    Converter icu;
    int problems = 0;
    auto report = [&](const std::string& what) { std::cerr << "gen_big5_tables: " << what << '\n'; };

    std::vector<std::uint32_t> twoByte(kLeadCount * kTrailColumns, 0);
    std::vector<std::uint16_t> bmp(0x10000, 0);
    int dropped = 0, kept = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string bytes{char(lead), char(trail)};
            const std::int32_t cp = icu.decode(bytes);
            if (cp < 0) continue;
            if (icu.encode(std::uint32_t(cp)) != bytes) {
                ++dropped;
                report("two-byte " + hex(bytes) + " does not round-trip; kept raw");
                continue;
            }
            if (cp < 0x80 || (cp >= 0xD800 && cp <= 0xDFFF)) {
                ++problems;
                report("two-byte " + hex(bytes) + " decodes to ASCII or a surrogate");
                continue;
            }
            twoByte[(lead - 0x81) * kTrailColumns + (trail - 0x40)] = packUtf8(std::uint32_t(cp));
            bmp[cp] = static_cast<std::uint16_t>(lead << 8 | trail);
            ++kept;
        }
    }

    // Single bytes: ASCII is itself; 80 and FF are characters of their own in code page 950.
    std::vector<std::uint16_t> single(2, 0);
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const std::string bytes(1, char(byte));
        const std::int32_t cp = icu.decode(bytes);
        if (byte < 0x80) {
            if (cp != byte || icu.encode(std::uint32_t(byte)) != bytes) {
                ++problems;
                report("ASCII is not identity in ICU's windows-950");
            }
            continue;
        }
        if (cp < 0) continue;
        if (byte != 0x80 && byte != 0xFF) {
            ++problems;
            report("single byte " + hex(bytes) + " is a character, where a lead byte was expected");
            continue;
        }
        if (cp < 0x80 || bmp[cp] != 0 || icu.encode(std::uint32_t(cp)) != bytes) {
            ++dropped;
            report("single byte " + hex(bytes) + " does not round-trip; kept raw");
            continue;
        }
        single[byte == 0xFF] = static_cast<std::uint16_t>(cp);
        bmp[cp] = static_cast<std::uint16_t>(byte);
    }

    // No character may encode to anything the decode tables do not map back.
    for (std::uint32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string bytes = icu.encode(cp);
        if (bytes.empty() || bmp[cp] != 0) continue;
        if (icu.decode(bytes) == std::int32_t(cp)) {
            ++problems;
            report("U+" + hex(std::string{char(cp >> 8), char(cp & 0xFF)}) + " encodes to " + hex(bytes) +
                   ", which the decode tables do not map back");
        }
    }

    if (problems) {
        std::cerr << "gen_big5_tables: " << problems << " problem(s) in ICU's data; no tables written\n";
        return 1;
    }

    std::ostringstream out;
    out << "// Generated by tools/gen_big5_tables.cpp from ICU " << U_ICU_VERSION
        << " (\"windows-950-2000\", no fallbacks). Do not edit.\n"
        << "// Double-byte codes kept: " << kept << "; without an exact round trip: " << dropped << ".\n"
        << "#pragma once\n#include <cstdint>\n\nnamespace platform::big5::tables {\n\n"
        << "inline constexpr int kTrailColumns = " << kTrailColumns << ";\n"
        << "inline constexpr std::uint16_t kByte80 = 0x" << std::hex << single[0] << ";\n"
        << "inline constexpr std::uint16_t kByteFF = 0x" << single[1] << std::dec << ";\n\n";
    writeArray(out, "std::uint32_t", "twoByteToUtf8", twoByte,
               "[(lead - 0x81) * kTrailColumns + (trail - 0x40)]: UTF-8 bytes, first byte lowest, length "
               "in the top byte; 0 = no character");
    writeArray(out, "std::uint16_t", "bmpToBytes", bmp,
               "[code point]: lead << 8 | trail, or the single byte 80 or FF; 0 = no code (and ASCII, "
               "never looked up)");
    out << "} // namespace platform::big5::tables\n";

    std::ofstream file(outPath, std::ios::binary);
    file << out.str();
    file.close();
    if (!file) {
        std::cerr << "gen_big5_tables: cannot write " << outPath << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_big5_tables <out-path>\n";
        return 2;
    }
    try {
        return run(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "gen_big5_tables: " << e.what() << '\n';
        return 1;
    }
}
