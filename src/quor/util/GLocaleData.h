#ifndef GLOCALEDATA_H
#define GLOCALEDATA_H

#include "quor/primitives/GString.h"

class GDate;
class GTime;

// The user's national settings, read once from the user profile when the object
// is built, and the texts of dates, times, durations and byte counts in that
// format. It needs no program object: the program object owns the instance it
// hands out and installs it with SetShared; until then GetShared builds one of
// its own.
class GLocaleData : public GObject
{
public:
  // Date orders, the values of "iDate"; any other value reads as month first.
  enum : unsigned char { MonthDayYear = 0, DayMonthYear = 1, YearMonthDay = 2, YearDayMonth = 3 };

  // Unit words of the byte-count texts.
  static const GString UnitByte;    // "Byte"
  static const GString UnitBytes;   // "Bytes"
  static const GString UnitK;       // "K"
  static const GString UnitKByte;   // "KByte"
  static const GString UnitKBytes;  // "KBytes"
  static const GString UnitM;       // "M"
  static const GString UnitMByte;   // "MByte"
  static const GString UnitMBytes;  // "MBytes"
  static const GString UnitG;       // "G"
  static const GString UnitGByte;   // "GByte"
  static const GString UnitGBytes;  // "GBytes"
  static const GString UnitT;       // "T"
  static const GString UnitTByte;   // "TByte"
  static const GString UnitTBytes;  // "TBytes"

private:
  unsigned char dateOrder = MonthDayYear;
  unsigned char clock = 0;  // 0 is the 12-hour clock, any other value the 24-hour clock
  GString morningText = "am";
  GString afternoonText = "pm";
  GString dateSeparator = "/";
  GString timeSeparator = ":";
  GString thousandsSeparator = ",";
  GString decimalSeparator = ".";

public:
  // The defaults, overridden by whatever "PM_National" of the user profile holds.
  GLocaleData();
  GLocaleData(const GLocaleData& src) = default;
  GLocaleData& operator=(const GLocaleData& src) = default;
  virtual ~GLocaleData() override;

  // The instance installed by the program object, else one built on first use.
  static const GLocaleData& GetShared();
  // The program object installs its instance here, and removes it (null) before
  // it destroys it.
  static void SetShared(const GLocaleData* data);

  unsigned char getDateOrder() const { return dateOrder; }
  bool is24HourClock() const { return clock != 0; }
  const GString& getMorningText() const { return morningText; }
  const GString& getAfternoonText() const { return afternoonText; }
  const GString& getDateSeparator() const { return dateSeparator; }
  const GString& getTimeSeparator() const { return timeSeparator; }
  const GString& getThousandsSeparator() const { return thousandsSeparator; }
  const GString& getDecimalSeparator() const { return decimalSeparator; }

  // Each returns the result text it was given.
  GString& getDateString(GString& result, const GDate& date) const;
  GString& getTimeString(GString& result, const GTime& time, bool withSeconds) const;
  GString getCurrentTimeString(bool withSeconds) const;
  // Hours, minutes and seconds of a duration, the hours not limited to 24.
  GString getTimeAmountString(unsigned long long millis, bool withMillis) const;

  // The text of a byte count: exact with thousands separators, or scaled to
  // kilo, mega, giga or tera with a short or long unit. GLong::ToByteCountString
  // gives this with the shared instance.
  GString getByteCountString(long long value, bool exact, bool longUnits, bool space) const;

  // The decimal digits of the value with the thousands separator between every
  // group of three counted from the right; a minus sign is not grouped.
  GString insertThousandsSeparators(const GString& digits) const;
};

#endif
