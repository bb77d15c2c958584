/*
 * Wraps one unsigned int behind the general number interface, where wider types receive the value
 * intact and narrower ones its low bits.
 */
#ifndef GUINTEGER_H
#define GUINTEGER_H

#include "quor/primitives/GIntegerNumber.h"

// A boxed unsigned 32-bit integer.
class GUInteger : public GIntegerNumber
{
private:
  unsigned int value;

public:
  explicit GUInteger(unsigned int value = 0) : value(value) {}
  virtual ~GUInteger() override;

  virtual bool equals(const GObject& obj) const override;
  // Equal values give equal hashes; from 2^31 on the hash is negative, so 4294967295 gives -1.
  virtual int hashCode() const override { return static_cast<int>(value); }
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value != 0; }
  virtual char charValue() const override { return static_cast<char>(value); }
  virtual short shortValue() const override { return static_cast<short>(value); }
  virtual int intValue() const override { return static_cast<int>(value); }
  // Zero-extended, so 4294967295 stays positive; the format engine's %d reads its number here.
  virtual long long longValue() const override { return value; }
  virtual unsigned short ushortValue() const override { return static_cast<unsigned short>(value); }
  virtual unsigned int uintValue() const override { return value; }
  virtual unsigned long long ulongValue() const override { return value; }
  // A float has 24 significant bits, so larger values may be rounded: 16777217 becomes 16777216.
  virtual float floatValue() const override { return static_cast<float>(value); }
  virtual double doubleValue() const override { return value; }

  virtual bool isUnsigned() const override { return true; }

  static GString ToString(unsigned int value, short radix = 10, int width = 0, char padChar = '0');
};

#endif
