#include "vorn/dialogs/VornDlgAbout.h"

#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"

#ifndef VORN_VERSION
#error "The build sets VORN_VERSION."
#endif
#ifndef VORN_NOTICE
#error "The build sets VORN_NOTICE."
#endif

GString VornDlgAbout::GetVersion()
{
  return VORN_VERSION;
}

GString VornDlgAbout::GetBuildDate()
{
  // The compiler's date has exactly the form the about box shows.
  return __DATE__;
}

GString VornDlgAbout::getVersionString()
{
  GString joined("%s, %s", GVArgs(GetVersion()).add(GetBuildDate()));
  return GStringl("%Txt_DlgAbout_Version", GVArgs(joined));
}

GString VornDlgAbout::getCopyrightString()
{
  return VORN_NOTICE;
}
