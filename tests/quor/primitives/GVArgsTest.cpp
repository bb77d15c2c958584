/*
 * Pins down the formatting that a GString does with a GVArgs list. Many tests are tables:
 * ExpectCases boxes one value per row through AddValue, formats it and compares the bytes, while
 * the others build their lists by hand. Two ways of picking an argument work side by side:
 * directives such as %d take the next one in order, and #2 or %2 name one by its position, counted
 * from 1. Results differ from printf in many places, so the rows decide what is right.
 */
#include "quor/primitives/GVArgs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <variant>

#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GDouble.h"
#include "quor/primitives/GFloat.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GUInteger.h"
#include "quor/primitives/GULong.h"
#include "quor/primitives/GUShort.h"

namespace {

// Takes the length from the string instead of stopping at a terminator, so a result with a zero
// byte inside is compared whole.
std::string Bytes(const GString& s)
{
  return std::string(s.cstring(), static_cast<size_t>(s.length()));
}

// One argument of a table row, boxed as the list boxes it.
using Value = std::variant<int, long long, unsigned long long, double, const char*, char, bool>;

// The visitor receives the value with its own static type, so overload resolution picks the
// matching add and with it the box.
void AddValue(GVArgs& args, const Value& value)
{
  std::visit([&args](auto v) { args.add(v); }, value);
}

struct Case {
  const char* format;
  Value argument;
  const char* expected;
};

void ExpectCases(const std::initializer_list<Case>& cases)
{
  for (const Case& c : cases) {
    GVArgs args;
    AddValue(args, c.argument);
    EXPECT_EQ(Bytes(GString(c.format, args)), std::string(c.expected)) << "format '" << c.format << "'";
  }
}

const double Infinity = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// An argument whose text cannot be had.
class ThrowingObject : public GObject
{
public:
  // Chooses the exception that toString raises; the index 4 is counted from 0 and so prints as
  // argument #5.
  bool undefined;
  explicit ThrowingObject(bool undefined) : undefined(undefined) {}
  GString toString() const override
  {
    if (undefined)
      throw GVArgs::UndefinedArgumentException(4);
    throw std::runtime_error("no text");
  }
};

}  // namespace

// Precision and zero padding both count the sign: %.5d turns -42 into -0042, five characters in
// all, and %8.5d then fills that up to eight with blanks. The zero flag wins over the minus flag,
// as %-05d shows.
TEST(GVArgsTest, IntegerSignsWidthsAndZeros)
{
  ExpectCases({
      {"%d", -42, "-42"},
      {"%i", 42, "42"},
      {"%+d", 42, "+42"},
      {"%+d", -42, "-42"},
      {"% d", 42, " 42"},
      {"%+ d", 42, "+42"},
      {"%5d", 42, "   42"},
      {"%-5d|", 42, "42   |"},
      {"%05d", -42, "-0042"},
      {"%-05d", 42, "00042"},
      {"%.5d", -42, "-0042"},
      {"%.5d", 42, "00042"},
      {"%8.5d", -42, "   -0042"},
      {"%1d", 12345, "12345"},
      {"%d", std::numeric_limits<int>::min(), "-2147483648"},
      {"%d", std::numeric_limits<long long>::min(), "-9223372036854775808"},
      {"%+05d", 0, "+0000"},
  });
}

// Negative numbers are written as a sign and a magnitude in hexadecimal too, so -255 is -ff and
// not a two's complement pattern. A prefix counts towards the precision: %#.6x spends two of its
// six places on 0x and leaves 00ff.
TEST(GVArgsTest, IntegerRadixesAndPrefixes)
{
  ExpectCases({
      {"%x", 255, "ff"},
      {"%X", 255, "FF"},
      {"%#x", 255, "0xff"},
      {"%#X", 255, "0XFF"},
      {"%#x", 0, "0x0"},
      {"%#o", 8, "010"},
      {"%#o", 0, "0"},
      {"%o", 8, "10"},
      {"%b", 5, "101"},
      {"%#b", 5, "101"},
      {"%08b", 5, "00000101"},
      {"%.8b", 5, "101"},  // the precision adds no zeros in radix 2
      {"%x", -255, "-ff"},
      {"%05X", -255, "00-FF"},
      {"%.6x", 255, "0000ff"},
      {"%#.6x", 255, "0x00ff"},
      // A 64-bit unsigned value goes through its signed 64-bit slot.
      {"%x", std::numeric_limits<unsigned long long>::max(), "-1"},
      {"%d", 4294967295ULL, "4294967295"},
  });
}

// The argument is made an integer first: text is parsed, with 0x accepted, and prints [error] when
// it is no number, while a fraction is cut towards zero, so -2.9 gives -2.
TEST(GVArgsTest, IntegerConversionOfOtherObjects)
{
  ExpectCases({
      {"%d", "0x10", "16"},
      {"%d", "-17", "-17"},
      {"%d", "abc", "[error]"},
      {"%x", "", "[error]"},
      {"%d", true, "1"},
      {"%d", false, "0"},
      {"%d", 'A', "65"},
      {"%d", 2.9, "2"},
      {"%d", -2.9, "-2"},
      {"%d", 1e300, "9223372036854775807"},  // out of range saturates
      {"%d", NaN, "0"},
  });
}

// 2147483647 still prints in fixed notation, and 2147483648 switches to an exponent with a capital
// E. Halves round up, 0.25 to 0.3 and 12.5 to 13., and the decimal point stays even when no
// decimals follow.
TEST(GVArgsTest, FixedNotation)
{
  ExpectCases({
      {"%f", 3.14159, "3.141590"},
      {"%.1f", 0.25, "0.3"},
      {"%.0f", 12.3, "12."},
      {"%.0f", 12.5, "13."},
      {"%#.0f", 12.3, "12."},
      {"%.2f", 0.999, "1.00"},
      {"%f", 3000000000.0, "3.000000E+009"},
      {"%.2f", 2147483647.0, "2147483647.00"},
      {"%f", 2147483648.0, "2.147484E+009"},
      {"%f", 1e300, "1.000000E+300"},
      {"%f", -2.5, "-2.500000"},
      {"%f", -0.0, "0.000000"},
      {"%+f", 1.0, "+1.000000"},
      {"% f", 1.0, " 1.000000"},
      {"%+08.2f", 3.14159, "+0003.14"},
      {"%08.2f", -3.14159, "-0003.14"},
      {"%-8.2f|", 3.14159, "3.14    |"},
      {"%8.2f|", 3.14159, "    3.14|"},
      {"%.9f", 0.123456789, "0.123456789"},
      {"%.3f", 0.0005, "0.001"},
      {"%f", 7, "7.000000"},
      {"%f", "2.5", "2.500000"},
      {"%f", "2.5x", "[error]"},
      {"%f", true, "1.000000"},
  });
}

// Exponents have three digits. Trailing zeros of the mantissa are dropped unless # is given:
// 1234.5 gives 1.2345e+003, but 1.234500e+003 with %#e.
TEST(GVArgsTest, ExponentNotation)
{
  ExpectCases({
      {"%e", 1234.5, "1.2345e+003"},
      {"%#e", 1234.5, "1.234500e+003"},
      {"%E", 1234.5, "1.2345E+003"},
      {"%E", 0.00012, "1.2E-004"},
      {"%e", 10.0, "1e+001"},
      {"%e", 0.0, "0e+000"},
      {"%e", 1.0, "1e+000"},
      {"%.0e", 1234.5, "1e+003"},
      {"%#.0e", 1234.5, "1.e+003"},
      {"%e", -1234.5, "-1.2345e+003"},
      {"%012e", 1234.5, "01.2345e+003"},
      {"%e", 1.7976931348623157e308, "1.797693e+308"},
      {"%e", 2.2250738585072014e-308, "2.225074e-308"},
      {"%e", 4.9406564584124654e-324, "4.940656e-324"},
      // Rounding never leaves a mantissa of 10.
      {"%e", 9.9999999, "1e+001"},
      {"%#.2E", 9.999, "1.00E+001"},
  });
}

// Fixed notation holds while the decimal exponent is at least -4 and below the precision, six by
// default: 123456 has exponent 5 and stays, 1234567 has 6 and changes. With %.2g, 150 has exponent
// 2 and changes too. The precision then counts decimals, not significant digits, so 1.234567e+006
// keeps all seven digits.
TEST(GVArgsTest, GeneralNotationChoosesByExponent)
{
  ExpectCases({
      {"%g", 123.456, "123.456"},
      {"%g", 1234567.0, "1.234567e+006"},
      {"%g", 123456.0, "123456"},
      {"%g", 0.0001, "0.0001"},
      {"%g", 0.00001, "1e-005"},
      {"%G", 0.00001, "1E-005"},
      {"%g", 0.0, "0"},
      {"%#g", 1.5, "1.500000"},
      {"%.2g", 150.0, "1.5e+002"},
      {"%g", 3000000000.0, "3e+009"},
  });
}

TEST(GVArgsTest, NonFiniteValuesPrintAsWords)
{
  ExpectCases({
      {"%f", Infinity, "inf"},
      {"%f", -Infinity, "-inf"},
      {"%+e", Infinity, "+inf"},
      {"%E", Infinity, "INF"},
      {"%g", NaN, "nan"},
      {"%G", NaN, "NAN"},
      {"%08f", Infinity, "     inf"},
      {"%-6f|", NaN, "nan   |"},
      {"%f", "inf", "inf"},
  });
}

TEST(GVArgsTest, PrecisionsBeyondComputedDecimalsAreZeros)
{
  ExpectCases({
      {"%.12f", 0.5, "0.500000000000"},
      {"%.17f", 0.25, "0.25000000000000000"},
      {"%.20f", 0.25, "0.25000000000000000000"},
      {"%.12e", 1.5, "1.5e+000"},
  });
}

TEST(GVArgsTest, CharacterConversion)
{
  ExpectCases({
      {"%c", 'x', "x"},
      {"%c", 65, "A"},
      {"%c", "hello", "h"},
      {"%c", "", " "},
      {"%c", true, "1"},
      {"%3c", 'x', "  x"},
      {"%-3c|", 'x', "x  |"},
      {"%+05.2c", 'x', "    x"},  // flags other than '-' mean nothing here
  });
}

TEST(GVArgsTest, StringConversion)
{
  ExpectCases({
      {"%s", "abc", "abc"},
      {"%.3s", "abcdef", "abc"},
      {"%.10s", "abc", "abc"},
      {"%.s", "abc", ""},
      {"%-6s|", "ab", "ab    |"},
      {"%6s", "ab", "    ab"},
      {"%+#05s", "ab", "   ab"},
      {"%s", true, "true"},
      {"%s", false, "false"},
      {"%s", 42, "42"},
      {"%s", 2.5, "2.500000"},
      {"%s", 'q', "q"},
      {"%s", std::numeric_limits<unsigned long long>::max(), "18446744073709551615"},
  });
}

// A failed directive uses up no argument, so the %d after %u still prints 5. In %5%d a single
// digit followed by a percent sign makes %5 a reference to argument 5, and the %d behind it is a
// directive of its own. Two digits, as in %10 or %05%d, start a directive instead.
TEST(GVArgsTest, UnknownConversionsPrintErrorAndKeepTheArgument)
{
  ExpectCases({
      {"%u %d", 5, "[error] 5"},
      {"%ld", 5, "[error]d"},  // no length modifiers
      {"%05%d", 5, "[error]d"},
      {"%5%d", 5, "[Error: Undefined argument #5]5"},
      {"%-", 5, "[error]"},
      {"%10", 5, "[error]"},
      {"%*d", 5, "[error]d"},
      {"x%", 5, "x[error]"},
  });
}

// After # a reference takes all the digits that follow, with leading zeros allowed, and prints
// [error] once the number passes 2147483647. After a percent sign a single digit is a reference
// unless a letter or a point follows, so %1- is argument 1 and a minus sign, but %1s is a
// directive of width 1.
TEST(GVArgsTest, NumberedReferences)
{
  struct Row {
    const char* format;
    const char* expected;
  };
  const Row rows[] = {
      {"#2#1", "ba"},
      {"%2 %1", "b a"},
      {"%1%2", "ab"},
      {"##1", "#1"},
      {"#", "[error]"},
      {"a#", "a[error]"},
      {"#x", "[error]x"},
      {"#3", "[Error: Undefined argument #3]"},
      {"#0", "[Error: Undefined argument #0]"},
      {"#01", "a"},
      {"#2147483647", "[Error: Undefined argument #2147483647]"},
      {"#2147483648", "[error]"},
      {"#99999999999999999999x", "[error]x"},
      {"%0 ", "[Error: Undefined argument #0] "},
      {"%9", "[Error: Undefined argument #9]"},
      {"%1-", "a-"},
      {"%1\xe9", "a\xe9"},  // bytes above 127 are no letters
      {"%5.1s", "    a"},   // a directive: width 5, precision 1
      {"%1s", "a"},
      {"%2%1%s", "baa"},  // references do not move the sequential counter
      {"%s%s%s", "ab[Error: Undefined argument #3]"},
  };
  for (const Row& row : rows) {
    GVArgs args("a");
    args.add("b");
    EXPECT_EQ(Bytes(GString(row.format, args)), std::string(row.expected)) << "format '" << row.format << "'";
  }
}

TEST(GVArgsTest, ReferencesUseTheArgumentsText)
{
  GVArgs args(GString("text"));
  args.add(-5).add(2.5).add(true).add('c');
  EXPECT_EQ(Bytes(GString("#1|#2|#3|#4|#5", args)), "text|-5|2.500000|true|c");
}

TEST(GVArgsTest, EscapesAndEndsWithOneArgument)
{
  ExpectCases({
      {"100%%", "x", "100%"},
      {"50%", "x", "50[error]"},
      {"%s %s", "x", "x [Error: Undefined argument #2]"},
      {"a##b", "x", "a#b"},
  });
}

// An empty list turns formatting off altogether, so even %% and ## stay doubled.
TEST(GVArgsTest, WithoutArgumentsTheFormatIsCopied)
{
  GVArgs none;
  EXPECT_EQ(Bytes(GString("%d #1 %% ## %", none)), "%d #1 %% ## %");
}

TEST(GVArgsTest, ZeroBytesInAFormatAreOrdinaryCharacters)
{
  GString format("a");
  format.append('\0');
  format += "%s";
  // The explicit length is needed, because a std::string made from the literal alone would end at
  // the zero byte.
  EXPECT_EQ(Bytes(GString(format, GVArgs("x"))), std::string("a\0x", 3));
}

// Both kinds of null take a place in the list and use up a directive, so the third value, 7,
// belongs to the last %d.
TEST(GVArgsTest, AbsentValuesPrintNull)
{
  GVArgs args;
  args.addObject(nullptr).add(static_cast<const char*>(nullptr)).add(7);
  EXPECT_EQ(args.num(), 3);
  EXPECT_EQ(args.get(0), nullptr);
  EXPECT_EQ(Bytes(GString("%s|%d|#1|%2|%d", args)), "[null]|[null]|[null]|[null]|7");
  EXPECT_STREQ(GVArgs::NullText.cstring(), "[null]");
  EXPECT_STREQ(GVArgs::ErrorText.cstring(), "[error]");
}

// Neither exception leaves the formatting: UndefinedArgumentException keeps its own message, the
// other one becomes [error], and the directives after them still print.
TEST(GVArgsTest, ArgumentsThatThrowPrintTheirPlaceholder)
{
  GVArgs args;
  args.addObject(new ThrowingObject(false)).addObject(new ThrowingObject(true)).add(1);
  EXPECT_EQ(Bytes(GString("%s|%s|%d|#1", args)), "[error]|[Error: Undefined argument #5]|1|[error]");
}

// A width too large for an int is capped rather than refused, unlike a reference number. For
// %.999999999f the cap applies to the decimals, so the digit 1 and the point come on top.
TEST(GVArgsTest, HugeWidthsAndPrecisionsAreCapped)
{
  GVArgs args(1);
  EXPECT_EQ(GString("%999999999d", args).length(), GVArgs::MaxFieldWidth);
  EXPECT_EQ(GString("%99999999999999999999999d", args).length(), GVArgs::MaxFieldWidth);
  EXPECT_EQ(GString("%4097d", args).length(), GVArgs::MaxFieldWidth);
  EXPECT_EQ(GString("%4095d", args).length(), 4095);
  EXPECT_EQ(GString("%.999999999d", args).length(), GVArgs::MaxFieldWidth);
  EXPECT_EQ(GString("%-999999999s|", args).length(), GVArgs::MaxFieldWidth + 1);
  GVArgs real(1.0);
  EXPECT_EQ(GString("%.999999999f", real).length(), GVArgs::MaxFieldWidth + 2);
}

// Indexes start at 0 but the message counts from 1: get(2) on this list of two reports argument
// #3, and -1 reports #0.
TEST(GVArgsTest, GetThrowsForIndexesOutsideTheList)
{
  GVArgs args(1);
  args.add(2);
  EXPECT_EQ(args.num(), 2);
  EXPECT_EQ(static_cast<GInteger*>(args.get(1))->intValue(), 2);
  for (int index : {-1, 2, 100}) {
    try {
      args.get(index);
      ADD_FAILURE() << "index " << index;
    } catch (const GVArgs::UndefinedArgumentException& e) {
      EXPECT_EQ(Bytes(e.getMessage()), "[Error: Undefined argument #" + std::to_string(index + 1) + "]");
    }
  }
}

// The constructor's argument comes first, which makes 13 entries from 12 calls of add. The long
// types share boxes: long and long long give a GLong, their unsigned forms a GULong.
TEST(GVArgsTest, EachTypeHasItsBox)
{
  GVArgs args(GString("s"));
  args.add("c")
      .add('c')
      .add(true)
      .add(1)
      .add(1u)
      .add(static_cast<unsigned short>(1))
      .add(1ULL)
      .add(1.0f)
      .add(1.0)
      .add(1L)
      .add(1UL)
      .add(1LL);
  const std::type_info* expected[] = {
      &typeid(GString),   &typeid(GString), &typeid(GCharacter), &typeid(GBoolean), &typeid(GInteger),
      &typeid(GUInteger), &typeid(GUShort), &typeid(GULong),     &typeid(GFloat),   &typeid(GDouble),
      &typeid(GLong),     &typeid(GULong),  &typeid(GLong),
  };
  ASSERT_EQ(args.num(), 13);
  for (int i = 0; i < args.num(); i++) {
    const GObject& box = *args.get(i);
    EXPECT_EQ(typeid(box), *expected[i]) << "argument " << i;
  }
}

TEST(GVArgsTest, ArgumentsAreCopiesAndFormattingLeavesThemAlone)
{
  GString text("before");
  GVArgs args(text);
  args.add(3);
  text = "after";
  for (int pass = 0; pass < 2; pass++)
    EXPECT_EQ(Bytes(GString("%s %d #2", args)), "before 3 3");
  EXPECT_EQ(args.num(), 2);
}

TEST(GVArgsTest, ManyArgumentsGrowTheList)
{
  GVArgs args;
  for (int i = 0; i < 40; i++)
    args.add(i);
  EXPECT_EQ(args.num(), 40);
  EXPECT_EQ(Bytes(GString("#40 #17 #1", args)), "39 16 0");
}

// A decimal comma in the process locale must change nothing.
TEST(GVArgsTest, ProcessLocaleDoesNotChangeNumbers)
{
  const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"};
  // Copied at once, because a later setlocale call may overwrite the string behind the returned
  // pointer.
  std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* chosen = nullptr;
  for (const char* name : candidates) {
    if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) {
    std::setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // These checks must not return early, or the comma locale would stay set for tests that run
  // later in the process.
  EXPECT_EQ(Bytes(GString("%f %e %g", GVArgs(2.5).add(1234.5).add(0.5))), "2.500000 1.2345e+003 0.5");
  EXPECT_EQ(GDouble::ParseDouble("2.5"), 2.5);
  EXPECT_THROW(GDouble::ParseDouble("2,5"), GException);
  EXPECT_TRUE(GBoolean::ParseBoolean("0.5", false));
  std::setlocale(LC_ALL, previous.c_str());
}
