/*
 * Joins a GDate and a GTime into one stamp and leaves conversion, comparison and text to the part
 * concerned. What it adds is the order between the two, with the date deciding first, and the
 * single clock reading that fills both. The parts are not adjusted to each other, so setting an
 * hour past 23 does not move the date.
 */
#include "quor/util/GTimeStamp.h"

#include <typeinfo>

// The explicit zeros pick the GTime constructor that does not read the clock, so the one call
// below supplies both parts.
GTimeStamp::GTimeStamp() : date(0, 0, 0), time(0, 0, 0, 0)
{
  DATETIME now{};
  APIRET rc = DosGetDateTime(&now);
  if (rc != NO_ERROR) {
    // The clock fails only for a bad buffer, and the fields then stay cleared.
    // Nothing is logged: the log stamps its records with this class.
    return;
  }
  date.set(now.year, now.month, now.day);
  time.set(now.hours, now.minutes, now.seconds, now.hundredths * 10);
}

GTimeStamp::GTimeStamp(FDATE fdate, FTIME ftime) : date(fdate), time(ftime) {}

GTimeStamp::GTimeStamp(const GDate& date, const GTime& time) : date(date), time(time) {}

GTimeStamp::GTimeStamp(const GTimeStamp& src) : GObject(src), date(src.date), time(src.time) {}

GTimeStamp::~GTimeStamp() {}

GTimeStamp& GTimeStamp::operator=(const GTimeStamp& src)
{
  if (this != &src) {
    GObject::operator=(src);
    date = src.date;
    time = src.time;
  }
  return *this;
}

// A source that is no GTimeStamp hands over only its GObject part; date and time stay as they
// were.
GObject& GTimeStamp::operator=(const GObject& src)
{
  if (const GTimeStamp* stamp = dynamic_cast<const GTimeStamp*>(&src))
    return operator=(*stamp);
  return GObject::operator=(src);
}

bool GTimeStamp::operator==(const GTimeStamp& stamp) const
{
  return date == stamp.date && time == stamp.time;
}

bool GTimeStamp::operator<(const GTimeStamp& stamp) const
{
  // The times count only on equal dates: 23:00 on the 1st is before 01:00 on the 2nd.
  if (date != stamp.date)
    return date < stamp.date;
  return time < stamp.time;
}

bool GTimeStamp::operator>(const GTimeStamp& stamp) const
{
  return stamp < *this;
}

void GTimeStamp::setTime(int hours, int minutes, int seconds, int millis)
{
  time.set(hours, minutes, seconds, millis);
}

void GTimeStamp::setFromFileDateTime(FDATE fdate, FTIME ftime)
{
  date.setFromFDATE(fdate);
  time.setFromFTIME(ftime);
}

void GTimeStamp::clear()
{
  date.clear();
  time.clear();
}

GString GTimeStamp::getDateString(const GLocaleData* locale) const
{
  return date.toString(locale);
}

GString GTimeStamp::getTimeString(bool withSeconds, const GLocaleData* locale) const
{
  return time.toString(withSeconds, locale);
}

GString GTimeStamp::toString(bool withSeconds, const GLocaleData* locale) const
{
  GString result = getDateString(locale);
  result += ' ';
  result += getTimeString(withSeconds, locale);
  return result;
}

GString GTimeStamp::toString() const
{
  return toString(true, nullptr);
}
