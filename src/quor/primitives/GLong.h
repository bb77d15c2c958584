#ifndef GLONG_H
#define GLONG_H

#include "quor/primitives/GIntegerNumber.h"

// A boxed signed 64-bit integer.
class GLong : public GIntegerNumber
{
private:
  long long value;

public:
  explicit GLong(long long value = 0) : value(value) {}
  virtual ~GLong() override;

  virtual bool equals(const GObject& obj) const override;
  virtual int hashCode() const override { return FoldHash(static_cast<unsigned long long>(value)); }
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value != 0; }
  virtual char charValue() const override { return static_cast<char>(value); }
  virtual short shortValue() const override { return static_cast<short>(value); }
  virtual int intValue() const override { return static_cast<int>(value); }
  virtual long long longValue() const override { return value; }
  virtual unsigned short ushortValue() const override { return static_cast<unsigned short>(value); }
  virtual unsigned int uintValue() const override { return static_cast<unsigned int>(value); }
  virtual unsigned long long ulongValue() const override { return static_cast<unsigned long long>(value); }
  virtual float floatValue() const override { return static_cast<float>(value); }
  virtual double doubleValue() const override { return static_cast<double>(value); }

  // Radix 0 reads hexadecimal after "0x" and decimal otherwise; throws
  // GNumberFormatException for a bad text or a radix outside 2 to 16.
  static long long ParseLong(const GString& text, int radix = 10);
  // The same parse without an exception: false for any failure.
  static bool TryParseLong(const GString& text, int radix, long long& result);

  static GString ToString(long long value, int radix = 10);

  // A byte count in the user's national format: exact with thousands
  // separators, or scaled to the largest fitting unit.
  static GString ToByteCountString(long long value, bool exact = false, bool longUnits = false, bool space = false);
};

#endif
