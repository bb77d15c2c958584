#ifndef GINTEGER_H
#define GINTEGER_H

#include "quor/primitives/GIntegerNumber.h"

// A boxed signed 32-bit integer.
class GInteger : public GIntegerNumber
{
private:
  int value;

public:
  explicit GInteger(int value = 0) : value(value) {}
  // The value of GInteger::ParseInt(text, radix); throws as the parser does.
  GInteger(const char* text, short radix);
  virtual ~GInteger() override;

  virtual bool equals(const GObject& obj) const override;
  virtual int hashCode() const override { return value; }
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value != 0; }
  virtual char charValue() const override { return static_cast<char>(value); }
  virtual short shortValue() const override { return static_cast<short>(value); }
  virtual int intValue() const override { return value; }
  virtual long long longValue() const override { return value; }
  virtual unsigned short ushortValue() const override { return static_cast<unsigned short>(value); }
  virtual unsigned int uintValue() const override { return static_cast<unsigned int>(value); }
  virtual unsigned long long ulongValue() const override { return static_cast<unsigned long long>(value); }
  virtual float floatValue() const override { return static_cast<float>(value); }
  virtual double doubleValue() const override { return value; }

  // Radix 0 reads hexadecimal after "0x" and decimal otherwise; a radix
  // outside 2 to 16 and every text that is not a number in range throw
  // GNumberFormatException.
  static int ParseInt(const GString& text, short radix = 10);
  static bool IsValidInteger(const GString& text);

  static GString ToString(int value, short radix = 10, int width = 0, char padChar = '0');
};

#endif
