/*
 * Keeps a year, month and day as plain numbers, compares them in calendar order and converts them
 * to and from the packed OS/2 FDATE. Text output is left to the locale data, with the shared
 * instance standing in when none is given. No method checks that the fields form a real date.
 */
#include "quor/util/GDate.h"

#include <typeinfo>

#include "quor/util/GLocaleData.h"

GDate::GDate(int year, int month, int day) : year(year), month(month), day(day) {}

GDate::GDate(const GDate& src) : GObject(src), year(src.year), month(src.month), day(src.day) {}

GDate::GDate(FDATE fdate) : year(0), month(0), day(0)
{
  setFromFDATE(fdate);
}

GDate::~GDate() {}

GDate& GDate::operator=(const GDate& src)
{
  if (this != &src) {
    GObject::operator=(src);
    year = src.year;
    month = src.month;
    day = src.day;
  }
  return *this;
}

// Assignment through the base class copies the fields only if the source really is a GDate.
GObject& GDate::operator=(const GObject& src)
{
  if (const GDate* date = dynamic_cast<const GDate*>(&src))
    return operator=(*date);
  return GObject::operator=(src);
}

bool GDate::operator==(const GDate& date) const
{
  return year == date.year && month == date.month && day == date.day;
}

bool GDate::operator<(const GDate& date) const
{
  if (year != date.year)
    return year < date.year;
  if (month != date.month)
    return month < date.month;
  return day < date.day;
}

bool GDate::operator>(const GDate& date) const
{
  return date < *this;
}

void GDate::set(int year, int month, int day)
{
  this->year = year;
  this->month = month;
  this->day = day;
}

void GDate::clear()
{
  set(0, 0, 0);
}

void GDate::setFromFDATE(FDATE fdate)
{
  year = fdate.year + 1980;
  month = fdate.month;
  day = fdate.day;
}

FDATE GDate::toFDATE() const
{
  FDATE fdate;
  fdate.day = static_cast<USHORT>(day & 0x1F);
  fdate.month = static_cast<USHORT>(month & 0x0F);
  // The year is stored as an offset from 1980: 2005 becomes 25, and setFromFDATE adds 1980 again.
  fdate.year = static_cast<USHORT>((year - 1980) & 0x7F);
  return fdate;
}

GString GDate::toString(const GLocaleData* locale) const
{
  GString result;
  (locale != nullptr ? *locale : GLocaleData::GetShared()).getDateString(result, *this);
  return result;
}

GString GDate::toString() const
{
  return toString(nullptr);
}
