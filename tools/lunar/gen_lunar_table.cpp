// Computes the Chinese lunar calendar for the lunar years 1900-2100 and the 24 solar terms of the
// Gregorian years 1900-2100 with ERFA, and writes them as a compact C++ table (see README.md).
//
// Rules: a month begins on the civil day (UTC+8; Beijing mean time UTC+7:45:40 in 1914-1928) of
// the new moon; the month holding the winter solstice is the eleventh; when eleven-to-eleven holds
// thirteen months, the first month without a major solar term is the leap month and takes the
// number of the month before it. A solar term falls on the civil day on which the Sun's apparent
// geocentric ecliptic longitude reaches its multiple of 15 degrees.

#include <erfa.h>
#include <erfam.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double mjdZero = 2400000.5;
constexpr int firstLunarYear = 1900;
constexpr int lastLunarYear = 2100;
constexpr int firstTermYear = 1900;
constexpr int lastTermYear = 2100;

// Days since 1970-01-01 of a proleptic Gregorian date.
long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil civilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// TT - UT1 in seconds: the Espenak-Meeus polynomials (a few seconds off at worst in this range).
double deltaT(double year) {
    if (year < 1900) {
        const double t = year - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * std::pow(t, 4) +
               std::pow(t, 5) / 233174;
    }
    if (year < 1920) {
        const double t = year - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * std::pow(t, 4);
    }
    if (year < 1941) {
        const double t = year - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (year < 1961) {
        const double t = year - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (year < 1986) {
        const double t = year - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (year < 2005) {
        const double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * std::pow(t, 4) +
               0.00002373599 * std::pow(t, 5);
    }
    if (year < 2050) {
        const double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

// Ecliptic longitude (radians, mean ecliptic and equinox of date) of a GCRS direction.
double eclipticLongitude(double mjdTt, const double p[3]) {
    double rm[3][3];
    eraEcm06(mjdZero, mjdTt, rm);
    double e[3];
    eraRxp(rm, const_cast<double*>(p), e);
    return std::atan2(e[1], e[0]);
}

double nutationInLongitude(double mjdTt) {
    double dpsi = 0, deps = 0;
    eraNut06a(mjdZero, mjdTt, &dpsi, &deps);
    return dpsi;
}

// The Sun's apparent geocentric longitude: Earth from eraEpv00, annual aberration, precession to
// the ecliptic of date, nutation in longitude.
double sunLongitude(double mjdTt) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(mjdZero, mjdTt, pvh, pvb);
    double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
    double distance = 0, direction[3];
    eraPn(sun, &distance, direction);
    double v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = pvb[1][i] * ERFA_AULT / ERFA_DAYSEC;
    const double bm1 = std::sqrt(1 - eraPdp(v, v));
    double apparent[3];
    eraAb(direction, v, distance, bm1, apparent);
    return eclipticLongitude(mjdTt, apparent) + nutationInLongitude(mjdTt);
}

// The Moon's apparent geocentric longitude: eraMoon98 corrected for light time.
double moonLongitude(double mjdTt) {
    double pv[2][3];
    eraMoon98(mjdZero, mjdTt, pv);
    const double lightTime = eraPm(pv[0]) * ERFA_AULT / ERFA_DAYSEC;
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = pv[0][i] - pv[1][i] * lightTime;
    return eclipticLongitude(mjdTt, p) + nutationInLongitude(mjdTt);
}

double wrapDegrees(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

constexpr double degreesPerRadian = 180.0 / ERFA_DPI;

// TT moment (MJD) when the Sun's apparent longitude is `target` degrees, near `guess`.
double solarLongitudeMoment(double target, double guess) {
    double t = guess;
    for (int i = 0; i < 50; ++i) {
        const double miss = wrapDegrees(sunLongitude(t) * degreesPerRadian - target);
        t -= miss / 0.9856;
        if (std::fabs(miss) < 1e-9) break;
    }
    return t;
}

// TT moment (MJD) of the new moon nearest `guess`.
double newMoonMoment(double guess) {
    double t = guess;
    for (int i = 0; i < 50; ++i) {
        const double miss = wrapDegrees((moonLongitude(t) - sunLongitude(t)) * degreesPerRadian);
        t -= miss / 12.19;
        if (std::fabs(miss) < 1e-9) break;
    }
    return t;
}

// A TT moment as days since 1970-01-01 in China's civil time. The calendars of 1914-1928 were
// computed for Beijing mean time (116°25' E); those before 1914 used an older method whose dates
// agree with UTC+8 except for the cases in `almanacDays`.
double chinaTime(double mjdTt) {
    const double approxYear = 1858.87 + mjdTt / 365.2425;
    const double mjdUt = mjdTt - deltaT(approxYear) / ERFA_DAYSEC;
    const double utcPlus8 = mjdUt + 8.0 / 24 - 40587;
    const bool beijingMeanTime =
        utcPlus8 >= daysFromCivil(1914, 1, 1) && utcPlus8 < daysFromCivil(1929, 1, 1);
    return beijingMeanTime ? utcPlus8 - (14 * 60 + 20) / ERFA_DAYSEC : utcPlus8;
}

long computedDay(double mjdTt) {
    return static_cast<long>(std::floor(chinaTime(mjdTt)));
}

// Days the promulgated calendars give differently from the computation: the calendars of 1912 and
// 1913 (an eighteenth-century method), the almanac of 1979 (a term six seconds before midnight),
// and a new moon within seconds of midnight where eraMoon98 is not precise enough (a numerically
// integrated ephemeris puts it 4.5 s after midnight). DISAGREEMENTS.md gives the sources.
struct AlmanacDay {
    Civil computed, promulgated;
};
constexpr AlmanacDay almanacDays[] = {
    {{1912, 11, 22}, {1912, 11, 23}}, // 小雪
    {{1913, 9, 23}, {1913, 9, 24}},   // 秋分
    {{1979, 1, 20}, {1979, 1, 21}},   // 大寒
    {{2057, 9, 28}, {2057, 9, 29}},   // new moon, first day of the ninth month
};

int almanacDaysUsed[std::size(almanacDays)] = {};

long chinaDay(double mjdTt) {
    const long day = computedDay(mjdTt);
    for (size_t i = 0; i < std::size(almanacDays); ++i) {
        const Civil& computed = almanacDays[i].computed;
        // Only the event the entry was made for: it lies within minutes of that midnight.
        if (day == daysFromCivil(computed.year, computed.month, computed.day) &&
            chinaTime(mjdTt) - static_cast<double>(day) > 23.5 / 24) {
            ++almanacDaysUsed[i];
            const Civil& promulgated = almanacDays[i].promulgated;
            return daysFromCivil(promulgated.year, promulgated.month, promulgated.day);
        }
    }
    return day;
}

// Term k of a Gregorian year (0 = minor cold, 23 = winter solstice) is at 285 + 15 k degrees.
double termLongitude(int k) {
    return std::fmod(285.0 + 15.0 * k, 360.0);
}

double mjdOf(int y, int m, int d) {
    return static_cast<double>(daysFromCivil(y, m, d) + 40587);
}

struct Term {
    double moment; // TT, MJD
    long day;
};

// Terms of year y, index k as above; the guess is the mean date of the term.
Term termOf(int y, int k) {
    const double guess = mjdOf(y, 1, 6) + k * 365.2422 / 24;
    const double t = solarLongitudeMoment(termLongitude(k), guess);
    return {t, chinaDay(t)};
}

struct Month {
    double moment; // TT, MJD, of its new moon
    long start;    // civil day of its new moon
    int number = 0;
    bool leap = false;
};

struct LunarYear {
    int year;
    long newYear;
    std::vector<int> lengths;
    int leapMonth; // 0 when none
};

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "gen_lunar_table: " << why << '\n';
    std::exit(1);
}

std::vector<Month> computeMonths() {
    // New moons from late 1898 to early 2102.
    std::vector<Month> months;
    const double meanMonth = 29.530588861;
    const double reference = 51550.09766; // mean new moon of 2000-01-06, MJD (TT)
    const double from = mjdOf(1898, 10, 1), to = mjdOf(2102, 4, 1);
    for (long k = std::lround(std::floor((from - reference) / meanMonth));; ++k) {
        const double t = newMoonMoment(reference + k * meanMonth);
        if (t > to) break;
        if (t < from) continue;
        months.push_back({t, chinaDay(t)});
    }
    for (size_t i = 1; i < months.size(); ++i)
        if (months[i].start - months[i - 1].start != 29 && months[i].start - months[i - 1].start != 30)
            fail("month of unexpected length near day " + std::to_string(months[i].start));

    // Civil days of the major terms (multiples of 30 degrees), winter solstices by year.
    std::vector<long> majorDays;
    std::vector<long> solstices; // index: year - 1898
    for (int y = 1898; y <= 2102; ++y)
        for (int k = 1; k < 24; k += 2) {
            const long day = termOf(y, k).day;
            majorDays.push_back(day);
            if (k == 23 && y <= 2101) solstices.push_back(day);
        }
    auto holdsMajorTerm = [&](size_t i) {
        for (long d : majorDays)
            if (d >= months[i].start && d < months[i + 1].start) return true;
        return false;
    };
    auto monthHolding = [&](long day) {
        for (size_t i = 0; i + 1 < months.size(); ++i)
            if (months[i].start <= day && day < months[i + 1].start) return i;
        fail("no month holds day " + std::to_string(day));
    };

    // Number the months of each span from one solstice's month to the next.
    for (size_t s = 0; s + 1 < solstices.size(); ++s) {
        const size_t first = monthHolding(solstices[s]), next = monthHolding(solstices[s + 1]);
        const size_t count = next - first;
        if (count != 12 && count != 13) fail("span with " + std::to_string(count) + " months");
        bool leapSeen = count == 12;
        int number = 11;
        for (size_t i = first; i < next; ++i) {
            if (!leapSeen && i != first && !holdsMajorTerm(i)) {
                leapSeen = true;
                months[i].number = months[i - 1].number;
                months[i].leap = true;
                continue;
            }
            months[i].number = number;
            number = number % 12 + 1;
        }
        if (!leapSeen) fail("thirteen months without a leap month");
    }
    return months;
}

std::vector<LunarYear> computeYears(const std::vector<Month>& months) {
    std::vector<LunarYear> years;
    for (size_t i = 0; i + 1 < months.size(); ++i) {
        if (months[i].number != 1 || months[i].leap) continue;
        const int year = civilFromDays(months[i].start).year;
        if (year < firstLunarYear || year > lastLunarYear) continue;
        LunarYear ly{year, months[i].start, {}, 0};
        size_t j = i;
        do {
            if (j + 1 >= months.size() || months[j].number == 0) fail("months run out");
            ly.lengths.push_back(static_cast<int>(months[j + 1].start - months[j].start));
            if (months[j].leap) ly.leapMonth = months[j].number;
            ++j;
        } while (months[j].number != 1 || months[j].leap);
        years.push_back(ly);
    }
    if (years.size() != lastLunarYear - firstLunarYear + 1) fail("lunar years missing");
    return years;
}

const char* termNames[24] = {"小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
                             "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
                             "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

// Each term's day lies in a fixed Gregorian month (k / 2 + 1); it is stored as an offset of two
// bits from the earliest day that term takes in the whole range.
void writeTable(const std::string& path, const std::vector<LunarYear>& years,
                const std::vector<std::array<Term, 24>>& terms) {
    std::array<int, 24> base;
    base.fill(99);
    for (const auto& year : terms)
        for (int k = 0; k < 24; ++k) {
            const Civil c = civilFromDays(year[k].day);
            if (c.month != k / 2 + 1) fail("term outside its month");
            base[k] = std::min(base[k], c.day);
        }

    std::ofstream out(path, std::ios::binary);
    if (!out) fail("cannot write " + path);
    out << "// Generated by tools/lunar/gen_lunar_table.cpp; do not edit (see tools/lunar/README.md).\n\n";
    out << "// Lunar years " << firstLunarYear << "-" << lastLunarYear
        << ". Bits 0-12: month i (in order, the leap month included) has 30 days; bits 13-16: the leap "
           "month's number, 0 when none; bits 17-22: day of the Gregorian year (0 = 1 January) of the "
           "lunar new year.\n";
    out << "constexpr int lunarTableFirstYear = " << firstLunarYear << ";\n";
    out << "constexpr std::uint32_t lunarYears[] = {\n";
    for (const auto& y : years) {
        std::uint32_t bits = 0;
        for (size_t i = 0; i < y.lengths.size(); ++i)
            if (y.lengths[i] == 30) bits |= 1u << i;
        const long dayOfYear = y.newYear - daysFromCivil(y.year, 1, 1);
        bits |= static_cast<std::uint32_t>(y.leapMonth) << 13 | static_cast<std::uint32_t>(dayOfYear) << 17;
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%06x,", bits);
        out << "    " << buf << " // " << y.year << '\n';
    }
    out << "};\n\n";

    out << "// Solar terms of the Gregorian years " << firstTermYear << "-" << lastTermYear
        << ": term k (0 = 小寒 ... 23 = 冬至) falls in month k / 2 + 1 on day solarTermBaseDay[k] plus "
           "bits 2k-2k+1 of the year's word.\n";
    out << "constexpr int solarTermFirstYear = " << firstTermYear << ";\n";
    out << "constexpr unsigned char solarTermBaseDay[24] = {";
    for (int k = 0; k < 24; ++k)
        out << (k ? ", " : "") << base[k];
    out << "};\n";
    out << "constexpr std::uint64_t solarTermDays[] = {\n";
    int year = firstTermYear;
    for (const auto& yearTerms : terms) {
        std::uint64_t bits = 0;
        for (int k = 0; k < 24; ++k) {
            const int offset = civilFromDays(yearTerms[k].day).day - base[k];
            if (offset > 3) fail(std::string("term ") + termNames[k] + " spreads over more than four days");
            bits |= static_cast<std::uint64_t>(offset) << (2 * k);
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%012llx,", static_cast<unsigned long long>(bits));
        out << "    " << buf << " // " << year++ << '\n';
    }
    out << "};\n";
}

std::string clock(double moment) {
    const double local = chinaTime(moment);
    const Civil c = civilFromDays(static_cast<long>(std::floor(local)));
    const long seconds = static_cast<long>((local - std::floor(local)) * ERFA_DAYSEC);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02ld:%02ld:%02ld", c.year, c.month, c.day, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return buf;
}

// A readable listing for review: the years, then every new moon and term with its civil time.
void writeListing(const std::string& path, const std::vector<Month>& months,
                  const std::vector<LunarYear>& years, const std::vector<std::array<Term, 24>>& terms) {
    std::ofstream out(path);
    for (const auto& y : years) {
        const Civil c = civilFromDays(y.newYear);
        out << "year " << y.year << " new-year " << c.year << '-' << c.month << '-' << c.day << " leap "
            << y.leapMonth << " lengths";
        for (int l : y.lengths)
            out << ' ' << l;
        out << '\n';
    }
    for (const auto& m : months)
        out << "moon " << clock(m.moment) << " month " << (m.leap ? "leap " : "") << m.number << '\n';
    for (const auto& yearTerms : terms)
        for (int k = 0; k < 24; ++k)
            out << "term " << clock(yearTerms[k].moment) << ' ' << termNames[k] << '\n';
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: gen_lunar_table OUTPUT.inc [LISTING.txt]\n";
        return 2;
    }
    const std::vector<Month> months = computeMonths();
    const std::vector<LunarYear> years = computeYears(months);
    std::vector<std::array<Term, 24>> terms;
    for (int y = firstTermYear; y <= lastTermYear; ++y) {
        std::array<Term, 24> t;
        for (int k = 0; k < 24; ++k)
            t[k] = termOf(y, k);
        terms.push_back(t);
    }
    // Terms of 1898-2102 are computed twice (for the months and for the table).
    for (int used : almanacDaysUsed)
        if (used != 2 && used != 1) fail("an almanac correction matched no event or several");
    writeTable(argv[1], years, terms);
    if (argc == 3) writeListing(argv[2], months, years, terms);
    return 0;
}
