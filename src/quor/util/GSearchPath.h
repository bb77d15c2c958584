#ifndef GSEARCHPATH_H
#define GSEARCHPATH_H

#include "quor/primitives/GString.h"
#include "quor/util/GArray.h"

// The directories of a semicolon-separated list such as PATH, in the order of
// the list; blanks and double quotes around a directory are dropped, and so
// are empty pieces.
class GSearchPath : public GObject
{
public:
  GArray<GString> dirs;

  explicit GSearchPath(const GString& searchPath);
  virtual ~GSearchPath() override;

  void addSearchPath(const GString& searchPath);
};

#endif
