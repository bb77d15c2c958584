// Feeds arbitrary format texts and argument lists to the format engine, and
// arbitrary texts to the number parsers.
//
// Input layout: the first byte gives the number of arguments (0 to 7); each
// argument is a kind byte followed by its payload; the remaining bytes are the
// format text, zero bytes included.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "quor/exceptions/GNumberFormatException.h"
#include "quor/primitives/GBoolean.h"
#include "quor/primitives/GDouble.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GLong.h"
#include "quor/primitives/GULong.h"
#include "quor/primitives/GVArgs.h"

namespace {

class Reader
{
private:
  const uint8_t* data;
  size_t size;
  size_t pos = 0;

public:
  Reader(const uint8_t* data, size_t size) : data(data), size(size) {}

  uint8_t byte() { return pos < size ? data[pos++] : 0; }

  template <class T>
  T value()
  {
    T result{};
    unsigned char bytes[sizeof(T)] = {};
    for (size_t i = 0; i < sizeof(T); i++)
      bytes[i] = byte();
    std::memcpy(&result, bytes, sizeof(T));
    return result;
  }

  GString text(size_t length)
  {
    GString result;
    while (length-- > 0 && pos < size)
      result += static_cast<char>(data[pos++]);
    return result;
  }

  GString rest() { return text(size - pos); }
};

double SpecialDouble(uint8_t which)
{
  const double values[] = {
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(),
      std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(),
      2147483648.0,
      2147483647.5,
      9.9999999,
      -0.0,
      1e300,
      1e-300,
      9223372036854775808.0,
      0.5,
  };
  return values[which % (sizeof(values) / sizeof(values[0]))];
}

void AddArgument(Reader& in, GVArgs& args)
{
  switch (in.byte() % 11) {
  case 0:
    args.add(in.text(in.byte() % 16));
    break;
  case 1:
    args.add(in.value<int>());
    break;
  case 2:
    args.add(in.value<double>());
    break;
  case 3:
    args.add(SpecialDouble(in.byte()));
    break;
  case 4:
    args.add(static_cast<char>(in.byte()));
    break;
  case 5:
    args.add((in.byte() & 1) != 0);
    break;
  case 6:
    args.addObject(nullptr);
    break;
  case 7:
    args.add(in.value<long long>());
    break;
  case 8:
    args.add(in.value<unsigned long long>());
    break;
  case 9:
    args.add(in.value<float>());
    break;
  default:
    args.add(static_cast<unsigned short>(in.value<uint16_t>()));
    break;
  }
}

void Check(bool condition)
{
  if (!condition)
    std::abort();
}

bool SameDouble(double a, double b)
{
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

// The parser must agree with strtod in the "C" locale, which the fuzzer's
// process runs in.
void CheckDoubleParser(const GString& text)
{
  double parsed = 0.0;
  bool ok = GDouble::TryParseDouble(text, parsed);
  if (static_cast<int>(std::strlen(text.cstring())) == text.length()) {
    char* end = nullptr;
    double expected = std::strtod(text.cstring(), &end);
    bool expectedOk = *end == '\0';
    Check(ok == expectedOk);
    if (ok)
      Check(SameDouble(parsed, expected));
  } else {
    Check(!ok);  // strtod stops at the zero byte and leaves the rest unread
  }
}

void CheckIntegerParsers(const GString& text)
{
  for (int radix : {0, 2, 10, 16}) {
    long long value = 0;
    if (GLong::TryParseLong(text, radix, value)) {
      // What parses in radix 10 must print back the same way, apart from
      // leading zeros and a "-0".
      if (radix == 10 && text.charAt(0) != '0' && !(text.charAt(0) == '-' && text.charAt(1) == '0'))
        Check(GLong::ToString(value, 10).equals(text));
    }
  }
  try {
    unsigned long long value = GULong::ParseULong(text, 0);
    Check(value <= 4294967295ULL);
  } catch (const GNumberFormatException&) {}
  GBoolean::ParseBoolean(text, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Reader in(data, size);
  GVArgs args;
  int count = in.byte() % 8;
  for (int i = 0; i < count; i++)
    AddArgument(in, args);
  GString format = in.rest();

  GString result(format, args);
  Check(result.cstring()[result.length()] == '\0');
  // Each format character yields at most a bounded text.
  long long bound = (static_cast<long long>(format.length()) + 1) * (GVArgs::MaxFieldWidth + 64);
  Check(result.length() <= bound);
  // Formatting changes nothing in the list, so it repeats exactly.
  Check(GString(format, args).equals(result));
  // The C-string constructor reads up to the first zero byte.
  GString cut(format.cstring(), args);
  Check(cut.cstring()[cut.length()] == '\0');

  CheckDoubleParser(format);
  CheckIntegerParsers(format);
  return 0;
}
