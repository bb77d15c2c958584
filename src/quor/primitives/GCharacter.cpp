/*
 * Compares a boxed character with other numbers, and classifies and converts single characters by
 * plain ASCII range tests, so no result depends on the process locale.
 */
#include "quor/primitives/GCharacter.h"

GCharacter::~GCharacter() {}

int GCharacter::compareObj(const GObject& obj) const
{
  const GNumber* other = dynamic_cast<const GNumber*>(&obj);
  if (other == nullptr)
    return 1;
  if (isUnsigned()) {
    // The other side is converted too: a GInteger of -1 becomes 4294967295 and sorts above every
    // character, while a GDouble of 65.9 is cut to 65 and equals 'A'.
    unsigned int a = uintValue(), b = other->uintValue();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  int a = intValue(), b = other->intValue();
  return a < b ? -1 : (a > b ? 1 : 0);
}

GString GCharacter::toString() const
{
  return ToString(value);
}

GString GCharacter::ToString(char c)
{
  return GString(c);
}

char GCharacter::ToUpperCase(char c)
{
  return IsLowerCase(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

char GCharacter::ToLowerCase(char c)
{
  return IsUpperCase(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

bool GCharacter::IsLetter(char c)
{
  return IsUpperCase(c) || IsLowerCase(c);
}

bool GCharacter::IsUpperCase(char c)
{
  return c >= 'A' && c <= 'Z';
}

bool GCharacter::IsLowerCase(char c)
{
  return c >= 'a' && c <= 'z';
}

bool GCharacter::IsWhiteSpace(char c)
{
  return c == ' ' || (c >= '\t' && c <= '\r');  // TAB, LF, VT, FF, CR
}

bool GCharacter::IsDigit(char c)
{
  return c >= '0' && c <= '9';
}
