/*
 * Holds a time of day as four plain numbers and converts it from the system clock and to and from
 * the packed FTIME. Values are stored as given, so comparison and packing work on unchecked
 * fields. The text form is left to the locale data, the shared one when the caller names none.
 */
#include "quor/util/GTime.h"

#include <typeinfo>

#include "quor/util/GLocaleData.h"

GTime::GTime() : hours(0), minutes(0), seconds(0), millis(0)
{
  DATETIME now{};
  APIRET rc = DosGetDateTime(&now);
  if (rc != NO_ERROR) {
    // The clock fails only for a bad buffer, and the fields then stay cleared.
    // Nothing is logged: the log stamps its records with this class.
    return;
  }
  set(now.hours, now.minutes, now.seconds, now.hundredths * 10);
}

GTime::GTime(int hours, int minutes, int seconds, int millis)
    : hours(hours), minutes(minutes), seconds(seconds), millis(millis)
{}

GTime::GTime(const GTime& src)
    : GObject(src), hours(src.hours), minutes(src.minutes), seconds(src.seconds), millis(src.millis)
{}

GTime::GTime(FTIME ftime) : hours(0), minutes(0), seconds(0), millis(0)
{
  setFromFTIME(ftime);
}

GTime::~GTime() {}

GTime& GTime::operator=(const GTime& src)
{
  if (this != &src) {
    GObject::operator=(src);
    set(src.hours, src.minutes, src.seconds, src.millis);
  }
  return *this;
}

// Assignment through a base reference copies the time only when the source is a GTime; with
// another object the fields here stay as they were.
GObject& GTime::operator=(const GObject& src)
{
  if (const GTime* time = dynamic_cast<const GTime*>(&src))
    return operator=(*time);
  return GObject::operator=(src);
}

bool GTime::operator==(const GTime& time) const
{
  return hours == time.hours && minutes == time.minutes && seconds == time.seconds && millis == time.millis;
}

// The first field that differs decides, from hours down: 9:59 is before 10:00 though its minutes
// are larger.
bool GTime::operator<(const GTime& time) const
{
  if (hours != time.hours)
    return hours < time.hours;
  if (minutes != time.minutes)
    return minutes < time.minutes;
  if (seconds != time.seconds)
    return seconds < time.seconds;
  return millis < time.millis;
}

bool GTime::operator>(const GTime& time) const
{
  return time < *this;
}

void GTime::set(int hours, int minutes, int seconds, int millis)
{
  this->hours = hours;
  this->minutes = minutes;
  this->seconds = seconds;
  this->millis = millis;
}

void GTime::clear()
{
  set(0, 0, 0, 0);
}

void GTime::setFromFTIME(FTIME ftime)
{
  set(ftime.hours, ftime.minutes, ftime.twosecs * 2, 0);
}

// The masks cut the values to 5, 6 and 5 bits, so a minute of 64 would be stored as 0. 59 seconds
// are stored as 29 and come back as 58.
FTIME GTime::toFTIME() const
{
  FTIME ftime;
  ftime.twosecs = static_cast<USHORT>((seconds / 2) & 0x1F);
  ftime.minutes = static_cast<USHORT>(minutes & 0x3F);
  ftime.hours = static_cast<USHORT>(hours & 0x1F);
  return ftime;
}

GString GTime::toString(bool withSeconds, const GLocaleData* locale) const
{
  GString result;
  (locale != nullptr ? *locale : GLocaleData::GetShared()).getTimeString(result, *this, withSeconds);
  return result;
}

GString GTime::toString() const
{
  return toString(true, nullptr);
}
