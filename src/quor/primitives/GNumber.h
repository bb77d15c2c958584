#ifndef GNUMBER_H
#define GNUMBER_H

#include "quor/primitives/GString.h"

// The root of the boxed numbers. The value accessors keep a fixed order after
// the operations of GObject: the format engine calls them on arguments whose
// concrete class it never tests.
class GNumber : public GObject
{
public:
  GNumber() {}
  virtual ~GNumber() override;

  virtual GString toString() const override = 0;

  virtual bool boolValue() const = 0;
  virtual char charValue() const = 0;
  virtual short shortValue() const = 0;
  virtual int intValue() const = 0;
  virtual long long longValue() const = 0;
  virtual unsigned short ushortValue() const = 0;
  virtual unsigned int uintValue() const = 0;
  virtual unsigned long long ulongValue() const = 0;
  virtual float floatValue() const = 0;
  virtual double doubleValue() const = 0;

  // Truncation toward zero that is defined for every double: a value beyond the
  // target's range gives the nearest bound and a NaN gives 0, where the plain
  // conversion of C++ would be undefined.
  static long long TruncateToLong(double value);
  static unsigned long long TruncateToULong(double value);

protected:
  // The high word of a 64-bit value XOR its low word.
  static int FoldHash(unsigned long long value)
  {
    return static_cast<int>(static_cast<unsigned int>(value >> 32) ^ static_cast<unsigned int>(value));
  }
};

#endif
