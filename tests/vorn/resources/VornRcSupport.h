#ifndef VORNRCSUPPORT_H
#define VORNRCSUPPORT_H

#include <filesystem>
#include <string>

#include "os2.h"
#include "quor/resource/GRcCompiler.h"
#include "quor/resource/GRcTokenizer.h"
#include "quor/resource/GResourceTable.h"

// The program's resource script as it stands in the source tree.
inline std::filesystem::path VornRcPath()
{
  return std::filesystem::path(TARVO_SOURCE_DIR) / "resources" / "vorn.rc";
}

// Compiles the program's script; a fault in it throws GRcException.
inline aptr<GResourceTable> CompileVornRc()
{
  char buffer[CCHMAXPATH];
  std::string native = VornRcPath().string();
  GString path(native.c_str());
  if (LxFromNativePath(native.c_str(), buffer, sizeof buffer) == NO_ERROR)
    path = GString(buffer);
  GRcTokenizer tokenizer(path, true);
  return GRcCompiler::ParseResources(tokenizer);
}

#endif
