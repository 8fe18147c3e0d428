#include "core/DateTime.h"

namespace {

// Days from 1 March of year 0 in the proleptic Gregorian calendar; the
// shifted year makes February the last month, so leap days fall at the end.
long DaysFromCivil(long year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long>(dayOfEra);
}

const long DayZero = DaysFromCivil(1899, 12, 30);

}  // namespace

TDateTime SystemTimeToDateTime(const SYSTEMTIME& time) {
    const long days = DaysFromCivil(time.wYear, time.wMonth, time.wDay) - DayZero;
    const double dayFraction =
        (time.wHour * 3600000.0 + time.wMinute * 60000.0 + time.wSecond * 1000.0 + time.wMilliseconds) / 86400000.0;
    return static_cast<double>(days) + dayFraction;
}

TDateTime FileTimeToLocalDateTime(const FILETIME& fileTime) {
    if (fileTime.dwLowDateTime == 0 && fileTime.dwHighDateTime == 0) return 0;
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (!FileTimeToSystemTime(&fileTime, &utc)) return 0;
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return 0;
    return SystemTimeToDateTime(local);
}
