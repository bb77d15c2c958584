/*
 * Supplies the version, build and notice texts and runs the dialog that shows them. The static
 * functions build on one another: the version line joins the version and the build date, and the
 * build line adds the time and the compiler. execute passes this object to the program as the
 * message handler, so handleDialogMessage fills the components on GM_INITDIALOG and closes the
 * dialog on DLG_OK. Without the two build settings the file does not compile.
 */
#include "vorn/dialogs/VornDlgAbout.h"

#include "quor/GProgram.h"
#include "quor/exceptions/GExecuteDialogException.h"
#include "quor/gui/GColor.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/event/GDialogMessage.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"

#ifndef VORN_VERSION
#error "The build sets VORN_VERSION."
#endif
#ifndef VORN_NOTICE
#error "The build sets VORN_NOTICE."
#endif

namespace {

// Clang defines __GNUC__ as well, so it has to be tested first; the other way round a Clang build
// would call itself GCC.
const char* Compiler()
{
#if defined(__clang__)
  return "Clang " __clang_version__;
#elif defined(__GNUC__)
  return "GCC " __VERSION__;
#else
  return "an unknown compiler";
#endif
}

}  // namespace

VornDlgAbout::VornDlgAbout() = default;

VornDlgAbout::~VornDlgAbout() = default;

GString VornDlgAbout::GetVersion()
{
  return VORN_VERSION;
}

GString VornDlgAbout::GetBuildDate()
{
  // The compiler's date has exactly the form the about box shows.
  return __DATE__;
}

// Date and time are those at which this source file was compiled, not those of the link.
GString VornDlgAbout::GetBuildInfo()
{
  return GStringl("%Txt_DlgAbout_BuildInfo", GVArgs(GetBuildDate()).add(__TIME__).add(Compiler()));
}

GString VornDlgAbout::getVersionString()
{
  // With version "1.2" this gives "1.2, Dec  7 2026", which fills a single placeholder of the
  // resource text.
  GString joined("%s, %s", GVArgs(GetVersion()).add(GetBuildDate()));
  return GStringl("%Txt_DlgAbout_Version", GVArgs(joined));
}

GString VornDlgAbout::getCopyrightString()
{
  return VORN_NOTICE;
}

void VornDlgAbout::execute(GWindow* owner)
{
  GProgram& program = GProgram::GetProgram();
  if (owner == nullptr)
    owner = program.getMainWindow();
  try {
    (void)program.executeDialog(owner, "DlgAbout", this);
  } catch (GExecuteDialogException& e) {
    (void)program.showMessageBox(e.what(), GProgram::MB_TYPE_ERROR);
  }
}

bool VornDlgAbout::handleDialogMessage(GDialogMessage& msg)
{
  GDialogPanel& dlg = msg.getDialog();
  switch (msg.getID()) {
  case GM_INITDIALOG: {
    dlg.setComponentValue("111", getVersionString(), true);
    dlg.setComponentValue("102", GetBuildInfo(), true);
    dlg.setComponentValue("103", getCopyrightString(), true);
    const GColor back = dlg.getBackgroundColor();
    for (const char* id : {"111", "102", "103", "106", "107", "108", "Acknowledgements"})
      dlg.getComponentByID(id).setBackgroundColor(back);
    dlg.getComponentByID("111").setForegroundColor(GColor(127, 0, 0));
    for (const char* id : {"102", "103", "Acknowledgements"})
      dlg.getComponentByID(id).setForegroundColor(GColor::BLACK);
    dlg.setComponentValue("Acknowledgements", GStringl("%Txt_DlgAbout_Acknowledgements"));
    dlg.getComponentByID("DLG_OK").grabFocus();
    return true;
  }
  case GM_COMMAND:
    // Other commands are taken as handled but leave the dialog open.
    if (msg.getParam1String() == "DLG_OK")
      dlg.dismiss("DLG_OK");
    return true;
  default:
    return false;
  }
}
