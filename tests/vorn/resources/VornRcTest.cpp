// The program's resource script: it compiles, everything it refers to exists
// in it, the resources the program looks up by fixed names are there with
// the components the code expects, and texts take the arguments their
// callers pass.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "VornRcSupport.h"
#include "quor/exceptions/GRcException.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAccelItem.h"
#include "quor/resource/GAccelResource.h"
#include "quor/resource/GComponentParams.h"
#include "quor/resource/GDialogResource.h"
#include "quor/resource/GIconResource.h"
#include "quor/resource/GMenuItemParams.h"
#include "quor/resource/GMenuPopupParams.h"
#include "quor/resource/GMenuResource.h"
#include "quor/resource/GTextResource.h"
#include "quor/resource/GToolbarButtonParams.h"
#include "quor/resource/GToolbarResource.h"

namespace {

// Compiles the resource script once for the whole suite and lets the tests below query the
// resulting table, so a change to the script is checked without starting the program. The suite
// setup fills the shared table, SetUp stops a test when there is none, and the teardown empties
// it. The helpers fall into two kinds: some collect unresolved names in a set that the caller
// reports at the end, others flatten a menu or reduce a text to its printf conversions. The tests
// only read the table, so they can run in any order.
class VornRcTest : public ::testing::Test
{
protected:
  // Shared by the tests of the suite and null until the suite setup has compiled the script.
  // Items, texts and components that the tests point to belong to this table, so such pointers
  // must not be kept beyond the teardown.
  static aptr<GResourceTable> table;

  static void SetUpTestSuite()
  {
    // A script fault becomes a test failure with the compiler's message. FAIL leaves only this
    // function, and the table then stays null, which is what SetUp looks for.
    try {
      table = CompileVornRc();
    } catch (GRcException& e) {
      FAIL() << e.getMessage().cstring();
    }
  }
  // Empties the pointer after the last test instead of leaving the table to the destruction of
  // static objects at program exit.
  static void TearDownTestSuite() { table = aptr<GResourceTable>(); }

  // A fatal failure in SetUp keeps the test body from running. The bodies can therefore use the
  // table without a null check of their own.
  void SetUp() override { ASSERT_NE(table.get(), nullptr); }

  // The reference carries a one-character marker that is not part of the name: "%DLG_OK" is looked
  // up as "DLG_OK". Call it only with a reference, because the first character is dropped without
  // a look at it.
  static bool HasText(const GString& reference) { return table->getTextResource(reference.substring(1)) != nullptr; }

  // Records a text that must resolve: a reference to a text of the script.
  static void ExpectResolves(std::set<std::string>& missing, const GString& text, const std::string& where)
  {
    // Plain text passes without an entry, since only references have something to resolve. The
    // place is part of the entry, so one missing text used in two menus is listed twice, while a
    // repeat within the same menu is listed once.
    if (GResourceTable::IsTextReference(text) && !HasText(text))
      missing.insert(std::string(text.cstring()) + " (" + where + ")");
  }

  static void ExpectIcon(std::set<std::string>& missing, const GString& id, const std::string& where)
  {
    // An empty ID means that no icon was asked for and is accepted. Unlike a text reference, the
    // ID is looked up whole: a leading "%" belongs to the icon's name, as in
    // "%STDICON_DROPLIST_BUTTON".
    if (!id.isEmpty() && table->getIconResource(id) == nullptr)
      missing.insert(std::string(id.cstring()) + " (" + where + ")");
  }

  // Appends the items depth first, a submenu before its own items. The result holds pointers to
  // the table's items and not copies, so they are valid only as long as the table is.
  static void WalkMenu(const GMenuPopupParams& popup, const std::string& menu, std::vector<const GMenuItemParams*>& out)
  {
    for (int i = 0; i < popup.getItemCount(); i++) {
      const GMenuItemParams& item = popup.getItem(i);
      // The item goes in before the test for a submenu, so submenus are listed too. The reference
      // test thereby checks their titles, and the main menu test can count LEFTPANELMENU and
      // RIGHTPANELMENU.
      out.push_back(&item);
      // The downcast is valid only for items that report themselves as submenus, so this test has
      // to stay in front of it.
      if (item.isPopup())
        WalkMenu(static_cast<const GMenuPopupParams&>(item), menu, out);
    }
  }

  static std::vector<const GMenuItemParams*> MenuItems(const char* id)
  {
    std::vector<const GMenuItemParams*> items;
    const GMenuResource* menu = table->getMenuResource(id);
    // An unknown menu gives an empty list and no failure. A caller that needs the menu to exist
    // must notice this itself, for example by requiring a minimum number of items.
    if (menu != nullptr)
      WalkMenu(*menu, id, items);
    return items;
  }

  // The printf conversions of a text in order, such as "sd" for "%s of %d".
  static std::string Conversions(const GString& text)
  {
    // Holds only the conversion letters, without flags, widths or length modifiers. "%-5.2lf"
    // gives "f", and "%ld" gives the same "d" as "%d".
    std::string conversions;
    const char* p = text.cstring();
    for (; *p != 0; p++) {
      if (*p != '%')
        continue;
      // Steps from the percent sign to what follows it. For "%%" the loop's own increment then
      // passes the second sign, so the pair counts as a literal percent sign and adds nothing.
      p++;
      if (*p == '%')
        continue;
      // A space is a valid printf flag and is skipped like the others. A lone percent sign in
      // running text therefore counts as a conversion: "100% sure" gives "s".
      while (*p != 0 && std::string("-+ #0123456789.lh").find(*p) != std::string::npos)
        p++;
      // A text that ends inside a conversion, such as "50%", leaves p on the terminating zero.
      // Without this exit the loop's increment would move p past the end of the string.
      if (*p == 0)
        break;
      conversions += *p;
    }
    return conversions;
  }
};

// A static data member that is only declared in the class needs this one definition outside it, or
// the program does not link.
aptr<GResourceTable> VornRcTest::table;

}  // namespace

// Goes through the texts, menus, tool bars, key tables and dialogs in turn. The problems are
// gathered and reported by one expectation at the end, so a single run shows every unresolved name
// instead of the first one.
TEST_F(VornRcTest, EveryReferenceOfTheScriptExistsInIt)
{
  // Being a set, it drops repeated entries and keeps the report in alphabetical order, whatever
  // the order of the resources in the script.
  std::set<std::string> missing;
  const GKeyBag<GTextResource>& texts = table->getTextResources();
  for (int i = 0; i < texts.getCount(); i++) {
    // The same index gives the key and the item of one entry, here and in the loops below. The key
    // is needed only to say where a bad reference stands.
    const GTextResource& text = texts.getIndexedItem(i);
    // The fields of a text, 0 to 10, can themselves refer to other texts, so each is checked. The
    // placeholder check in TextsTakeTheirCallersArguments runs over the same range, and the two
    // bounds belong together.
    for (int field = 0; field < 11; field++)
      ExpectResolves(missing, text.getField(field), "text " + std::string(texts.getKey(i).cstring()));
  }
  const GKeyBag<GMenuResource>& menus = table->getMenuResources();
  for (int i = 0; i < menus.getCount(); i++) {
    std::string where = "menu " + std::string(menus.getKey(i).cstring());
    for (const GMenuItemParams* item : MenuItems(menus.getKey(i).cstring())) {
      // A separator has no label, hint or icon to resolve. Submenus do pass this test, so their
      // labels and icons are checked like those of commands.
      if (item->isSeparator())
        continue;
      ExpectResolves(missing, item->getText(), where);
      ExpectResolves(missing, item->getHint(), where);
      ExpectIcon(missing, item->getIconID(), where);
    }
  }
  const GKeyBag<GToolbarResource>& toolbars = table->getToolbarResources();
  for (int i = 0; i < toolbars.getCount(); i++) {
    std::string where = "tool bar " + std::string(toolbars.getKey(i).cstring());
    const GToolbarResource& bar = toolbars.getIndexedItem(i);
    for (int j = 0; j < bar.getItemCount(); j++) {
      const GToolbarButtonParams& button = bar.getItem(j);
      // A tool bar also holds entries that are not buttons; only the buttons have a text, a hint
      // and an icon to check.
      if (!button.isButton)
        continue;
      ExpectResolves(missing, button.text, where);
      ExpectResolves(missing, button.hint, where);
      ExpectIcon(missing, button.iconID, where);
    }
  }
  // A bound key shows its command's text in menus, tooltips and the key bar.
  const GKeyBag<GAccelResource>& accels = table->getAccelResources();
  for (int i = 0; i < accels.getCount(); i++) {
    const GAccelResource& accel = accels.getIndexedItem(i);
    for (int j = 0; j < accel.getItemCount(); j++) {
      // A key table stores the bare command ID. Adding the marker turns it into a text reference,
      // so "cmdViewFile" becomes "%cmdViewFile" and ExpectResolves does not pass over it as plain
      // text.
      GString reference("%");
      reference += accel.getIndexedItem(j).getIDString();
      ExpectResolves(missing, reference, "keys " + std::string(accels.getKey(i).cstring()));
    }
  }
  const GKeyBag<GDialogResource>& dialogs = table->getDialogResources();
  for (int i = 0; i < dialogs.getCount(); i++) {
    std::string where = "dialog " + std::string(dialogs.getKey(i).cstring());
    const GDialogResource& dialog = dialogs.getIndexedItem(i);
    ExpectResolves(missing, dialog.getText(), where);
    ExpectIcon(missing, dialog.getIconID(), where);
    // The dialogs of this script name no key table, menu or tool bar, so these IDs have to be
    // empty and nothing is looked up. A dialog that starts to use one needs a lookup here in place
    // of this expectation.
    for (const GString* id : {&dialog.getAccelTableID(), &dialog.getMenuID(), &dialog.getToolbarID()})
      EXPECT_TRUE(id->isEmpty()) << where << " names " << id->cstring();
    const GArray<GComponentParams>& components = dialog.getComponents();
    for (int j = 0; j < components.getCount(); j++) {
      const GComponentParams& component = components.get(j);
      ExpectResolves(missing, component.getText(), where);
      ExpectResolves(missing, component.hint, where);
      // The icon is an ordinary named parameter of the component. For a component without one the
      // value is empty, which ExpectIcon accepts.
      ExpectIcon(missing, component.params.getString("icon"), where);
      // Drop-list items are the parameters 1, 2, 3 and so on.
      for (int n = 1; component.params.containsKey(GInteger::ToString(n)); n++)
        ExpectResolves(missing, component.params.getString(GInteger::ToString(n)), where);
    }
  }
  // Puts each entry on a line of its own, so that the failure message reads as a list.
  std::string list;
  for (const std::string& entry : missing)
    list += "\n  " + entry;
  EXPECT_TRUE(missing.empty()) << "not in the script:" << list;
}

// A text the program fills in (a path, a date, a size) is no label: it must
// take no hot key, which would underline one of its letters and take Alt
// and that letter from the dialog.
TEST_F(VornRcTest, ValueTextsTakeNoHotKey)
{
  const GKeyBag<GDialogResource>& dialogs = table->getDialogResources();
  std::string offenders;
  // Counts the texts that were examined, so that the test can tell a clean script from a search
  // that matched nothing.
  int values = 0;
  for (int i = 0; i < dialogs.getCount(); i++) {
    const GArray<GComponentParams>& components = dialogs.getIndexedItem(i).getComponents();
    for (int j = 0; j < components.getCount(); j++) {
      const GComponentParams& c = components.get(j);
      // A value text is recognised by two signs: it is a static text, in any letter case, and the
      // script gives it no content. A static text with content is a label and may have a hot key.
      if (!c.getTypeName().equalsIgnoreCase("statictext") || !c.getText().isEmpty())
        continue;
      values++;
      // Only the presence of the parameter counts here, not its value.
      if (!c.params.containsKey("NOHOTKEY"))
        offenders += std::string("\n  ") + dialogs.getKey(i).cstring() + " " + c.getIDString().cstring();
    }
  }
  // Without a lower bound the test would pass with no offenders even if the filter above matched
  // nothing, for instance after a change of the type name. At least 51 value texts must be found.
  EXPECT_GT(values, 50);
  EXPECT_TRUE(offenders.empty()) << "value texts with hot keys:" << offenders;
}

// The resources that the library and the program look up by fixed names.
TEST_F(VornRcTest, ResourcesLookedUpByFixedNamesExist)
{
  // These are bare names without the "%" marker, since they go straight to getTextResource. A name
  // that the code starts to look up by a literal string belongs in this list.
  const char* texts[] = {"MSG_TITLE_LOGO",
                         "MSG_TITLE_QUESTION",
                         "MSG_TITLE_ERROR",
                         "MSG_TITLE_WARNING",
                         "MSG_TITLE_INFO",
                         "MSG_TITLE_CRITERROR",
                         "DLG_ABORT",
                         "DLG_RETRY",
                         "DLG_IGNORE",
                         "DLG_YES",
                         "DLG_YESTOALL",
                         "DLG_NO",
                         "DLG_CANCEL",
                         "DLG_OK",
                         "DLG_SKIP",
                         "DLG_SKIPALL",
                         "DLG_HELP",
                         "DLG_FAIL",
                         "DLG_STOP",
                         "TxtUnhandledException",
                         "TxtUnhandledExceptionUnknownType",
                         "ERROR_Unknown_Error",
                         "StrStatusbar_ChildProcessCount",
                         "StrStatusbar_ConsoleLineCurrent",
                         "StrStatusbar_ConsoleLineCount",
                         "StrStatusbar_ProcessCount",
                         "StrStatusbar_ThreadCount",
                         "StrStatusbar_PhysMemFree",
                         "StrStatusbar_DriveFree",
                         "StrStatusbar_Status_Exit",
                         "StrStatusbar_Status_ReadingFilenames",
                         "StrStatusbar_Status_IniNotDirty",
                         "StrStatusbar_Status_IniSavedOk",
                         "StrStatusbar_Status_IniSaveErr",
                         "Txt_FP_UpDir",
                         "Txt_FP_SubDir",
                         "Txt_FP_ReadingFilenames",
                         "Txt_FP_LeftPanel",
                         "Txt_FP_RightPanel",
                         "Txt_FP_Error_CantActivateDir",
                         "Txt_FP_Error_CantActivateDrive",
                         "Txt_FP_Error_CantDragWhenAnotherDrag",
                         "Txt_FPInfo_NoFiles",
                         "Txt_FPInfo_NoSelectedFile",
                         "Txt_FPInfo_BytesInFile",
                         "Txt_FPInfo_BytesInFiles",
                         "Txt_FPInfoMode_TitleInHeader",
                         "Txt_FPInfoMode_Separator",
                         "Txt_FPInfoMode_CurrentFileCreated",
                         "Txt_FPInfoMode_CurrentFileUpdated",
                         "Txt_FPInfoMode_CurrentFileAccessed",
                         "Txt_FPInfoMode_CurrentFileAttributes",
                         "Txt_FPInfoMode_CurrentFileSize",
                         "Txt_FPInfoMode_TotalBytesOnDrive",
                         "Txt_FPInfoMode_BytesFreeOnDrive",
                         "Txt_FPInfoMode_PanelFilesStatistic1",
                         "Txt_FPInfoMode_PanelFilesStatistic2",
                         "Txt_FPInfoMode_DriveLabel",
                         "Txt_FPInfoMode_DriveFileSystem",
                         "Txt_FPInfoMode_DriveSerialNumber",
                         "Txt_FPInfoMode_Uptime",
                         "Txt_FPInfoMode_TotalPhysMem",
                         "Txt_FPInfoMode_FreeVirtMem",
                         "Txt_FPInfoMode_NumberOfProcesses",
                         "Txt_FPInfoMode_NumberOfThreads",
                         "Txt_FPInfoMode_SwapFileSize",
                         "Txt_FPInfoMode_FreeSwapSpace",
                         "TxtFileAttrDir",
                         "TxtFileAttrArchive",
                         "TxtFileAttrHidden",
                         "TxtFileAttrSystem",
                         "TxtFileAttrReadOnly",
                         "Txt_DlgFileNameReaderStatus_Leader1",
                         "Txt_DlgFileNameReaderStatus_Leader1_VfsPreLoad",
                         "Txt_DlgFileNameReaderStatus_Leader1_Sorting",
                         "Txt_DlgSelectFiles_TitleSel",
                         "Txt_DlgSelectFiles_TitleUnsel",
                         "Txt_DlgChooseDrive_Title",
                         "Txt_DlgCopyFile_Title_Move",
                         "Txt_DlgCopyFile_LeaderMove",
                         "Txt_DlgCopyFile_CopyTagged",
                         "Txt_Copy_Error_DestMustBeValid",
                         "Txt_Copy_Error_CantCopyToSelf",
                         "TxtDirCache_ScannerNowReading",
                         "TxtDirCache_ScannerTitle",
                         "TxtDirCache_NoMatchAskScanNow",
                         "TxtDirCache_ScannedOkNotFound",
                         "TxtDlgCreateObjectOnDesktop_Title",
                         "TxtDlgCreateObjectOnDesktop_Leader",
                         "TxtDlgCreateObjectOnDesktop_DefaultName_OS2",
                         "Txt_Warning_ExitWhenRunningChildren",
                         "Txt_Warning_ExitWhenRunningChildren_Detach",
                         "Txt_Warning_ExitWhenRunningChildren_Kill",
                         "Txt_Warning_ExitWhenRunningChildren_Ignore",
                         "Txt_Warning_ConfirmExit",
                         "Txt_Err_NotImplemented",
                         "Txt_Err_CreateFileX",
                         "VfsErrCommandNotSupported",
                         "ErrBreakChildProcess",
                         "TxtSupportedCommandLineArguments",
                         "Txt_DlgAbout_Version",
                         "Txt_DlgAbout_BuildInfo",
                         "cmdViewTypedFileName",
                         "cmdEditTypedFileName",
                         "DlgStartupTip_TipCount",
                         "DlgStartupTip_Tip001"};
  // EXPECT lets the loop go on after a failure, so one run names each missing text. The loops for
  // icons, menus, keys and tool bars work the same way.
  for (const char* id : texts)
    EXPECT_NE(table->getTextResource(id), nullptr) << "text " << id;

  // The "%" at the start of some entries is part of the icon's name and must stay, because icon
  // IDs are looked up without removing a marker.
  const char* icons[] = {"1",
                         "ICON_LOGO",
                         "ICON_QUESTION",
                         "ICON_ERROR",
                         "ICON_WARNING",
                         "ICON_INFORMATION",
                         "ICON_OK",
                         "ICON_CANCEL",
                         "%STDICON_LISTBOX_TOGGLEON",
                         "%STDICON_LISTBOX_TOGGLEOFF",
                         "%STDICON_DROPLIST_BUTTON",
                         "%STDICON_MENUITEMTOGGLEMARK_ON",
                         "%STDICON_MENUITEM_SUBMENU",
                         "IDP_DIRUP",
                         "IDP_DIRDIR",
                         "IDP_DIRZIP",
                         "IDP_FILEEXE",
                         "IDP_FILEDOC",
                         "IDP_FILEFILE",
                         "IDP_DIRROOT",
                         "IDP_SORTASCENDING",
                         "IDP_SORTDESCENDING",
                         "IDP_SORT_DUMMY",
                         "IDP_DRIVE_FLOPPY",
                         "IDP_DRIVE_CDROM",
                         "IDP_DRIVE_HARDDISK",
                         "IDP_DRIVE_NETWORK",
                         "IDP_DRIVE_REMOVABLE",
                         "IDP_DRIVE_RAMDRIVE",
                         "IDP_DRIVE_UNKNOWN",
                         "IDP_TBDIRHIST",
                         "IDP_TBCMDHIST"};
  for (const char* id : icons)
    EXPECT_NE(table->getIconResource(id), nullptr) << "icon " << id;

  for (const char* id :
       {"MainMenu", "UserMenu", "FileItemContextMenu", "ColumnsbarContextMenu", "ColumnsbarButtonContextMenu",
        "CommandLineMenu", "ConsoleMonitorMenu", "ViewerMenu", "ViewerContextMenu"})
    EXPECT_NE(table->getMenuResource(id), nullptr) << "menu " << id;
  for (const char* id : {"MainAccel", "CommandLineAccel", "ConsoleMonitorAccel", "ViewerAccel"})
    EXPECT_NE(table->getAccelResource(id), nullptr) << "keys " << id;
  for (const char* id : {"MainToolbar", "ViewerToolbar"})
    EXPECT_NE(table->getToolbarResource(id), nullptr) << "tool bar " << id;
}

// Each dialog holds the components that its handler sets and reads by ID.
TEST_F(VornRcTest, DialogsHoldTheComponentsTheirHandlersUse)
{
  // Lists for each dialog the component IDs that must be there. A dialog may hold more components
  // than its list; extra ones are not reported.
  std::map<std::string, std::vector<std::string>> expected = {
      {"DlgUserString", {"LEADER", "101", "DLG_OK", "DLG_CANCEL"}},
      {"DlgFileNameReaderStatus", {"101", "102", "DLG_CANCEL"}},
      {"DlgVfsPrepareFile", {"ProgBar", "DLG_CANCEL"}},
      {"DlgExitWorker", {"NowStopping", "Progress", "DLG_CANCEL"}},
      {"DlgSelfTestMon", {"Descr", "DLG_CANCEL"}},
      {"DlgDirCache", {"101"}},
      {"DlgCopyFile", {"101", "102", "106", "107", "DLG_OK", "DLG_CANCEL"}},
      {"DlgChooseDrive", {"101", "DLG_REFRESH", "DLG_OK", "DLG_CANCEL"}},
      {"DlgSelectFiles", {"101", "103", "104", "DLG_OK", "DLG_CANCEL"}},
      {"DlgQuickDirList", {"101", "DLG_OK", "DLG_EDIT", "DLG_CLEAR", "DLG_UP", "DLG_DOWN", "DLG_CANCEL"}},
      {"DlgAbstractCmdHistory", {"101", "102", "103", "104", "105", "106", "DLG_OK", "DLG_CANCEL"}},
      {"DlgChildProcessSelector", {"101", "METHOD", "TREE", "DLG_OK", "DLG_CANCEL"}},
      {"DlgFileDetails",
       {"115", "116", "113", "118", "125", "119", "126", "120", "127", "121", "122", "VIEW_EAS", "DLG_OK"}},
      {"DlgTextSearch", {"SearchPattern", "CaseSen", "WholeWord", "Foreward", "Backward", "DLG_OK", "DLG_CANCEL"}},
      {"DlgGotoLine", {"101", "DLG_OK", "DLG_CANCEL"}},
      {"DlgStartupTip", {"TIP", "TipCount", "DontShow", "CmdPrev", "CmdNext", "CmdOk"}},
      {"DlgAbout", {"111", "102", "103", "106", "107", "108", "Acknowledgements", "DLG_OK"}},
      {"DlgCreateDirectory", {"101", "103", "DLG_OK", "DLG_CANCEL"}},
      {"DlgFileCopyProgressBar", {"200", "102", "104", "106", "119", "109", "107", "131", "133", "112",       "135",
                                  "127", "114", "110", "117", "137", "125", "122", "120", "138", "DLG_CANCEL"}},
      {"DlgFileCopyProgressBarNoStat", {"200", "102", "104", "106", "119", "120", "138", "DLG_CANCEL"}},
      {"DlgFileDelProgressBar", {"102", "RemainingCount", "Progress", "Eta", "EtaLeader", "DLG_CANCEL"}},
      {"DlgDirProgressBase", {"200", "102", "DLG_CANCEL"}},
      {"DlgCalcDirSize", {"102", "115", "114", "123", "107", "106", "109", "121", "200", "DLG_CANCEL"}},
      {"DlgTextViewerFileLoadProgress", {"LINE_COUNT", "DLG_CANCEL"}},
      {"DlgCompareDirs",
       {"103", "101", "120", "121", "122", "123", "124", "125", "105", "106", "107", "108", "111", "113", "DLG_OK",
        "DLG_CANCEL"}},
      {"DlgFNameCase",
       {"103", "101", "120", "121", "110", "111", "112", "113", "115", "116", "117", "118", "105", "DLG_OK",
        "DLG_CANCEL"}},
      {"DlgFileTime",
       {"103", "101", "120", "121", "110", "106", "104", "112", "114", "116", "118", "DLG_OK", "DLG_CANCEL"}},
      {"DlgFileAttributes", {"103", "101", "120", "121", "104", "105", "106", "107", "DLG_OK", "DLG_CANCEL"}},
      {"DlgFileFilterProperties",
       {"102", "103", "104", "105", "106", "107", "109", "110", "111", "113", "DLG_OK", "DLG_CANCEL"}},
      {"DlgEAEditor", {"FNAME", "LIST", "VALUE", "ADD", "EDIT", "DELETE", "DLG_OK", "DLG_CANCEL"}},
      {"DlgEAEditorEdAdd", {"NAME", "VALUE", "DLG_OK", "DLG_CANCEL"}},
      {"DlgConfirmFileDelete", {"201", "105", "DLG_YES", "DLG_YESTOALL", "DLG_NO", "DLG_CANCEL"}},
  };
  for (const auto& [dialogID, componentIDs] : expected) {
    const GDialogResource* dialog = table->getDialogResource(dialogID.c_str());
    // The components are read through this pointer, so a missing dialog has to end the test here.
    // The dialogs after it in the map's order are then not checked in that run.
    ASSERT_NE(dialog, nullptr) << "dialog " << dialogID;
    // Collects the IDs as a set, so the check below is about presence only. Two components with
    // the same ID in one dialog count as one.
    std::set<std::string> present;
    const GArray<GComponentParams>& components = dialog->getComponents();
    for (int i = 0; i < components.getCount(); i++)
      present.insert(components.get(i).getIDString().cstring());
    for (const std::string& id : componentIDs)
      EXPECT_TRUE(present.count(id) == 1) << dialogID << " has no component " << id;
  }
  // The message box builds its own buttons with the button texts as IDs.
  std::set<std::string> labels;
  // The resolved labels must differ, because a label shared by two buttons would give both the
  // same ID. Insert reports false in its second member when the label is already in the set, and
  // that fails the expectation for the later name.
  for (const char* id : {"DLG_ABORT", "DLG_RETRY", "DLG_IGNORE", "DLG_YES", "DLG_YESTOALL", "DLG_NO", "DLG_CANCEL",
                         "DLG_OK", "DLG_SKIP", "DLG_SKIPALL", "DLG_HELP", "DLG_FAIL"})
    EXPECT_TRUE(labels.insert(table->loadText(GString("%") + id).cstring()).second) << id << " repeats a label";
}

// The menu bar: the two panel menus that the keyboard opens, and each
// command in one place only, so that a user finds it where it belongs.
TEST_F(VornRcTest, MainMenuHoldsThePanelMenusAndEachCommandOnce)
{
  // Counts by ID over the whole menu tree, so the same command in two different submenus reaches 2
  // and is reported below.
  std::map<std::string, int> count;
  for (const GMenuItemParams* item : MenuItems("MainMenu")) {
    // Items without an ID are left out, since they would all be counted together under the empty
    // name and look like one repeated command.
    if (!item->isSeparator() && !item->getIDString().isEmpty())
      count[item->getIDString().cstring()]++;
  }
  // Reading an absent key through the brackets adds it with the value 0. A missing panel menu thus
  // fails here, and again in the loop below as being there 0 times.
  EXPECT_EQ(count["LEFTPANELMENU"], 1);
  EXPECT_EQ(count["RIGHTPANELMENU"], 1);
  for (const auto& [id, n] : count)
    EXPECT_EQ(n, 1) << id << " is in the main menu " << n << " times";
  // The size is the number of different IDs, submenus with an ID included. The bound also catches
  // a menu that is missing or nearly empty, for which the loop above would have little or nothing
  // to check.
  EXPECT_GT(count.size(), 150u);
}

// The keys that users of two-panel file managers reach for.
TEST_F(VornRcTest, MainKeysFollowTheUsualConventions)
{
  // Pairs a key, in the spelling that getAccelItemByKeyName takes, with the command ID that must
  // be bound to it.
  struct Binding {
    const char* keyName;
    const char* commandID;
  } bindings[] = {
      {"VK_F3", "cmdViewFile"},
      {"VK_F4", "cmdEditFile"},
      {"VK_F5", "cmdCopyFile"},
      {"VK_F6", "cmdMoveFile"},
      {"VK_F7", "cmdMakeDir"},
      {"VK_F8", "cmdDeleteFile"},
      {"VK_F10", "cmdCloseAndExit"},
      {"VK_TAB", "cmdActivateOppositePanel"},
      {"VK_INSERT", "cmdToggleItemMarkAndMoveDown"},
      {"VK_F1_A", "cmdLeftChooseDrive"},
      {"VK_F2_A", "cmdRightChooseDrive"},
      {"R_C", "cmdCurPanelReread"},
      {"VK_F7_A", "cmdFindFile"},
      {"VK_F6_S", "cmdRenameFile"},
      {"VK_ENTER", "cmdNavigateEnter"},
      {"VK_UP", "cmdNavigateUp"},
      {"VK_DOWN", "cmdNavigateDown"},
      {"VK_PAGEUP", "cmdNavigatePageUp"},
      {"VK_PAGEDOWN", "cmdNavigatePageDown"},
      {"VK_HOME", "cmdNavigateHome"},
      {"VK_END", "cmdNavigateEnd"},
      {"+_N", "cmdSelectGroup"},
      {"-_N", "cmdUnselectGroup"},
      {"*_N", "cmdInvertSelection"},
      {"U_C", "cmdSwapPanels"},
      {"O_C", "cmdTogglePanels"},
      {"VK_F9", "cmdPullDownMenu"},
  };
  const GAccelResource* accel = table->getAccelResource("MainAccel");
  // The table is used without a further check in both loops below, so the test ends here when it
  // is missing.
  ASSERT_NE(accel, nullptr);
  for (const Binding& binding : bindings) {
    // The first key that is not bound ends the test, because the item is read on the next lines. A
    // key bound to the wrong command is only recorded, and the loop goes on.
    const GAccelItem* item = accel->getAccelItemByKeyName(binding.keyName);
    ASSERT_NE(item, nullptr) << binding.keyName << " is not bound";
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(item->getIDString().cstring(), binding.commandID) << binding.keyName;
  }
  // The key bar shows F1 to F10, each with its icon and a short text that fits.
  for (int n = 1; n <= 10; n++) {
    // The number makes both names: 10 gives the key "VK_F10" and the icon "IDP_F10".
    std::string key = "VK_F" + std::to_string(n);
    // F1 and F2 are not in the list above without a suffix, so this is where they are required to
    // be bound. Which command they have is left open.
    const GAccelItem* item = accel->getAccelItemByKeyName(key.c_str());
    ASSERT_NE(item, nullptr) << key;
    EXPECT_NE(table->getIconResource(("IDP_F" + std::to_string(n)).c_str()), nullptr) << key;
    // Asks for a variant of the command's text that fits into 8 characters, preferring the
    // alternatives. A command with only longer texts fails below: 8 characters pass, 9 do not. The
    // limit stands in both lines and has to be changed in both.
    GString shortText = table->loadText((GString("%") + item->getIDString()).cstring(), LT_PREFER_ALTS, 8);
    EXPECT_LE(shortText.length(), 8) << key << ": " << shortText.cstring();
  }
}

// Each text takes the arguments its caller passes, in the caller's order.
TEST_F(VornRcTest, TextsTakeTheirCallersArguments)
{
  // The letters stand in the order of the arguments, as Conversions returns them. "cs" asks for a
  // character followed by a string, so a text with the two swapped fails although it holds the
  // same conversions. An empty entry means that the text may hold no conversion at all.
  std::map<std::string, std::string> expected = {
      {"TxtUnhandledException", "ss"},
      {"TxtUnhandledExceptionUnknownType", ""},
      {"ERROR_Unknown_Error", "d"},
      {"StrStatusbar_ChildProcessCount", "d"},
      {"StrStatusbar_ConsoleLineCurrent", "d"},
      {"StrStatusbar_ConsoleLineCount", "d"},
      {"StrStatusbar_ProcessCount", "d"},
      {"StrStatusbar_ThreadCount", "d"},
      {"StrStatusbar_PhysMemFree", "s"},
      {"StrStatusbar_DriveFree", "ss"},
      {"StrStatusbar_Status_Exit", ""},
      {"StrStatusbar_Status_ReadingFilenames", ""},
      {"StrStatusbar_Status_IniNotDirty", "s"},
      {"StrStatusbar_Status_IniSavedOk", "s"},
      {"StrStatusbar_Status_IniSaveErr", "s"},
      {"Txt_FP_Error_CantActivateDir", "ss"},
      {"Txt_FP_Error_CantActivateDrive", "cs"},
      {"Txt_FP_Error_CantDragWhenAnotherDrag", ""},
      {"Txt_FP_Error_CantOpenWithDesktop", "s"},
      {"Txt_FPInfo_BytesInFile", "s"},
      {"Txt_FPInfo_BytesInFiles", "sd"},
      {"Txt_DlgChooseDrive_Title", "s"},
      {"Txt_DlgCopyFile_CopyTagged", "d"},
      {"Txt_Copy_Error_DestMustBeValid", "s"},
      {"Txt_Copy_Error_CantCopyToSelf", ""},
      {"TxtDirCache_NoMatchAskScanNow", "sc"},
      {"TxtDirCache_ScannedOkNotFound", "cs"},
      {"TxtDlgCreateObjectOnDesktop_DefaultName_OS2", "s"},
      {"Txt_Err_CreateFileX", "s"},
      {"Txt_DlgAbout_Version", "s"},
      {"Txt_DlgAbout_BuildInfo", "sss"},
      {"DlgStartupTip_TipCount", "dd"},
      {"Txt_Copy_Error_QueryDriveInfo", "cs"},
      {"Txt_Copy_Error_UnknownCopyErr", "sss"},
      {"Txt_Copy_Error_UnknownMoveErr", "sss"},
      {"Txt_Copy_Error_RenameFileOrDir", "sss"},
      {"Txt_Copy_Error_OpenSource", "ss"},
      {"Txt_Del_Confirm_DelTaggedFiles", "d"},
      {"Txt_Del_Confirm_DelSysFile", "ss"},
      {"Txt_Err_CreateDirX", "ss"},
      {"Txt_DlgCalcDirSize_Alloc", "s"},
      {"VIEWER_ERR_LOADFILE", "ss"},
      {"StrTVStatusbar_Status_Loading", "s"},
      {"Txt_Cmd_ChildProcessLaunchedOK", "dss"},
      {"Txt_Cmd_ChildProcessFinished", "dds"},
      {"Txt_Cmd_Err_MissingModule", "ss"},
      {"Txt_Cmd_Err_LaunchCmd", "sd"},
      {"Txt_Cmd_VER_Ver", "ss"},
      {"Txt_Cmd_FINDDUP_LookingForXInY", "ss"},
  };
  for (const auto& [id, conversions] : expected) {
    const GTextResource* text = table->getTextResource(id.c_str());
    // The text is read on the next line, so a missing one ends the test.
    ASSERT_NE(text, nullptr) << id;
    EXPECT_EQ(Conversions(text->getText()), conversions) << id << ": " << text->getText().cstring();
  }
  // Command and menu texts are shown as they stand, so none of them may hold
  // a placeholder.
  const GKeyBag<GTextResource>& texts = table->getTextResources();
  for (int i = 0; i < texts.getCount(); i++) {
    std::string id = texts.getKey(i).cstring();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "cmdCopyFile" is taken, while "Txt_Cmd_VER_Ver" is not, and that one does have
    // arguments.
    if (id.rfind("cmd", 0) == 0 || id.rfind("Txt_Menu", 0) == 0) {
      const GTextResource& text = texts.getIndexedItem(i);
      // The alternatives are checked along with the main text, since a short form can be shown in
      // its place, as on the key bar.
      for (int field = 0; field < 11; field++)
        EXPECT_EQ(Conversions(text.getField(field)), "") << id;
    }
  }
}

// Icons come in the sizes their users lay out for.
TEST_F(VornRcTest, IconsHaveTheSizesTheirPlacesExpect)
{
  // A group of icons that share one place on the screen. Both limits are inclusive and apply to
  // the width and to the height.
  struct Size {
    std::vector<const char*> ids;
    int minSide, maxSide;
    bool sameSize;
  } groups[] = {
      {{"IDP_DIRUP", "IDP_DIRDIR", "IDP_DIRZIP", "IDP_FILEEXE", "IDP_FILEDOC", "IDP_FILEFILE"}, 14, 16, true},
      {{"IDP_SORTASCENDING", "IDP_SORTDESCENDING", "IDP_SORT_DUMMY"}, 5, 12, true},
      {{"ICON_LOGO", "1", "ICON_QUESTION", "ICON_ERROR", "ICON_WARNING", "ICON_INFORMATION"}, 28, 32, true},
      {{"%STDICON_LISTBOX_TOGGLEON", "%STDICON_LISTBOX_TOGGLEOFF"}, 12, 16, true},
  };
  for (const Size& group : groups) {
    // The value -1 says that no icon of the group has been measured yet, so the first one is held
    // only to the limits.
    int width = -1, height = -1;
    for (const char* id : group.ids) {
      const GIconResource* icon = table->getIconResource(id);
      ASSERT_NE(icon, nullptr) << id;
      EXPECT_GE(icon->getWidth(), group.minSide) << id;
      EXPECT_LE(icon->getWidth(), group.maxSide) << id;
      EXPECT_GE(icon->getHeight(), group.minSide) << id;
      EXPECT_LE(icon->getHeight(), group.maxSide) << id;
      // Each icon is compared with the one before it, which makes the whole group equal if no step
      // fails. With sides of 16, 16 and 14 in the first group, the third icon is within 14 to 16
      // but fails here.
      if (group.sameSize && width >= 0) {
        EXPECT_EQ(icon->getWidth(), width) << id;
        EXPECT_EQ(icon->getHeight(), height) << id;
      }
      // Remembers this icon for the next comparison. It must come after the checks, or the icon
      // would be compared with itself.
      width = icon->getWidth();
      height = icon->getHeight();
    }
  }
  // The program icon is one picture under both names.
  const GIconResource* logo = table->getIconResource("ICON_LOGO");
  const GIconResource* one = table->getIconResource("1");
  ASSERT_TRUE(logo != nullptr && one != nullptr);
  // The loop reads both pictures up to the count of the first, so the counts must agree before it
  // starts. That the sides agree as well is covered by the group above that holds both names.
  ASSERT_EQ(logo->getPixels().getCount(), one->getPixels().getCount());
  // The first differing pixel ends the test. Two different pictures of 32 by 32 would otherwise
  // report up to 1024 failures.
  for (int i = 0; i < logo->getPixels().getCount(); i++)
    ASSERT_EQ(logo->getPixels().get(i), one->getPixels().get(i)) << "pixel " << i;
}

// The options dialog: a tabbed panel of the nine groups, each a tabbed panel
// whose tabs carry the page IDs that the option commands open.
TEST_F(VornRcTest, OptionsDialogHoldsEveryGroupAndPage)
{
  // Maps the ID of a group's tab in "DlgOptions" to the page IDs expected inside that group. The
  // order of the pages is not checked, but their number is.
  std::map<std::string, std::vector<std::string>> groups = {
      {"DlgOptPageStartup", {"LStartup", "RStartup"}},
      {"DlgOptPageFilter", {"LFilter", "RFilter"}},
      {"DlgOptPageSort", {"LSort", "RSort"}},
      {"DlgOptPageView", {"ViewCmn", "LView", "RView", "ViewStyle"}},
      {"DlgOptPageVarious", {"Confirm", "SaveOpt", "FileCopy", "FileDel", "Various"}},
      {"DlgOptPageFonts", {"FontCmn", "LFont", "RFont"}},
      {"DlgOptPagePrograms",
       {"ProgEdit", "ProgView", "ProgFFind", "ProgFDiff", "ProgCClean", "ProgUndel", "ProgEAEdit"}},
      {"DlgOptPageConsole", {"Cmd", "Env", "Aliases", "SSA", "ConVarious"}},
      {"DlgOptPageVfs", {"VfsVarious", "VfsZip"}},
  };
  // The tabs of the tabbed panel "101" of a dialog: page ID to resource.
  auto tabsOf = [](const char* dialogID) {
    // Stays empty when the dialog or its tabbed panel is missing, and the comparison of sizes in
    // the caller then reports it. The lambda needs no capture, since the table is a static member.
    std::map<std::string, std::string> tabs;
    const GDialogResource* dialog = table->getDialogResource(dialogID);
    if (dialog == nullptr)
      return tabs;
    const GArray<GComponentParams>& components = dialog->getComponents();
    for (int i = 0; i < components.getCount(); i++) {
      const GComponentParams& component = components.get(i);
      if (component.getTypeName() != "tabbedpanel" || component.getIDString() != "101")
        continue;
      // The tabs are numbered from 1 without a gap, and the first empty "TABn" ends the list. With
      // TAB1, TAB2 and TAB4 only two tabs are found.
      for (int n = 1;; n++) {
        GString resource = component.params.getString(GString("TAB%d", GVArgs(n)));
        if (resource.isEmpty())
          break;
        GString id = component.params.getString(GString("ID%d", GVArgs(n)));
        // A tab without an ID of its own goes by the name of its resource. Two tabs with the same
        // ID leave one entry, so the map gets smaller and the size check in the caller fails.
        tabs[(id.isEmpty() ? resource : id).cstring()] = resource.cstring();
      }
    }
    return tabs;
  };
  std::map<std::string, std::string> groupTabs = tabsOf("DlgOptions");
  // Together with the lookup of each expected group this rules out extra tabs: equal sizes and no
  // missing name mean the same set. The pages below are checked in the same way.
  EXPECT_EQ(groupTabs.size(), groups.size());
  for (const auto& [groupID, pageIDs] : groups) {
    // This has to come before the brackets on the next line, which would add an empty resource
    // name for an unknown group.
    ASSERT_EQ(groupTabs.count(groupID), 1u) << "DlgOptions has no tab " << groupID;
    // The key is the tab's ID, but the dialog is found by the resource name stored under it; the
    // two may differ.
    std::map<std::string, std::string> pageTabs = tabsOf(groupTabs[groupID].c_str());
    EXPECT_EQ(pageTabs.size(), pageIDs.size()) << groupID;
    for (const std::string& pageID : pageIDs) {
      ASSERT_EQ(pageTabs.count(pageID), 1u) << groupID << " has no page " << pageID;
      // Shows that the page's tab leads to a dialog that exists in the script. What the page
      // contains is not looked at here.
      EXPECT_NE(table->getDialogResource(pageTabs[pageID].c_str()), nullptr) << pageID;
    }
  }
}

// Every internal command of the command line has a one-line help for the
// "?" listing and a longer one for "COMMAND /?".
TEST_F(VornRcTest, EveryInternalCommandHasBothHelps)
{
  // Each spelling of a command needs a text of its own, so CD and CHDIR are both listed. A new
  // internal command has to be added here to be covered.
  const char* names[] = {"ALIAS",  "CALC",  "CD",    "CHDIR", "CLS",      "CLEAR", "ECHO", "EXIT",   "FINDDUP", "H",
                         "HIST",   "HELP",  "INFO",  "POPD",  "PUSHD",    "R",     "REP",  "SET",    "TAG",     "UNTAG",
                         "VER",    "WHICH", "CALL",  "CHCP",  "COPY",     "DATE",  "DEL",  "DETACH", "DIR",     "ERASE",
                         "FOR",    "GOTO",  "IF",    "MD",    "MKDIR",    "MOVE",  "PATH", "PAUSE",  "REM",     "REN",
                         "RENAME", "RD",    "RMDIR", "RUN",   "SETLOCAL", "START", "TIME", "TYPE",   "VOL"};
  for (const char* name : names) {
    // The command name, in capitals as listed, completes the ID: "CD" gives
    // "TxtInternalCommandHelp_CD".
    const GTextResource* help = table->getTextResource(GString("TxtInternalCommandHelp_") + name);
    ASSERT_NE(help, nullptr) << name;
    EXPECT_FALSE(help->getText().isEmpty()) << name;
    // The longer help is the first alternative of the same text resource and not a resource of its
    // own, so both helps are found under one ID.
    EXPECT_FALSE(help->getAlt(1).isEmpty()) << name;
  }
  // This entry only has to exist; unlike the commands above, its contents are not checked.
  EXPECT_NE(table->getTextResource("TxtInternalCommandHelp_X"), nullptr);
}
