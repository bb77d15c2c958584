#ifndef GDOUBLE_H
#define GDOUBLE_H

#include "quor/primitives/GFloatNumber.h"

// A boxed 64-bit double.
class GDouble : public GFloatNumber
{
private:
  double value;

public:
  explicit GDouble(double value = 0.0) : value(value) {}
  virtual ~GDouble() override;

  virtual bool equals(const GObject& obj) const override;
  virtual int hashCode() const override;
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value != 0.0; }
  virtual char charValue() const override { return static_cast<char>(TruncateToLong(value)); }
  virtual short shortValue() const override { return static_cast<short>(TruncateToLong(value)); }
  virtual int intValue() const override { return static_cast<int>(TruncateToLong(value)); }
  virtual long long longValue() const override { return TruncateToLong(value); }
  virtual unsigned short ushortValue() const override { return static_cast<unsigned short>(TruncateToLong(value)); }
  virtual unsigned int uintValue() const override { return static_cast<unsigned int>(TruncateToLong(value)); }
  virtual unsigned long long ulongValue() const override { return TruncateToULong(value); }
  virtual float floatValue() const override { return static_cast<float>(value); }
  virtual double doubleValue() const override { return value; }

  // The format engine's "%E" when scientific, else its "%f".
  static GString ToString(double value, bool scientific = false);

  // The rules of the C library's strtod in the "C" locale, whatever the
  // process locale is: leading white space is skipped, then an optional sign
  // and a decimal or "0x" hexadecimal number, "inf", "infinity" or "nan". The
  // whole text must be read, else GNumberFormatException with the text. The
  // empty text gives 0.0; a value beyond the range gives an infinity or 0.
  static double ParseDouble(const GString& text);
  // The same parse without an exception: false for any failure.
  static bool TryParseDouble(const GString& text, double& result);
};

#endif
