#ifndef VORNDLGABOUT_H
#define VORNDLGABOUT_H

#include "quor/primitives/GString.h"

// The about box's texts: the version line and the notice line, which the
// info view and the command line's version command show as well. The
// version, the build date and the notice are build settings.
class VornDlgAbout
{
public:
  // "%Txt_DlgAbout_Version" of the version and the build date, joined as
  // "%s, %s".
  static GString getVersionString();
  static GString getCopyrightString();
  // A three-letter month, the day padded with a blank to two places, the
  // year: "Dec  7 2026".
  static GString GetBuildDate();
  static GString GetVersion();
};

#endif
