/*
 * Reads the leading decimal number of a text and writes numbers back as text. toNumber first turns
 * full-width characters into single-byte ones. It then walks blanks, sign, integer digits,
 * fraction and exponent by hand, so that only a well-formed prefix reaches from_chars.
 * truncateToInteger clamps a double into the long long range. decimalText rounds to 13 significant
 * digits and prints the result in fixed form.
 */
#include "platform/text/numbers.h"

#include "platform/text/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform::numbers {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the digits starting at i.
std::size_t digitsAt(std::string_view s, std::size_t i) {
    std::size_t n = 0;
    while (i + n < s.size() && isDigit(s[i + n]))
        ++n;
    return n;
}

} // namespace

double toNumber(std::string_view text) {
    const std::string s = codepage::fullWidthToSingleByte(text);
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    const std::size_t intDigits = digitsAt(s, i);
    i += intDigits;
    std::size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        fracDigits = digitsAt(s, i + 1);
        // "5." takes its point, but a point with no digit on either side is not taken, and the
        // text then reads as 0 just below.
        if (intDigits > 0 || fracDigits > 0) i += 1 + fracDigits;
    }
    if (intDigits == 0 && fracDigits == 0) return 0;
    // An exponent counts only when at least one digit follows its letter and sign.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        const std::size_t expDigits = digitsAt(s, j);
        // "2e" or "2e+" leaves i at the letter, so the number is just "2".
        if (expDigits > 0) i = j + expDigits;
    }
    std::string number = s.substr(start, i - start);
    // A number that starts at its point gets a leading zero: ".5" becomes "0.5".
    if (number.front() == '.') number.insert(number.begin(), '0');
    double value = 0;
    // The sign was stepped over earlier, so from_chars sees only the unsigned digits; the sign is
    // put back at the end.
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow: tell the two apart.
        const auto ePos = number.find_first_of("eE");
        // An exponent here always has a character after its letter, since one was taken only with
        // a digit after it. "1e-400" gives 0, while "1e400" or 400 plain digits give infinity.
        const bool tiny = ePos != std::string::npos && number[ePos + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // Negating last makes "-1e400" give negative infinity.
    return negative ? -value : value;
}

double toNumber(const QString& text) {
    return toNumber(codepage::fromQString(text));
}

long long truncateToInteger(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    // 9223372036854775807.0 rounds to 2^63 as a double, so any t at or above it cannot fit in a
    // long long.
    if (t >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(t);
}

long long toInteger(std::string_view text) {
    return truncateToInteger(toNumber(text));
}

std::string integerToText(long long value) {
    return std::to_string(value);
}

std::string decimalText(double value) {
    if (std::isnan(value)) return "0";
    if (value == 0) return "0";
    // Round to 13 significant digits first, then write in plain (never exponent) form.
    // to_chars/from_chars ignore the C locale, which Qt sets from the environment.
    char buf[400];
    // Twelve decimals in scientific form are 13 significant digits: 0.1 + 0.2
    // (0.30000000000000004) is written 3.000000000000e-01 and read back as 0.3.
    auto sci = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 12);
    double r = value;
    std::from_chars(buf, sci.ptr, r);
    // An infinite value is written "inf" by to_chars and read back as infinite, so it leaves here
    // as "inf" or "-inf".
    if (!std::isfinite(r)) return r > 0 ? "inf" : "-inf";
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(r))));
    // The decimals keep 13 significant digits in fixed form: 1234.5 has magnitude 3, giving 9
    // decimals; 1e20 has magnitude 20, giving 0 decimals and all of its integer digits.
    const int decimals = std::max(0, 12 - magnitude);
    auto fixed = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals);
    std::string out(buf, fixed.ptr);
    // Zeros are trimmed only after a point, so 100 keeps its zeros.
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    // A negative value whose digits all trim away would read "-0"; it is written "0".
    if (out == "-0") out = "0";
    return out;
}

} // namespace platform::numbers
