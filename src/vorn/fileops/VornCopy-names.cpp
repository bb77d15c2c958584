// Long names on drives with short names: a copy that a drive refuses under
// its name gets a short one and keeps the long one in two extended
// attributes (".LONGNAME" and "VORN_SHORTNAME", text values that other
// programs read too); copied on to another drive under its short name, it
// gets its long name back.

#include "quor/gui/GMessageBox.h"
#include "quor/vfs/GExtendedAttributes.h"
#include "vorn/fileops/VornCopy.h"

bool VornCopy::drivesDiffer() const
{
  return srcDrive.drive != dstDrive.drive;
}

bool VornCopy::IsNameRefused(APIRET rc)
{
  return rc == ERROR_FILENAME_EXCED_RANGE || rc == ERROR_INVALID_NAME;
}

GString VornCopy::SafeLongName(const GString& stored)
{
  // The name comes from an attribute anyone who wrote the file could set:
  // it must stay one name in the destination directory.
  static const char Replaced[] = "\\\"\n\r\t:*?/<>|";
  GString name;
  bool onlyDotsAndBlanks = true;
  for (int i = 0; i < stored.length(); i++) {
    const char c = stored.charAt(i);
    bool replace = false;
    for (const char* r = Replaced; *r != '\0'; r++)
      replace = replace || c == *r;
    if (!replace && static_cast<unsigned char>(c) < 0x20)
      return GString::Empty;
    if (c != '.' && c != ' ')
      onlyDotsAndBlanks = false;
    name += replace ? '!' : c;
  }
  if (name.isEmpty() || name.length() > 255 || onlyDotsAndBlanks)
    return GString::Empty;
  return name;
}

bool VornCopy::restoreLongName(const GString& srcPath, GFile& dst) const
{
  if (renameOnly || !drivesDiffer())
    return false;
  const GString srcName = GFile::GetFileName(srcPath);
  // A name the user chose himself stays.
  if (!dst.getFileName().equalsIgnoreCase(srcName))
    return false;
  GExtendedAttributes eas(srcPath);
  const GString longName = eas.getEAString(".LONGNAME");
  if (longName.isEmpty() || !eas.getEAString("VORN_SHORTNAME").equalsIgnoreCase(srcName))
    return false;
  const GString safe = SafeLongName(longName);
  if (safe.isEmpty())
    return false;
  dst.setFileName(safe);
  return true;
}

void VornCopy::RemoveNameEAs(const GString& path)
{
  (void)GExtendedAttributes::DiscardEA(path, ".LONGNAME");
  (void)GExtendedAttributes::DiscardEA(path, "VORN_SHORTNAME");
}

unsigned char VornCopy::shortenName(GFile& dst, GString& shortName)
{
  if (askShortenName && !noConfirmations) {
    MessageBoxAnswer answer =
        ask("%Txt_Copy_Confirm_AutoShortenFName", GVArgs(dst.getFileName()), GProgram::MB_TYPE_WARNING, "Yy!sa");
    if (answer == GMessageBox::ANSWER_YESTOALL)
      askShortenName = false;
    else if (answer == GMessageBox::ANSWER_SKIP)
      return RESULT_RUNNING;
    else if (answer != GMessageBox::ANSWER_YES)
      return RESULT_ABORTED;
  }
  dst = GFile::GetShortenedDirOrPath(dst.getFullPath());
  shortName = dst.getFileName();
  return RESULT_RUNNING + 1;
}
