// GVArgs: format argument lists and the format engine.
//
// Index:
//   1. The argument list
//   2. Texts and small helpers of the engine
//   3. Floating-point digits
//   4. The conversions
//   5. The format language

#include "quor/primitives/GVArgs.h"

#include <cmath>
#include <exception>
#include <memory>

#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GDouble.h"
#include "quor/primitives/GFloat.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GUInteger.h"
#include "quor/primitives/GULong.h"
#include "quor/primitives/GUShort.h"

// Index
//   1. The argument list
//   2. Texts and small helpers of the engine
//   3. Floating-point digits
//   4. The conversions
//   5. The format language

// --- 1. The argument list ------------------------------------------------------------

const GString GVArgs::ErrorText("[error]");
const GString GVArgs::NullText("[null]");

namespace {

// The engine uses these literals rather than the shared constants, so that a
// static object of another unit may format before this unit has started up.
const char ErrorLiteral[] = "[error]";
const char NullLiteral[] = "[null]";

GString UndefinedArgumentMessage(int number)
{
  GString text("[Error: Undefined argument #");
  text += GLong::ToString(number, 10);
  text += ']';
  return text;
}

}  // namespace

GVArgs::UndefinedArgumentException::UndefinedArgumentException(int index)
    : GException(UndefinedArgumentMessage(index + 1))
{}

GVArgs::Arg::~Arg()
{
  delete value;
}

GVArgs::GVArgs() : args(16, -3) {}

GVArgs::GVArgs(const GString& value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(const char* value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(char value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(bool value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(int value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(unsigned short value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(unsigned long long value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(double value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(unsigned int value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(long value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(unsigned long value) : args(16, -3)
{
  add(value);
}
GVArgs::GVArgs(long long value) : args(16, -3)
{
  add(value);
}

GVArgs::~GVArgs() {}

GVArgs& GVArgs::addObject(GObject* value)
{
  // Each owner takes over before the next allocation, so a failing one
  // leaks nothing.
  std::unique_ptr<GObject> box(value);
  std::unique_ptr<Arg> arg(new Arg(box.get()));
  box.release();
  args.add(arg.get(), true);
  arg.release();
  return *this;
}

GVArgs& GVArgs::add(const GString& value)
{
  return addObject(new GString(value));
}
GVArgs& GVArgs::add(const char* value)
{
  return addObject(value != nullptr ? new GString(value) : nullptr);
}
GVArgs& GVArgs::add(char value)
{
  return addObject(new GCharacter(value));
}
GVArgs& GVArgs::add(bool value)
{
  return addObject(new GBoolean(value));
}
GVArgs& GVArgs::add(int value)
{
  return addObject(new GInteger(value));
}
GVArgs& GVArgs::add(unsigned int value)
{
  return addObject(new GUInteger(value));
}
GVArgs& GVArgs::add(unsigned short value)
{
  return addObject(new GUShort(value));
}
GVArgs& GVArgs::add(unsigned long long value)
{
  return addObject(new GULong(value));
}
GVArgs& GVArgs::add(float value)
{
  return addObject(new GFloat(value));
}
GVArgs& GVArgs::add(double value)
{
  return addObject(new GDouble(value));
}
GVArgs& GVArgs::add(long value)
{
  return addObject(new GLong(value));
}
GVArgs& GVArgs::add(unsigned long value)
{
  return addObject(new GULong(value));
}
GVArgs& GVArgs::add(long long value)
{
  return addObject(new GLong(value));
}

GObject* GVArgs::get(int index) const
{
  if (index < 0 || index >= args.getCount())
    gthrow_(UndefinedArgumentException(index));
  return args.get(index).value;
}

int GVArgs::num() const
{
  return args.getCount();
}

// --- 2. Texts and small helpers of the engine ----------------------------------------

namespace {

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

bool IsLetterOrDigit(char c)
{
  return IsDigit(c) || GCharacter::IsLetter(c);
}

// Reads decimal digits from format[i] on, saturating at limit; i ends behind
// the last digit.
int ReadNumber(const char* format, int length, int& i, int limit)
{
  int value = 0;
  while (i < length && IsDigit(format[i])) {
    int digit = format[i++] - '0';
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  return value;
}

// Blanks before the text, or after it when left-aligned, up to the width.
void PadToWidth(GString& text, int width, bool left)
{
  int pads = width - text.length();
  if (pads <= 0)
    return;
  if (left)
    text.append(' ', pads);
  else
    text.insert(GString(pads + 1).append(' ', pads), 0);
}

// The prefix, then zeros up to zeroFill characters in all, then the digits.
GString Assemble(const GString& prefix, const GString& digits, int zeroFill)
{
  int zeros = zeroFill - prefix.length() - digits.length();
  if (zeros < 0)
    zeros = 0;
  GString text(prefix.length() + zeros + digits.length() + 1);
  text += prefix;
  if (zeros > 0)
    text.append('0', zeros);
  text += digits;
  return text;
}

// The outcome of fetching one argument: the value, or the text that stands
// in its place.
class Fetched
{
public:
  GObject* value = nullptr;
  GString failure;
  bool ok = false;
};

// The bounds are tested here rather than by catching the list's exception:
// the result is the same, and a bad reference then writes no throw record
// into the log, which may itself be formatting this text.
Fetched Fetch(const GVArgs& args, int index)
{
  Fetched result;
  if (index < 0 || index >= args.num())
    result.failure = UndefinedArgumentMessage(index + 1);
  else if ((result.value = args.get(index)) == nullptr)
    result.failure = NullLiteral;
  else
    result.ok = true;
  return result;
}

// --- 3. Floating-point digits --------------------------------------------------------

constexpr double TwoTo31 = 2147483648.0;

// Fixed notation is computed in 64-bit integers, so up to this many decimals
// come from the value; any further decimals are zeros.
constexpr int MaxComputedDecimals = 17;

const unsigned long long PowersOf10[MaxComputedDecimals + 1] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
};

bool StripsZeros(char conversion, bool alternate)
{
  return !alternate && (conversion == 'g' || conversion == 'G' || conversion == 'e' || conversion == 'E');
}

// Fixed notation of 0 <= v < 2^31 with p decimals. The integer part, after
// rounding, is stored in integerPart.
GString FixedDigits(double v, int p, bool strip, long long& integerPart)
{
  GString text(32 + p);
  if (p == 0) {
    integerPart = static_cast<long long>(v + 0.5);
    text += GLong::ToString(integerPart, 10);
    if (!strip)
      text += '.';
    return text;
  }
  long long whole = static_cast<long long>(v);
  double fraction = v - static_cast<double>(whole);
  int computed = p < MaxComputedDecimals ? p : MaxComputedDecimals;
  unsigned long long scale = PowersOf10[computed];
  unsigned long long scaled = static_cast<unsigned long long>(fraction * static_cast<double>(scale) + 0.5);
  if (scaled >= scale) {
    scaled = 0;
    whole++;
  }
  integerPart = whole;
  text += GLong::ToString(whole, 10);
  text += '.';
  char decimals[MaxComputedDecimals];
  for (int k = computed - 1; k >= 0; k--) {
    decimals[k] = static_cast<char>('0' + scaled % 10);
    scaled /= 10;
  }
  text.append(decimals, computed);
  if (p > computed)
    text.append('0', p - computed);
  if (strip) {
    int end = text.length();
    while (text.charAt(end - 1) == '0')
      end--;
    if (text.charAt(end - 1) == '.')
      end--;
    text.cutTailFrom(end);
  }
  return text;
}

GString ExponentDigits(double v, int p, char conversion, bool alternate);

// Fixed notation of v >= 0; from 2^31 on the exponent form stands in.
GString FixedNotation(double v, int p, char conversion, bool alternate)
{
  if (v >= TwoTo31)
    return ExponentDigits(v, p, conversion, alternate);
  long long integerPart = 0;
  return FixedDigits(v, p, StripsZeros(conversion, alternate), integerPart);
}

GString ExponentDigits(double v, int p, char conversion, bool alternate)
{
  int exponent = 0;
  double mantissa = v;
  double factor = 1.0;
  if (v != 0.0) {
    while (mantissa >= 10.0) {
      mantissa /= 10.0;
      factor /= 10.0;
      exponent++;
    }
    while (mantissa < 1.0) {
      mantissa *= 10.0;
      factor *= 10.0;
      exponent--;
    }
    // The factor overflows for the smallest subnormal values; the loop's own
    // mantissa is the better one then.
    double scaled = v * factor;
    if (scaled >= 1.0 && scaled < 10.0)
      mantissa = scaled;
  }

  if ((conversion == 'g' || conversion == 'G') && exponent >= -4 && exponent < p && v < TwoTo31)
    return FixedNotation(v, p, conversion, alternate);

  bool strip = StripsZeros(conversion, alternate);
  long long integerPart = 0;
  GString text = FixedDigits(mantissa, p, strip, integerPart);
  if (integerPart >= 10) {
    // Rounding carried the mantissa to 10 (9.9999999 with six decimals): it
    // is written as 1 with the next exponent, never as "10".
    text = FixedDigits(1.0, p, strip, integerPart);
    exponent++;
  }
  text += (conversion == 'e' || conversion == 'g') ? 'e' : 'E';
  text += exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  text += static_cast<char>('0' + magnitude / 100 % 10);
  text += static_cast<char>('0' + magnitude / 10 % 10);
  text += static_cast<char>('0' + magnitude % 10);
  return text;
}

// --- 4. The conversions --------------------------------------------------------------

GString SignPrefix(bool negative, const GVArgs::Tag& tag)
{
  if (negative)
    return GString("-");
  if (tag.plusFlag)
    return GString("+");
  if (tag.spaceFlag)
    return GString(" ");
  return GString();
}

GString ConvertInteger(const GObject& arg, const GVArgs::Tag& tag)
{
  long long value = 0;
  if (const GNumber* number = dynamic_cast<const GNumber*>(&arg))
    value = number->longValue();
  else if (!GLong::TryParseLong(arg.toString(), 0, value))
    return GString(ErrorLiteral);

  char c = tag.conversion;
  int radix = (c == 'b') ? 2 : (c == 'o') ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
  GString digits = GLong::ToString(value, radix);
  if (c == 'x')
    digits.toLowerCase();

  GString prefix;
  if (c == 'd' || c == 'i') {
    bool negative = digits.charAt(0) == '-';
    if (negative)
      digits.removeFirstChar();
    prefix = SignPrefix(negative, tag);
  } else if (tag.alternateFlag) {
    if (c == 'x')
      prefix = "0x";
    else if (c == 'X')
      prefix = "0X";
    else if (c == 'o' && !digits.isEmpty() && digits.charAt(0) != '0')
      prefix = "0";
  }

  int zeroFill = 0;
  if (tag.zeroFlag)
    zeroFill = tag.width;
  else if (c != 'b' && tag.precision > 0)
    zeroFill = tag.precision;
  GString text = Assemble(prefix, digits, zeroFill);
  PadToWidth(text, tag.width, tag.leftFlag);
  return text;
}

GString ConvertFloat(const GObject& arg, const GVArgs::Tag& tag)
{
  double value = 0.0;
  if (const GNumber* number = dynamic_cast<const GNumber*>(&arg))
    value = number->doubleValue();
  else if (!GDouble::TryParseDouble(arg.toString(), value))
    return GString(ErrorLiteral);

  char c = tag.conversion;
  int p = tag.precision < 0 ? 6 : tag.precision;
  bool negative = value < 0.0;  // -0.0 and NaN count as positive
  if (negative)
    value = -value;
  GString prefix = SignPrefix(negative, tag);

  if (!std::isfinite(value)) {
    // The zero flag does not apply to these words, as with printf.
    bool upper = (c == 'E' || c == 'G');
    GString text = prefix;
    text += std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    PadToWidth(text, tag.width, tag.leftFlag);
    return text;
  }

  GString digits;
  if (c == 'f')
    digits = FixedNotation(value, p, c, tag.alternateFlag);
  else
    digits = ExponentDigits(value, p, c, tag.alternateFlag);
  GString text = Assemble(prefix, digits, tag.zeroFlag ? tag.width : 0);
  PadToWidth(text, tag.width, tag.leftFlag);
  return text;
}

GString ConvertCharacter(const GObject& arg, const GVArgs::Tag& tag)
{
  char c = ' ';
  if (const GNumber* number = dynamic_cast<const GNumber*>(&arg)) {
    c = number->charValue();
  } else {
    GString text = arg.toString();
    if (!text.isEmpty())
      c = text.charAt(0);
  }
  GString text(c);
  PadToWidth(text, tag.width, tag.leftFlag);
  return text;
}

GString ConvertString(const GObject& arg, const GVArgs::Tag& tag)
{
  GString text = arg.toString();
  if (tag.precision >= 0 && tag.precision < text.length())
    text.cutTailFrom(tag.precision);
  PadToWidth(text, tag.width, tag.leftFlag);
  return text;
}

bool IsConversion(char c)
{
  switch (c) {
  case 'd':
  case 'i':
  case 'b':
  case 'o':
  case 'x':
  case 'X':
  case 'f':
  case 'e':
  case 'E':
  case 'g':
  case 'G':
  case 'c':
  case 's':
    return true;
  default:
    return false;
  }
}

GString Convert(const GObject& arg, const GVArgs::Tag& tag)
{
  switch (tag.conversion) {
  case 'd':
  case 'i':
  case 'b':
  case 'o':
  case 'x':
  case 'X':
    return ConvertInteger(arg, tag);
  case 'f':
  case 'e':
  case 'E':
  case 'g':
  case 'G':
    return ConvertFloat(arg, tag);
  case 'c':
    return ConvertCharacter(arg, tag);
  default:
    return ConvertString(arg, tag);
  }
}

// The text that an argument reference or a conversion yields. Whatever an
// argument throws while it is asked for its value or text becomes "[error]";
// only the appending to the result may throw out of the engine.
GString ArgumentText(const GVArgs& args, int index, const GVArgs::Tag* tag)
{
  try {
    Fetched fetched = Fetch(args, index);
    if (!fetched.ok)
      return fetched.failure;
    return tag != nullptr ? Convert(*fetched.value, *tag) : fetched.value->toString();
  } catch (const GVArgs::UndefinedArgumentException& e) {
    try {
      return e.getMessage();
    } catch (...) {
      return GString();
    }
  } catch (...) {
    try {
      return GString(ErrorLiteral);
    } catch (...) {
      return GString();
    }
  }
}

// Parses a %-directive from the character after the '%'.
void ParseTag(const char* text, int length, GVArgs::Tag& tag)
{
  int i = 0;
  for (bool flags = true; flags && i < length;) {
    switch (text[i]) {
    case '-':
      tag.leftFlag = true;
      i++;
      break;
    case '+':
      tag.plusFlag = true;
      i++;
      break;
    case ' ':
      tag.spaceFlag = true;
      i++;
      break;
    case '#':
      tag.alternateFlag = true;
      i++;
      break;
    case '0':
      tag.zeroFlag = true;
      i++;
      break;
    default:
      flags = false;
      break;
    }
  }
  tag.width = ReadNumber(text, length, i, GVArgs::MaxFieldWidth);
  if (i < length && text[i] == '.') {
    i++;
    tag.precision = ReadNumber(text, length, i, GVArgs::MaxFieldWidth);
  }
  if (i < length)
    tag.conversion = text[i++];
  tag.consumed = i;
}

}  // namespace

// --- 5. The format language ----------------------------------------------------------

void GVArgs::FormatArgs(GString& target, const char* format, int formatLength, const GVArgs& args)
{
  int nextArgument = 0;
  int i = 0;
  while (i < formatLength) {
    char c = format[i];
    if (c != '#' && c != '%') {
      int end = i + 1;
      while (end < formatLength && format[end] != '#' && format[end] != '%')
        end++;
      target.append(format + i, end - i);
      i = end;
      continue;
    }
    if (i + 1 >= formatLength) {
      target += ErrorLiteral;
      return;
    }
    char next = format[i + 1];
    if (next == c) {
      target += c;  // "##" or "%%"
      i += 2;
      continue;
    }

    if (c == '#') {
      // A numbered reference: #N with N counted from 1.
      int start = ++i;
      long long number = 0;
      bool tooLarge = false;
      while (i < formatLength && IsDigit(format[i])) {
        if (!tooLarge) {
          number = number * 10 + (format[i] - '0');
          tooLarge = number > 2147483647LL;
        }
        i++;
      }
      if (i == start || tooLarge)
        target += ErrorLiteral;
      else
        target += ArgumentText(args, static_cast<int>(number) - 1, nullptr);
      continue;
    }

    // A one-digit reference: "%1 and %2", but not "%10d" or "%1.5f".
    if (IsDigit(next) && (i + 2 >= formatLength || (format[i + 2] != '.' && !IsLetterOrDigit(format[i + 2])))) {
      target += ArgumentText(args, next - '0' - 1, nullptr);
      i += 2;
      continue;
    }

    Tag tag;
    ParseTag(format + i + 1, formatLength - i - 1, tag);
    i += 1 + tag.consumed;
    if (!IsConversion(tag.conversion)) {
      target += ErrorLiteral;  // the argument counter stays where it is
      continue;
    }
    target += ArgumentText(args, nextArgument++, &tag);
  }
}
