// Prints every day of 1901-2100 as ICU's Chinese calendar gives it: date, lunar year, month,
// leap (0/1), day, and "?" for the solar term (ICU has none).
// g++ -std=c++20 icu_chinese.cpp $(pkg-config --cflags --libs icu-i18n) -o icu_chinese
#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <memory>

int main() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::TimeZone* utc = icu::TimeZone::getGMT();
    icu::GregorianCalendar gregorian(*utc, status);
    std::unique_ptr<icu::Calendar> chinese(
        icu::Calendar::createInstance(*utc, icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status)) return 1;
    gregorian.clear();
    gregorian.set(1901, UCAL_JANUARY, 1, 12, 0, 0);
    for (;;) {
        const int y = gregorian.get(UCAL_YEAR, status), m = gregorian.get(UCAL_MONTH, status) + 1,
                  d = gregorian.get(UCAL_DATE, status);
        if (y > 2100) break;
        chinese->setTime(gregorian.getTime(status), status);
        // The extended year counts from 2637 BCE, so the lunar year begins in extended year - 2637.
        std::printf("%04d-%02d-%02d\t%d\t%d\t%d\t%d\t?\n", y, m, d,
                    chinese->get(UCAL_EXTENDED_YEAR, status) - 2637, chinese->get(UCAL_MONTH, status) + 1,
                    chinese->get(UCAL_IS_LEAP_MONTH, status), chinese->get(UCAL_DATE, status));
        gregorian.add(UCAL_DATE, 1, status);
        if (U_FAILURE(status)) return 1;
    }
    return 0;
}
