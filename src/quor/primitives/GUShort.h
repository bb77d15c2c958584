/*
 * Wraps one unsigned short behind the general number interface; int and wider types hold its whole
 * range, so those conversions need no cast.
 */
#ifndef GUSHORT_H
#define GUSHORT_H

#include "quor/primitives/GIntegerNumber.h"

// A boxed unsigned 16-bit integer.
class GUShort : public GIntegerNumber
{
private:
  unsigned short value;

public:
  // A larger integer argument is reduced modulo 65536 on the way in: 65537 is stored as 1.
  explicit GUShort(unsigned short value = 0) : value(value) {}
  virtual ~GUShort() override;

  virtual bool equals(const GObject& obj) const override;
  virtual int hashCode() const override { return value; }
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value != 0; }
  virtual char charValue() const override { return static_cast<char>(value); }
  // Values from 32768 on turn negative: 40000 becomes -25536.
  virtual short shortValue() const override { return static_cast<short>(value); }
  virtual int intValue() const override { return value; }
  virtual long long longValue() const override { return value; }
  virtual unsigned short ushortValue() const override { return value; }
  virtual unsigned int uintValue() const override { return value; }
  virtual unsigned long long ulongValue() const override { return value; }
  // Exact for the whole range, since 16 bits fit into a float's 24 significant bits.
  virtual float floatValue() const override { return value; }
  virtual double doubleValue() const override { return value; }

  virtual bool isUnsigned() const override { return true; }

  static GString ToString(unsigned short value, short radix = 10, int width = 0, char padChar = '0');
};

#endif
