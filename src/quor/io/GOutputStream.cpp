/*
 * Reduces block writes, print() and printf() to the single-byte write() of a subclass; printf()
 * formats first and then prints.
 */
#include "quor/io/GOutputStream.h"

#include "quor/primitives/GString.h"
#include "quor/primitives/GVArgs.h"

GOutputStream::GOutputStream() {}

GOutputStream::~GOutputStream() {}

void GOutputStream::write(const void* buffer, int size, int count)
{
  if (size <= 0 || count <= 0)
    return;
  const unsigned char* bytes = static_cast<const unsigned char*>(buffer);
  const long long total = static_cast<long long>(size) * count;
  for (long long i = 0; i < total; i++)
    write(bytes[i]);
}

int GOutputStream::print(const GString& str)
{
  // The length goes in as the size, so an empty string writes nothing and 0 is answered.
  write(str.cstring(), str.length(), 1);
  return str.length();
}

int GOutputStream::printf(const char* format, const GVArgs& args)
{
  return print(GString(format, args));
}
