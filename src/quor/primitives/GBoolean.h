#ifndef GBOOLEAN_H
#define GBOOLEAN_H

#include "quor/primitives/GNumber.h"

// A boxed bool. As a number it is 1 or 0, and as a character '1' or '0'.
class GBoolean : public GNumber
{
private:
  bool value;

public:
  static const GBoolean False;
  static const GBoolean True;

  explicit GBoolean(bool value = false) : value(value) {}
  virtual ~GBoolean() override;

  // 0 for a GNumber with the same truth value, else 1 (never -1).
  virtual int compareObj(const GObject& obj) const override;
  virtual bool equals(const GObject& obj) const override;
  virtual int hashCode() const override { return value ? 1231 : 1237; }
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value; }
  virtual char charValue() const override { return value ? '1' : '0'; }
  virtual short shortValue() const override { return value ? 1 : 0; }
  virtual int intValue() const override { return value ? 1 : 0; }
  virtual long long longValue() const override { return value ? 1 : 0; }
  virtual unsigned short ushortValue() const override { return value ? 1 : 0; }
  virtual unsigned int uintValue() const override { return value ? 1 : 0; }
  virtual unsigned long long ulongValue() const override { return value ? 1 : 0; }
  virtual float floatValue() const override { return value ? 1.0f : 0.0f; }
  virtual double doubleValue() const override { return value ? 1.0 : 0.0; }

  // The empty text gives the default; "1" and (ignoring case) "true", "yes",
  // "on" give true; "0", "false", "no", "off" false; any other text true when
  // it is a number other than 0, false for 0, else the default.
  static bool ParseBoolean(const GString& text, bool defaultValue);

  // The shared constant "true" or "false".
  static const GString& ToString(bool value);
};

#endif
