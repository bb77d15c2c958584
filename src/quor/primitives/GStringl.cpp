/*
 * Turns a text key into its resource text before the string base is built, then formats it if
 * arguments came along.
 */
#include "quor/primitives/GStringl.h"

#include "quor/GProgram.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GResourceTable.h"

GStringl::GStringl(const char* text) : GString(LoadText(text, 1, 0)) {}

// Formatting comes after the lookup, so a replaced text may name #2 ahead of #1.
GStringl::GStringl(const char* formatKey, const GVArgs& args) : GString(LoadText(formatKey, 1, 0), args) {}

GStringl::~GStringl() {}

GString GStringl::LoadText(const char* text, int flags, int maxLength)
{
  const GProgram& program = GProgram::GetProgram();
  const GResourceTable* table = program.findResourceTable();
  if (table == nullptr)
    return GString(text);
  return table->loadText(text, flags, maxLength);
}
