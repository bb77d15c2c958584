#ifndef GULONG_H
#define GULONG_H

#include "quor/primitives/GIntegerNumber.h"

// A boxed unsigned 64-bit integer. Unlike the other boxed numbers it can count:
// the increment runs under the object's own monitor.
class GULong : public GIntegerNumber
{
private:
  unsigned long long value;

public:
  GULong() : value(0) {}
  explicit GULong(unsigned long long value) : value(value) {}
  GULong(const GULong& src) : GIntegerNumber(src), value(src.value) {}
  virtual ~GULong() override;

  // Increments under the monitor and returns the new value.
  unsigned long long operator++();

  virtual bool equals(const GObject& obj) const override;
  virtual int hashCode() const override { return FoldHash(value); }
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value != 0; }
  virtual char charValue() const override { return static_cast<char>(value); }
  virtual short shortValue() const override { return static_cast<short>(value); }
  virtual int intValue() const override { return static_cast<int>(value); }
  virtual long long longValue() const override { return static_cast<long long>(value); }
  virtual unsigned short ushortValue() const override { return static_cast<unsigned short>(value); }
  virtual unsigned int uintValue() const override { return static_cast<unsigned int>(value); }
  virtual unsigned long long ulongValue() const override { return value; }
  virtual float floatValue() const override { return static_cast<float>(value); }
  virtual double doubleValue() const override { return static_cast<double>(value); }

  virtual bool isUnsigned() const override { return true; }

  // Accepts values up to 4294967295 only, although the value is 64 bits wide.
  // There is no sign; radix 0 reads hexadecimal after "0x", else decimal.
  static unsigned long long ParseULong(const GString& text, short radix = 10);

  static GString ToString(unsigned long long value, short radix = 10, int width = 0, char padChar = '0');
};

#endif
