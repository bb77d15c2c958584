#ifndef VORNDLGABOUT_H
#define VORNDLGABOUT_H

#include "quor/gui/GDialogMessageHandler.h"
#include "quor/primitives/GString.h"

class GWindow;

// The about box, and its texts: the version line and the notice line, which
// the info view and the command line's version command show as well. The
// version, the build date and the notice are build settings.
class VornDlgAbout : public GDialogMessageHandler
{
public:
  VornDlgAbout();
  virtual ~VornDlgAbout() override;

  // Runs "DlgAbout" modally over owner (the main window when null). A
  // dialog that cannot run is reported.
  void execute(GWindow* owner);
  virtual bool handleDialogMessage(GDialogMessage& msg) override;

  // "%Txt_DlgAbout_Version" of the version and the build date, joined as
  // "%s, %s".
  static GString getVersionString();
  static GString getCopyrightString();
  // "%Txt_DlgAbout_BuildInfo" of the build date, the build time and the
  // compiler that built the program.
  static GString GetBuildInfo();
  // A three-letter month, the day padded with a blank to two places, the
  // year: "Dec  7 2026".
  static GString GetBuildDate();
  static GString GetVersion();
};

#endif
