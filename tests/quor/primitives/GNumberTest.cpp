/*
 * Checks the number classes: parsing and formatting in several radixes, comparison, equality, hash
 * codes and conversion between types. The parsing tests are tables of texts, each with the
 * expected value or the expected message of the exception, and small helpers turn results and
 * exceptions into standard strings. Many rows sit on the exact limit of a type and one step beyond
 * it, where an overflow would show. Signed and unsigned types follow different rules in places, so
 * a change for one should be checked against the tables of both.
 */
#include "quor/primitives/GNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GCharacter.h"
#include "quor/primitives/GDouble.h"
#include "quor/primitives/GFloat.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GUInteger.h"
#include "quor/primitives/GULong.h"
#include "quor/primitives/GUShort.h"
#include "quor/primitives/GVArgs.h"

namespace {

// Copies by length and not up to the first zero byte, so that a string containing one is compared
// whole.
std::string Bytes(const GString& s)
{
  return std::string(s.cstring(), static_cast<size_t>(s.length()));
}

// The message of the GNumberFormatException that f throws, or nothing.
template <class F>
std::optional<std::string> FormatError(F f)
{
  // Just the number format exception is turned into a result; another exception passes through and
  // fails the calling test.
  try {
    f();
  } catch (const GNumberFormatException& e) {
    return Bytes(e.getMessage());
  }
  return std::nullopt;
}

// One row of a parsing table. The value is a long long so that the same type holds the limits of
// int, of long long and of the 32-bit unsigned range.
struct ParseCase {
  const char* text;
  // Radix 0 lets the parser choose: 16 after a "0x" or "0X" prefix, otherwise 10.
  int radix;
  long long expected;  // unused when the text must throw
  const char* error;   // the expected message, or null when the text parses
};

}  // namespace

// When the digits are wrong or the value does not fit, the exception carries the whole text as
// given; a bad radix has its own message.
TEST(GNumberTest, ParseIntBoundsRadixesAndErrors)
{
  // The negative side reaches one further than the positive: in radix 16 "-80000000" is the
  // smallest int, while "80000000" is one too many. ':' and ';' directly follow '9' in ASCII, so
  // those rows catch a digit test without an upper bound. "0x" alone gives 0, but an empty text or
  // a lone '-' is refused.
  const ParseCase cases[] = {
      {"2147483647", 10, 2147483647LL, nullptr},
      {"-2147483648", 10, -2147483648LL, nullptr},
      {"2147483648", 10, 0, "2147483648"},
      {"-2147483649", 10, 0, "-2147483649"},
      {"99999999999", 10, 0, "99999999999"},
      {"0", 10, 0, nullptr},
      {"-0", 10, 0, nullptr},
      {"007", 10, 7, nullptr},
      {"0x1F", 0, 31, nullptr},
      {"0X1f", 0, 31, nullptr},
      {"42", 0, 42, nullptr},
      {"-42", 0, -42, nullptr},
      {"0x", 0, 0, nullptr},
      {"0x7FFFFFFF", 0, 2147483647LL, nullptr},
      {"0x80000000", 0, 0, "0x80000000"},
      {"-0x10", 0, 0, "-0x10"},  // the '-' keeps the radix at 10
      {"0x-5", 0, 0, "0x-5"},
      {"0x1F", 16, 0, "0x1F"},  // only radix 0 reads the prefix
      {"1A", 10, 0, "1A"},
      {"A5", 10, 0, "A5"},
      {"", 10, 0, ""},
      {"-", 10, 0, "-"},
      {"+5", 10, 0, "+5"},
      {" 5", 10, 0, " 5"},
      {"1:2", 10, 0, "1:2"},
      {"1;2", 10, 0, "1;2"},
      {"101", 2, 5, nullptr},
      {"102", 2, 0, "102"},
      {"777", 8, 511, nullptr},
      {"8", 8, 0, "8"},
      {"ff", 16, 255, nullptr},
      {"Ff", 16, 255, nullptr},
      {"-80000000", 16, -2147483648LL, nullptr},
      {"80000000", 16, 0, "80000000"},
      {"G", 16, 0, "G"},
      {"10", 36, 0, "Unsupported radix: 36"},
      {"10", 1, 0, "Unsupported radix: 1"},
      {"10", 17, 0, "Unsupported radix: 17"},
      {"10", -2, 0, "Unsupported radix: -2"},
  };
  for (const ParseCase& c : cases) {
    // Stays 0 if the parser throws; it is compared only in rows that expect a value.
    int value = 0;
    std::optional<std::string> error =
        FormatError([&] { value = GInteger::ParseInt(c.text, static_cast<short>(c.radix)); });
    if (c.error == nullptr) {
      EXPECT_FALSE(error.has_value()) << "'" << c.text << "' radix " << c.radix << ": " << error.value_or("");
      EXPECT_EQ(value, c.expected) << "'" << c.text << "' radix " << c.radix;
    } else {
      // The substitute text makes a missing exception visible in the failure output and cannot
      // equal one of the expected messages.
      EXPECT_EQ(error.value_or("(no exception)"), c.error) << "'" << c.text << "' radix " << c.radix;
    }
  }
}

TEST(GNumberTest, EveryRadixRoundTripsTheBounds)
{
  for (int radix = 2; radix <= 16; radix++) {
    // The smallest int has no positive counterpart in int, so neither direction may simply negate
    // the value in that type.
    for (int value : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 0, -1, 12345}) {
      // The text carries no prefix, so it has to be parsed with the same radix that wrote it.
      GString text = GInteger::ToString(value, static_cast<short>(radix));
      EXPECT_EQ(GInteger::ParseInt(text, static_cast<short>(radix)), value) << Bytes(text) << " radix " << radix;
    }
    for (long long value : {std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()}) {
      GString text = GLong::ToString(value, radix);
      EXPECT_EQ(GLong::ParseLong(text, radix), value) << Bytes(text) << " radix " << radix;
    }
    // The round trip stops at 32 bits, because ParseULong refuses larger values although ToString
    // can write them.
    GString text = GULong::ToString(4294967295ULL, static_cast<short>(radix));
    EXPECT_EQ(GULong::ParseULong(text, static_cast<short>(radix)), 4294967295ULL) << " radix " << radix;
  }
}

TEST(GNumberTest, IsValidIntegerUsesTheAutomaticRadix)
{
  // The prefix is accepted without a radix being passed, and a value outside the int range makes
  // the text invalid just as a letter does.
  EXPECT_TRUE(GInteger::IsValidInteger("0x1F"));
  EXPECT_TRUE(GInteger::IsValidInteger("-2147483648"));
  EXPECT_FALSE(GInteger::IsValidInteger("2147483648"));
  EXPECT_FALSE(GInteger::IsValidInteger("abc"));
  EXPECT_FALSE(GInteger::IsValidInteger(""));
  EXPECT_FALSE(GInteger::IsValidInteger("1.5"));
}

TEST(GNumberTest, ParseLongCoversTheSigned64BitRange)
{
  // In the binary row a 1 with 63 zeros stands for 2 to the power of 63, which fits only with the
  // minus sign.
  const ParseCase cases[] = {
      {"9223372036854775807", 10, std::numeric_limits<long long>::max(), nullptr},
      {"-9223372036854775808", 10, std::numeric_limits<long long>::min(), nullptr},
      {"9223372036854775808", 10, 0, "9223372036854775808"},
      {"-9223372036854775809", 10, 0, "-9223372036854775809"},
      {"-10", 10, -10, nullptr},
      {"0x7fffffffffffffff", 0, std::numeric_limits<long long>::max(), nullptr},
      {"0x8000000000000000", 0, 0, "0x8000000000000000"},
      {"-1000000000000000000000000000000000000000000000000000000000000000", 2, std::numeric_limits<long long>::min(),
       nullptr},
      {"x", 10, 0, "x"},
      {"1", 36, 0, "Unsupported radix: 36"},
  };
  for (const ParseCase& c : cases) {
    long long value = 0;
    std::optional<std::string> error = FormatError([&] { value = GLong::ParseLong(c.text, c.radix); });
    if (c.error == nullptr) {
      EXPECT_FALSE(error.has_value()) << c.text;
      EXPECT_EQ(value, c.expected) << c.text;
    } else {
      EXPECT_EQ(error.value_or("(no exception)"), c.error) << c.text;
    }
  }
}

// The result type has 64 bits, but values above 4294967295 are refused. Unlike the signed parsers
// this one takes an empty text as 0, and it accepts no minus sign.
TEST(GNumberTest, ParseULongStopsAtThe32BitMaximum)
{
  const ParseCase cases[] = {
      {"4294967295", 10, 4294967295LL, nullptr},
      {"4294967296", 10, 0, "4294967296"},
      {"0xff", 0, 255, nullptr},
      {"0XFF", 0, 255, nullptr},
      {"FF", 16, 255, nullptr},
      {"ffffffff", 16, 4294967295LL, nullptr},
      {"100000000", 16, 0, "100000000"},
      {"-1", 10, 0, "-1"},
      {"12a", 10, 0, "12a"},
      {"G", 16, 0, "G"},
      {"0x", 0, 0, nullptr},
      {"", 10, 0, nullptr},  // the unsigned parser reads no digit and gives 0
      {"0000000000000000000000000000005", 10, 5, nullptr},
      // The place value of the leading 1 wraps to 0 in 64 bits; the text must
      // still be refused rather than read as 0.
      {"10000000000000000", 16, 0, "10000000000000000"},
      {"100000000000000000000", 10, 0, "100000000000000000000"},
      {"1", 17, 0, "Unsupported radix: 17"},
  };
  for (const ParseCase& c : cases) {
    unsigned long long value = 0;
    std::optional<std::string> error =
        FormatError([&] { value = GULong::ParseULong(c.text, static_cast<short>(c.radix)); });
    if (c.error == nullptr) {
      EXPECT_FALSE(error.has_value()) << c.text;
      // The cast avoids a comparison of signed with unsigned; no row expects a negative value.
      EXPECT_EQ(value, static_cast<unsigned long long>(c.expected)) << c.text;
    } else {
      EXPECT_EQ(error.value_or("(no exception)"), c.error) << c.text;
    }
  }
}

TEST(GNumberTest, IntegerTextsWithRadixWidthAndPad)
{
  EXPECT_EQ(Bytes(GInteger::ToString(255, 16)), "FF");
  EXPECT_EQ(Bytes(GInteger::ToString(-255, 16)), "-FF");
  // Zero still has one digit, which the padding widens to 8.
  EXPECT_EQ(Bytes(GInteger::ToString(0, 2, 8, '0')), "00000000");
  EXPECT_EQ(Bytes(GInteger::ToString(7, 10, 3, ' ')), "  7");
  // The width includes the sign, and the padding goes between the sign and the digits: '-', two
  // zeros and '5' make 4 characters. The next line shows the same place for blanks.
  EXPECT_EQ(Bytes(GInteger::ToString(-5, 10, 4, '0')), "-005");
  EXPECT_EQ(Bytes(GInteger::ToString(-5, 10, 4, ' ')), "-  5");
  // The width is a minimum, so a longer number is never cut.
  EXPECT_EQ(Bytes(GInteger::ToString(12345, 10, 2, '0')), "12345");
  EXPECT_EQ(Bytes(GInteger::ToString(std::numeric_limits<int>::min())), "-2147483648");
  // The smallest int is minus 2 to the power of 31, in binary a 1 followed by 31 zeros.
  EXPECT_EQ(Bytes(GInteger::ToString(std::numeric_limits<int>::min(), 2)), "-1" + std::string(31, '0'));
  EXPECT_EQ(Bytes(GUInteger::ToString(8, 8, 3, '0')), "010");
  EXPECT_EQ(Bytes(GUInteger::ToString(0xFFFFFFFFu, 16)), "FFFFFFFF");
  EXPECT_EQ(Bytes(GUShort::ToString(65535, 16, 6, '0')), "00FFFF");
  // Formatting covers all 64 bits, unlike ParseULong, which stops at 32.
  EXPECT_EQ(Bytes(GULong::ToString(std::numeric_limits<unsigned long long>::max())), "18446744073709551615");
  EXPECT_EQ(Bytes(GLong::ToString(std::numeric_limits<long long>::min())), "-9223372036854775808");
  EXPECT_EQ(Bytes(GLong::ToString(-10, 16)), "-A");
  EXPECT_EQ(FormatError([] { GInteger::ToString(1, 17); }).value_or(""), "Unsupported radix: 17");
  EXPECT_EQ(FormatError([] { GLong::ToString(1, 1); }).value_or(""), "Unsupported radix: 1");
  EXPECT_EQ(FormatError([] { GULong::ToString(1, 36); }).value_or(""), "Unsupported radix: 36");
}

TEST(GNumberTest, ToStringOfEachBox)
{
  EXPECT_EQ(Bytes(GInteger(-42).toString()), "-42");
  EXPECT_EQ(Bytes(GUInteger(4000000000u).toString()), "4000000000");
  EXPECT_EQ(Bytes(GUShort(65535).toString()), "65535");
  EXPECT_EQ(Bytes(GLong(-7000000000LL).toString()), "-7000000000");
  EXPECT_EQ(Bytes(GULong(18000000000000000000ULL).toString()), "18000000000000000000");
  EXPECT_EQ(Bytes(GCharacter('q').toString()), "q");
  EXPECT_EQ(Bytes(GBoolean(true).toString()), "true");
  EXPECT_EQ(Bytes(GBoolean(false).toString()), "false");
  // The plain form has six decimals, for float as well as for double.
  EXPECT_EQ(Bytes(GDouble(2.5).toString()), "2.500000");
  EXPECT_EQ(Bytes(GFloat(0.5f).toString()), "0.500000");
  EXPECT_EQ(Bytes(GDouble::ToString(2.5)), "2.500000");
  // The scientific form drops trailing zeros of the mantissa and writes the exponent with a sign
  // and three digits.
  EXPECT_EQ(Bytes(GDouble::ToString(2.5, true)), "2.5E+000");
  EXPECT_EQ(Bytes(GDouble::ToString(-1234.5, true)), "-1.2345E+003");
  // Never the scientific form by choice: only the fixed form's own rule for
  // values from 2^31 on.
  EXPECT_EQ(Bytes(GFloat::ToString(1.5f)), "1.500000");
  // The value lands on the last of the six decimals, the smallest step the fixed form can show.
  EXPECT_EQ(Bytes(GFloat::ToString(1e-6f)), "0.000001");
  // The constructor parses with the given radix, but toString() writes decimal: "ff" becomes 255.
  EXPECT_EQ(Bytes(GInteger("ff", 16).toString()), "255");
  EXPECT_THROW(GInteger("zz", 10), GNumberFormatException);
}

TEST(GNumberTest, CharacterToStringIsOneCharacterOfAnyByte)
{
  // The last two bytes are not valid UTF-8 on their own; they must still pass through as one
  // unchanged byte.
  for (char c : {'q', ' ', '\xE9', '\xFF'}) {
    GString s = GCharacter::ToString(c);
    EXPECT_EQ(Bytes(s), std::string(1, c));
    EXPECT_EQ(Bytes(GCharacter(c).toString()), Bytes(s));
  }
}

TEST(GNumberTest, BooleanTextsAreSharedConstants)
{
  // Compares addresses: both calls must return a reference to the same string and not to a fresh
  // one.
  EXPECT_EQ(&GBoolean::ToString(true), &GBoolean::ToString(true));
  EXPECT_EQ(Bytes(GBoolean::ToString(true)), "true");
  EXPECT_EQ(Bytes(GBoolean::ToString(false)), "false");
  EXPECT_TRUE(GBoolean::True.boolValue());
  EXPECT_FALSE(GBoolean::False.boolValue());
}

TEST(GNumberTest, ParseDoubleFollowsStrtodInTheCLocale)
{
  struct Row {
    const char* text;
    double expected;
  };
  // Leading white space is skipped, and an empty text gives 0. In the hexadecimal rows "0x1p4" is
  // 1 times 2 to the power of 4, and "-0X.8" is minus 8/16. A value too small for a double becomes
  // 0 without an exception.
  const Row good[] = {
      {"1.5", 1.5},       {"  1.5", 1.5},  {"\t\n-2e3", -2000.0}, {"+.5", 0.5}, {"5.", 5.0},
      {"1E2", 100.0},     {"0x1p4", 16.0}, {"-0X.8", -0.5},       {"", 0.0},    {"0", 0.0},
      {"1e-320", 1e-320}, {"1e-999", 0.0}, {"00012", 12.0},
  };
  for (const Row& row : good)
    EXPECT_EQ(GDouble::ParseDouble(row.text), row.expected) << "'" << row.text << "'";
  // A value too large becomes infinity with the right sign and does not throw.
  EXPECT_EQ(GDouble::ParseDouble("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(GDouble::ParseDouble("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(GDouble::ParseDouble("0x1p99999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(GDouble::ParseDouble("INF"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(GDouble::ParseDouble("-infinity"), -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(GDouble::ParseDouble("nan")));
  // Looks at the sign bit, because -0.0 compares equal to 0.0.
  EXPECT_TRUE(std::signbit(GDouble::ParseDouble("-0.0")));

  // The whole text has to be used up. strtod would stop at the first character it can't use and
  // return the part before it, such as 1.5 for "1.5x"; here that is an error, even for a trailing
  // blank.
  for (const char* bad :
       {"1.5x", "1.5 ", " ", "-", "+-1", "--1", "0x", "0xg", "0xinf", "1,5", "1e", ".", "e5", "abc", "1.5\n"})
    EXPECT_EQ(FormatError([&] { GDouble::ParseDouble(bad); }).value_or("(no exception)"), bad) << "'" << bad << "'";
}

TEST(GNumberTest, ParseBooleanWordsNumbersAndDefault)
{
  struct Row {
    const char* text;
    bool defaultValue;
    bool expected;
  };
  // Where the text decides, the default is the opposite of the expected result, so a parser that
  // just returned the default would fail. Case does not matter for the words, and a number is true
  // unless it is zero. "maybe" is neither word nor number and gives the default.
  const Row rows[] = {
      {"", true, true},        {"", false, false},     {"1", false, true},   {"true", false, true},
      {"TRUE", false, true},   {"YES", false, true},   {"On", false, true},  {"0", true, false},
      {"false", true, false},  {"No", true, false},    {"OFF", true, false}, {"2", false, true},
      {"-1.5", false, true},   {"0.0", true, false},   {"0x0", true, false}, {"maybe", true, true},
      {"maybe", false, false}, {" yes", false, false}, {"01", false, true},  {"1 ", true, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(GBoolean::ParseBoolean(row.text, row.defaultValue), row.expected)
        << "'" << row.text << "' default " << row.defaultValue;
}

TEST(GNumberTest, CompareObjLooksAtTheValueOnly)
{
  GInteger intFive(5);
  GLong longFive(5);
  EXPECT_FALSE(intFive.equals(longFive));
  EXPECT_FALSE(longFive.equals(intFive));
  // The classes differ, so equals() says no, but the comparison sees 5 on both sides and answers
  // 0.
  EXPECT_EQ(intFive.compareObj(longFive), 0);
  EXPECT_EQ(longFive.compareObj(intFive), 0);
  EXPECT_TRUE(intFive.equals(GInteger(5)));
  EXPECT_FALSE(intFive.equals(GInteger(6)));
  EXPECT_EQ(intFive.compareObj(GInteger(6)), -1);
  EXPECT_EQ(GInteger(6).compareObj(intFive), 1);

  // Unsigned against signed: each side decides by its own signedness.
  GULong big(9223372036854775808ULL + 1);
  GInteger one(1);
  // The unsigned side compares as unsigned, so 2^63 + 1 is greater than 1. In the next line the
  // signed side reads the same bits as a negative number, so 1 is the greater. Swapping the two
  // objects therefore does not swap the sign of the answer.
  EXPECT_EQ(big.compareObj(one), 1);
  EXPECT_EQ(one.compareObj(big), 1);

  GString text("5");
  // An object that is not a number gives 1, even when its text would read as the same value.
  EXPECT_EQ(intFive.compareObj(text), 1);
  EXPECT_EQ(GDouble(1.0).compareObj(text), 1);
  EXPECT_EQ(GDouble(1.5).compareObj(GInteger(2)), -1);
  // Compared as doubles; cutting 2.5 to an integer first would give 0 here.
  EXPECT_EQ(GDouble(2.5).compareObj(GInteger(2)), 1);
  EXPECT_EQ(GFloat(2.0f).compareObj(GInteger(2)), 0);
  // Not-a-number is neither less nor greater than 1.0, so the comparison ends at 0. That does not
  // mean equal: equals() treats it differently.
  EXPECT_EQ(GDouble(std::nan("")).compareObj(GDouble(1.0)), 0);

  // The other number is first turned into a boolean, so 7 counts as true. The answer is 0 for the
  // same truth value and 1 for a different one, also when false meets true.
  EXPECT_EQ(GBoolean(true).compareObj(GInteger(7)), 0);
  EXPECT_EQ(GBoolean(true).compareObj(GInteger(0)), 1);
  EXPECT_EQ(GBoolean(false).compareObj(GBoolean(true)), 1);
  EXPECT_EQ(GBoolean(false).compareObj(text), 1);

  // A character compares its unsigned 32-bit value.
  EXPECT_EQ(GCharacter('\xE9').compareObj(GInteger(-1)), -1);
  EXPECT_EQ(GCharacter('\xE9').compareObj(GInteger(233)), 0);
  EXPECT_EQ(GCharacter('a').compareObj(GCharacter('b')), -1);
}

TEST(GNumberTest, EqualsNeedsTheSameClassAndValue)
{
  GDouble nan(std::nan(""));
  // The same object equals itself although its value does not; in the next line two separate
  // not-a-number objects are unequal.
  EXPECT_TRUE(nan.equals(nan));
  EXPECT_FALSE(nan.equals(GDouble(std::nan(""))));
  EXPECT_TRUE(GDouble(1.5).equals(GDouble(1.5)));
  // Both hold exactly 1.5, so it is the class alone that makes them unequal.
  EXPECT_FALSE(GDouble(1.5).equals(GFloat(1.5f)));
  EXPECT_TRUE(GULong(3).equals(GULong(3)));
  EXPECT_FALSE(GULong(3).equals(GUInteger(3)));
  EXPECT_TRUE(GUShort(3).equals(GUShort(3)));
  EXPECT_TRUE(GBoolean(true).equals(GBoolean(true)));
  EXPECT_FALSE(GBoolean(true).equals(GInteger(1)));
  // Characters keep the identity of GObject.
  GCharacter a('a');
  EXPECT_TRUE(a.equals(a));
  EXPECT_FALSE(a.equals(GCharacter('a')));
}

TEST(GNumberTest, HashCodes)
{
  EXPECT_EQ(GInteger(-7).hashCode(), -7);
  // The 32 bits are taken over as they are and read as signed, which gives -1.
  EXPECT_EQ(GUInteger(0xFFFFFFFFu).hashCode(), -1);
  EXPECT_EQ(GUShort(65535).hashCode(), 65535);
  // A 64-bit value joins its two halves by exclusive or: 1 and 2 give 3. For -1 both halves have
  // all bits set and cancel to 0.
  EXPECT_EQ(GLong(0x100000002LL).hashCode(), 3);
  EXPECT_EQ(GULong(0x100000002ULL).hashCode(), 3);
  EXPECT_EQ(GLong(-1).hashCode(), 0);
  // Fractions are cut off before hashing, so 2.9 gives 2. -1.0 becomes the integer -1, whose
  // halves cancel as above.
  EXPECT_EQ(GDouble(2.9).hashCode(), 2);
  EXPECT_EQ(GDouble(-1.0).hashCode(), 0);
  // A float has 24 bits of precision, so 4294967298 is stored as 4294967296 and has the hash of
  // that integer.
  EXPECT_EQ(GFloat(4294967298.0f).hashCode(), GLong(4294967296LL).hashCode());
  EXPECT_EQ(GBoolean(true).hashCode(), 1231);
  EXPECT_EQ(GBoolean(false).hashCode(), 1237);
}

TEST(GNumberTest, ValueAccessorsConvertLikeCpp)
{
  GInteger minusOne(-1);
  EXPECT_EQ(minusOne.ulongValue(), std::numeric_limits<unsigned long long>::max());
  EXPECT_EQ(minusOne.uintValue(), 0xFFFFFFFFu);
  EXPECT_EQ(minusOne.ushortValue(), 0xFFFF);
  EXPECT_TRUE(minusOne.boolValue());
  // Keeps the low 16 bits, so the leading 1 of 0x12345 is lost.
  EXPECT_EQ(GInteger(0x12345).shortValue(), 0x2345);
  EXPECT_EQ(GInteger(65).charValue(), 'A');
  // Widening starts from the unsigned value, so the result stays positive; the same bits read as
  // int in the next line give -1.
  EXPECT_EQ(GUInteger(0xFFFFFFFFu).longValue(), 4294967295LL);
  EXPECT_EQ(GUInteger(0xFFFFFFFFu).intValue(), -1);
  EXPECT_EQ(GUShort(65535).shortValue(), -1);
  EXPECT_EQ(GULong(std::numeric_limits<unsigned long long>::max()).longValue(), -1);
  EXPECT_FALSE(GLong(0).boolValue());

  // Cuts towards zero; rounding down would give -3.
  EXPECT_EQ(GDouble(-2.9).intValue(), -2);
  EXPECT_EQ(GDouble(2.9).charValue(), 2);
  // 10^19 is above the signed 64-bit maximum of about 9.22 * 10^18 but below 2^64, so a detour
  // through a signed type would lose it.
  EXPECT_EQ(GDouble(1e19).ulongValue(), 10000000000000000000ULL);
  EXPECT_FLOAT_EQ(GDouble(0.25).floatValue(), 0.25f);
  // Tests the double itself against zero; cut to an integer first, 0.1 would be false.
  EXPECT_TRUE(GDouble(0.1).boolValue());
  // Out of range and not-a-number: defined results where C++ has none.
  EXPECT_EQ(GDouble(1e300).longValue(), std::numeric_limits<long long>::max());
  EXPECT_EQ(GDouble(-1e300).longValue(), std::numeric_limits<long long>::min());
  EXPECT_EQ(GDouble(1e300).ulongValue(), std::numeric_limits<unsigned long long>::max());
  EXPECT_EQ(GDouble(std::nan("")).intValue(), 0);
  EXPECT_EQ(GFloat(std::numeric_limits<float>::infinity()).intValue(), -1);  // low bits of the 64-bit bound

  GBoolean yes(true), no(false);
  // As a character a boolean is the digit '1' or '0', whereas its integer values are the numbers 1
  // and 0.
  EXPECT_EQ(yes.charValue(), '1');
  EXPECT_EQ(no.charValue(), '0');
  EXPECT_EQ(yes.intValue(), 1);
  EXPECT_EQ(yes.ulongValue(), 1u);
  EXPECT_EQ(no.longValue(), 0);
  EXPECT_EQ(yes.doubleValue(), 1.0);
  EXPECT_EQ(no.floatValue(), 0.0f);

  GCharacter high('\xE9');
  // The byte is widened as unsigned; through a signed char it would arrive as -23.
  EXPECT_EQ(high.intValue(), 233);
  EXPECT_EQ(high.longValue(), 233);
  EXPECT_EQ(high.charValue(), '\xE9');
  EXPECT_TRUE(high.isUnsigned());
  EXPECT_FALSE(GInteger(1).isUnsigned());
  EXPECT_FALSE(GLong(1).isUnsigned());
  EXPECT_TRUE(GUShort(1).isUnsigned());
}

TEST(GNumberTest, CharacterClassesAreAscii)
{
  EXPECT_EQ(GCharacter::ToUpperCase('a'), 'A');
  EXPECT_EQ(GCharacter::ToUpperCase('Z'), 'Z');
  // Bytes above 127 stay as they are, even where a Latin-1 locale would see a letter with a
  // counterpart in the other case.
  EXPECT_EQ(GCharacter::ToUpperCase('\xE9'), '\xE9');
  EXPECT_EQ(GCharacter::ToLowerCase('Q'), 'q');
  EXPECT_EQ(GCharacter::ToLowerCase('\xC9'), '\xC9');
  EXPECT_EQ(GCharacter::ToLowerCase('1'), '1');
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r'})
    EXPECT_TRUE(GCharacter::IsWhiteSpace(c)) << int(c);
  // The last two count as white space in some 8-bit character sets but not in ASCII.
  for (char c : {'\0', 'a', '\xA0', '\x85'})
    EXPECT_FALSE(GCharacter::IsWhiteSpace(c)) << int(c);
  EXPECT_TRUE(GCharacter::IsDigit('0'));
  EXPECT_TRUE(GCharacter::IsDigit('9'));
  EXPECT_FALSE(GCharacter::IsDigit('a'));
  EXPECT_FALSE(GCharacter::IsDigit('\xB2'));
}

TEST(GNumberTest, ULongIncrementIsAtomic)
{
  // Starts at 0, so the first increment hands out 1.
  GULong counter;
  // One vector for each thread, so the threads share nothing but the counter and the vectors need
  // no lock.
  std::vector<unsigned long long> seen[2];
  std::thread threads[2];
  for (int t = 0; t < 2; t++)
    threads[t] = std::thread([&counter, &seen, t] {
      for (int i = 0; i < 1000; i++)
        seen[t].push_back(++counter);
    });
  // The joins must come before the checks: until both threads have ended, the vectors and the
  // counter may still change.
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(counter.ulongValue(), 2000u);
  std::set<unsigned long long> all(seen[0].begin(), seen[0].end());
  all.insert(seen[1].begin(), seen[1].end());
  // The final count shows that no increment was lost; 2000 distinct results show that no two calls
  // returned the same number.
  EXPECT_EQ(all.size(), 2000u);
  EXPECT_EQ(*all.begin(), 1u);
}
