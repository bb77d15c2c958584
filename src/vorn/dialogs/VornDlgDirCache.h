#ifndef VORNDLGDIRCACHE_H
#define VORNDLGDIRCACHE_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"

class GWindow;
class VornDirCache;

// The cached directories that contain the typed text, ignoring case. A
// single one is the answer at once, without the user; none answers "?".
class VornDlgDirCache : public GDialogMessageHandler
{
private:
  const VornDirCache* dirCache;
  GString match;

public:
  VornDlgDirCache(const VornDirCache* dirCache, const GString& typedText);
  virtual ~VornDlgDirCache() override;

  // The chosen path, "" after Cancel, "?" when nothing matches.
  GString execute(GWindow* owner);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;
};

#endif
