/*
 * Boxes a float behind the GNumber accessors. The integer accessors first cut the value to 64
 * bits, where NaN gives 0 and values out of range are clamped, and the narrower ones then keep
 * only the low bits of that result.
 */
#ifndef GFLOAT_H
#define GFLOAT_H

#include "quor/primitives/GFloatNumber.h"

// A boxed 32-bit float.
class GFloat : public GFloatNumber
{
private:
  float value;

public:
  explicit GFloat(float value = 0.0f) : value(value) {}
  virtual ~GFloat() override;

  virtual bool equals(const GObject& obj) const override;
  virtual int hashCode() const override;
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value != 0.0f; }
  virtual char charValue() const override { return static_cast<char>(TruncateToLong(value)); }
  virtual short shortValue() const override { return static_cast<short>(TruncateToLong(value)); }
  // Clamping is to the 64-bit range, not to int: 3000000000.0f gives -1294967296.
  virtual int intValue() const override { return static_cast<int>(TruncateToLong(value)); }
  virtual long long longValue() const override { return TruncateToLong(value); }
  virtual unsigned short ushortValue() const override { return static_cast<unsigned short>(TruncateToLong(value)); }
  virtual unsigned int uintValue() const override { return static_cast<unsigned int>(TruncateToLong(value)); }
  // Negative values wrap, so -1.0f gives 18446744073709551615.
  virtual unsigned long long ulongValue() const override { return TruncateToULong(value); }
  virtual float floatValue() const override { return value; }
  virtual double doubleValue() const override { return value; }

  // Always the fixed form ("%f"), never the scientific one.
  static GString ToString(float value);
};

#endif
