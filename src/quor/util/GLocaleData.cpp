/*
 * Reads the user's national settings from the profile and turns dates, times, durations and byte
 * counts into text with them. The constructor replaces the built-in defaults key by key; the
 * formatting methods are const and leave the settings alone. Callers reach a common instance
 * through GetShared, which prefers the installed pointer to an instance built on demand. Dates,
 * times and durations take their fixed-width numbers from appendPadded, while byte counts are
 * grouped by insertThousandsSeparators.
 */
#include "quor/util/GLocaleData.h"

#include <atomic>

#include "os2.h"
#include "quor/exceptions/GNumberFormatException.h"
#include "quor/primitives/GInteger.h"
#include "quor/util/GDate.h"
#include "quor/util/GTime.h"

const GString GLocaleData::UnitByte("Byte");
const GString GLocaleData::UnitBytes("Bytes");
const GString GLocaleData::UnitK("K");
const GString GLocaleData::UnitKByte("KByte");
const GString GLocaleData::UnitKBytes("KBytes");
const GString GLocaleData::UnitM("M");
const GString GLocaleData::UnitMByte("MByte");
const GString GLocaleData::UnitMBytes("MBytes");
const GString GLocaleData::UnitG("G");
const GString GLocaleData::UnitGByte("GByte");
const GString GLocaleData::UnitGBytes("GBytes");
const GString GLocaleData::UnitT("T");
const GString GLocaleData::UnitTByte("TByte");
const GString GLocaleData::UnitTBytes("TBytes");

namespace {

// Not owned; null means nothing is installed. The release store and the acquire load pair up, so a
// thread that sees the pointer also sees the finished object behind it.
std::atomic<const GLocaleData*> sharedLocaleData{nullptr};

const char* const NationalApp = "PM_National";

// The profile keeps its texts in buffers of this size.
constexpr int ProfileBufferSize = 128;

// The text of a key, or the field unchanged when the profile has nothing.
void readProfileText(const char* key, GString& field)
{
  char buffer[ProfileBufferSize];
  // The current field is handed over as the default, so a missing key yields the same text. The
  // buffer size limits how much of a long text arrives.
  ULONG stored = PrfQueryProfileString(HINI_USERPROFILE, NationalApp, key, field.cstring(), buffer, sizeof buffer);
  if (stored != 0)
    field = buffer;
}

// A number key is read as text with the current value as its default; a text
// that is no number leaves the field unchanged.
void readProfileNumber(const char* key, unsigned char& field)
{
  GString text;
  text += static_cast<int>(field);
  readProfileText(key, text);
  try {
    field = static_cast<unsigned char>(GInteger::ParseInt(text, 0));
  } catch (GNumberFormatException&) {}
}

// The decimal text of the value padded with zeros to the width, as "%0*lld"
// would print it (a minus sign counts in the width).
void appendPadded(GString& target, long long value, int width)
{
  GString digits;
  digits += value;
  // The sign must precede the zeros, so it is written first and cut from the digits: -5 at width 4
  // leaves two places to fill and gives "-005". A number wider than the width is written in full.
  bool negative = digits.firstChar() == '-';
  int pad = width - digits.length();
  if (negative)
    target += '-';
  if (pad > 0)
    target.append('0', pad);
  target += negative ? digits.substring(1) : digits;
}

void appendPaddedUnsigned(GString& target, unsigned long long value, int width)
{
  // Durations longer than the signed range do not occur; clamping keeps the text sane.
  const unsigned long long max = 9223372036854775807ULL;
  appendPadded(target, static_cast<long long>(value > max ? max : value), width);
}

}  // namespace

GLocaleData::GLocaleData()
{
  readProfileNumber("iDate", dateOrder);
  readProfileNumber("iTime", clock);
  readProfileText("s1159", morningText);
  readProfileText("s2359", afternoonText);
  readProfileText("sDate", dateSeparator);
  readProfileText("sTime", timeSeparator);
  readProfileText("sThousand", thousandsSeparator);
  readProfileText("sDecimal", decimalSeparator);
}

GLocaleData::~GLocaleData() {}

const GLocaleData& GLocaleData::GetShared()
{
  if (const GLocaleData* installed = sharedLocaleData.load(std::memory_order_acquire))
    return *installed;
  // Built on first use, so that dates print before any program object exists.
  static const GLocaleData own;
  return own;
}

void GLocaleData::SetShared(const GLocaleData* data)
{
  // This only swaps the pointer. References that GetShared returned earlier still lead to the
  // former instance, which must stay alive while they are in use.
  sharedLocaleData.store(data, std::memory_order_release);
}

GString& GLocaleData::getDateString(GString& result, const GDate& date) const
{
  result.clear();
  // A month of zero or less leaves the result empty, without separators.
  if (date.getMonth() <= 0)
    return result;
  const GString& sep = dateSeparator;
  // With "/" as the separator, 5 March 2024 gives 05/03/2024, 2024/03/05 and 2024/05/03 for the
  // three named cases, and 03/05/2024 for any other value.
  switch (dateOrder) {
  case DayMonthYear:
    appendPadded(result, date.getDay(), 2);
    result += sep;
    appendPadded(result, date.getMonth(), 2);
    result += sep;
    appendPadded(result, date.getYear(), 4);
    break;
  case YearMonthDay:
    appendPadded(result, date.getYear(), 4);
    result += sep;
    appendPadded(result, date.getMonth(), 2);
    result += sep;
    appendPadded(result, date.getDay(), 2);
    break;
  case YearDayMonth:
    appendPadded(result, date.getYear(), 4);
    result += sep;
    appendPadded(result, date.getDay(), 2);
    result += sep;
    appendPadded(result, date.getMonth(), 2);
    break;
  default:
    appendPadded(result, date.getMonth(), 2);
    result += sep;
    appendPadded(result, date.getDay(), 2);
    result += sep;
    appendPadded(result, date.getYear(), 4);
    break;
  }
  return result;
}

GString& GLocaleData::getTimeString(GString& result, const GTime& time, bool withSeconds) const
{
  result.clear();
  bool twelveHourClock = clock == 0;
  int hours = time.getHours();
  // Both midnight and noon print as 00 on the 12-hour clock.
  appendPadded(result, twelveHourClock ? hours % 12 : hours, 2);
  result += timeSeparator;
  appendPadded(result, time.getMinutes(), 2);
  if (withSeconds) {
    result += timeSeparator;
    appendPadded(result, time.getSeconds(), 2);
  }
  // The marker follows the digits without a blank. With the default texts 13:05 gives "01:05pm",
  // and only the marker tells "00:05am" from "00:05pm".
  if (twelveHourClock)
    result += hours < 12 ? morningText : afternoonText;
  return result;
}

GString GLocaleData::getCurrentTimeString(bool withSeconds) const
{
  GTime now;
  GString result;
  return getTimeString(result, now, withSeconds);
}

GString GLocaleData::getTimeAmountString(unsigned long long millis, bool withMillis) const
{
  GString result;
  // Hours are the whole quotient, so two digits are a minimum; each smaller unit is cut from the
  // remainder of the next larger one. With the default separators 3725042 gives "01:02:05.042".
  appendPaddedUnsigned(result, millis / 3600000ULL, 2);
  result += timeSeparator;
  appendPaddedUnsigned(result, (millis % 3600000ULL) / 60000ULL, 2);
  result += timeSeparator;
  appendPaddedUnsigned(result, (millis % 60000ULL) / 1000ULL, 2);
  if (withMillis) {
    result += decimalSeparator;
    appendPaddedUnsigned(result, millis % 1000ULL, 3);
  }
  return result;
}

GString GLocaleData::insertThousandsSeparators(const GString& digits) const
{
  int start = digits.firstChar() == '-' ? 1 : 0;
  int count = digits.length() - start;
  GString result(digits.length() + (count / 3) * thousandsSeparator.length());
  for (int i = 0; i < digits.length(); i++) {
    result += digits.charAt(i);
    // A separator follows a digit when a multiple of three digits is still to come: "-1234567"
    // gets one after the 1 and one after the 4. Comparing i with start keeps "-123" from becoming
    // "-,123".
    int remaining = digits.length() - 1 - i;
    if (i >= start && remaining > 0 && remaining % 3 == 0)
      result += thousandsSeparator;
  }
  return result;
}

GString GLocaleData::getByteCountString(long long value, bool exact, bool longUnits, bool space) const
{
  if (exact) {
    GString digits;
    digits += value;
    return insertThousandsSeparators(digits);
  }

  const unsigned long long KiB = 1024ULL;
  const unsigned long long MiB = KiB * 1024ULL;
  const unsigned long long GiB = MiB * 1024ULL;
  const unsigned long long TiB = GiB * 1024ULL;
  // The most negative value has no signed absolute value; unsigned has room.
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);

  unsigned long long divisor;
  const GString* unitShort;
  const GString* unitSingular;
  const GString* unitPlural;
  // A unit takes over only at 1024 times its size, which keeps more digits of small counts:
  // 1048575 is still shown in bytes, 1048576 as 1,024 K.
  if (magnitude < MiB) {
    divisor = 1;
    unitShort = &GString::Empty;
    unitSingular = &UnitByte;
    unitPlural = &UnitBytes;
  } else if (magnitude < GiB) {
    divisor = KiB;
    unitShort = &UnitK;
    unitSingular = &UnitKByte;
    unitPlural = &UnitKBytes;
  } else if (magnitude < TiB) {
    divisor = MiB;
    unitShort = &UnitM;
    unitSingular = &UnitMByte;
    unitPlural = &UnitMBytes;
  } else if (magnitude < TiB * 1024ULL) {
    divisor = GiB;
    unitShort = &UnitG;
    unitSingular = &UnitGByte;
    unitPlural = &UnitGBytes;
  } else {
    divisor = TiB;
    unitShort = &UnitT;
    unitSingular = &UnitTByte;
    unitPlural = &UnitTBytes;
  }

  // The division drops the fraction, so 2097151 gives 2,047 K. Even the largest magnitude, 2^63,
  // becomes 8388608 in the last branch, so the cast to signed below cannot overflow.
  unsigned long long scaled = magnitude / divisor;
  GString digits;
  digits += static_cast<long long>(scaled);
  GString result;
  if (value < 0)
    result += '-';
  result += insertThousandsSeparators(digits);
  if (space)
    result += ' ';
  if (!longUnits)
    result += *unitShort;
  else
    result += scaled > 1 ? *unitPlural : *unitSingular;
  return result;
}
