#ifndef GCHARACTER_H
#define GCHARACTER_H

#include "quor/primitives/GNumber.h"

// A boxed 8-bit character, taken as unsigned wherever it becomes a number.
// Equality and hash code are those of GObject.
class GCharacter : public GNumber
{
private:
  char value;

public:
  explicit GCharacter(char value = '\0') : value(value) {}
  virtual ~GCharacter() override;

  virtual int compareObj(const GObject& obj) const override;
  virtual GString toString() const override;

  virtual bool boolValue() const override { return value != '\0'; }
  virtual char charValue() const override { return value; }
  virtual short shortValue() const override { return byteValue(); }
  virtual int intValue() const override { return byteValue(); }
  virtual long long longValue() const override { return byteValue(); }
  virtual unsigned short ushortValue() const override { return byteValue(); }
  virtual unsigned int uintValue() const override { return byteValue(); }
  virtual unsigned long long ulongValue() const override { return byteValue(); }
  virtual float floatValue() const override { return byteValue(); }
  virtual double doubleValue() const override { return byteValue(); }

  virtual bool isUnsigned() const { return true; }

  // The "C" locale's tables: only ASCII letters have a case, and bytes from
  // 128 up are neither space nor digit, whatever the process locale is.
  static char ToUpperCase(char c);
  static char ToLowerCase(char c);
  static bool IsWhiteSpace(char c);
  static bool IsDigit(char c);
  static bool IsLetter(char c);
  static bool IsUpperCase(char c);
  static bool IsLowerCase(char c);
  // A string of the one character.
  static GString ToString(char c);

private:
  unsigned char byteValue() const { return static_cast<unsigned char>(value); }
};

#endif
