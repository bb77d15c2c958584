#include "vorn/app/VornOptions.h"

#include "quor/exceptions/GIllegalStateException.h"
#include "quor/primitives/GCharacter.h"

namespace {

VornOptions* Current = nullptr;

}  // namespace

VornOptions::ConfirmOptions::~ConfirmOptions() = default;

VornOptions::FileCopyOptions::~FileCopyOptions() = default;

VornOptions::FileDelOptions::~FileDelOptions() = default;

VornOptions::ConVariousOptions::~ConVariousOptions() = default;

VornOptions::VfsVariousOptions::~VfsVariousOptions() = default;

void VornOptions::VfsVariousOptions::setDefaults() {}

VornOptions::VfsZipOptions::~VfsZipOptions() = default;

VornOptions::VariousOptions::~VariousOptions() = default;

VornOptions::SaveOptions::~SaveOptions() = default;

VornOptions::ProgOption::ProgOption(const GString& progPath, const GString& progParams, const GString& workingDir,
                                    bool hasInternalVersion, bool useExternal)
    : hasInternalVersion(hasInternalVersion), UseExternal(useExternal), ProgPath(progPath), ProgParams(progParams),
      WorkingDir(workingDir)
{
  backup();
}

VornOptions::ProgOption::ProgOption(const ProgOption& src) : GObject()
{
  *this = src;
}

VornOptions::ProgOption::~ProgOption() = default;

VornOptions::ProgOption& VornOptions::ProgOption::operator=(const ProgOption& src)
{
  hasInternalVersion = src.hasInternalVersion;
  UseExternal = src.UseExternal;
  ProgPath = src.ProgPath;
  ProgParams = src.ProgParams;
  WorkingDir = src.WorkingDir;
  backup();
  return *this;
}

void VornOptions::ProgOption::backup()
{
  savedHasInternalVersion = hasInternalVersion;
  savedUseExternal = UseExternal;
  savedProgPath = ProgPath;
  savedProgParams = ProgParams;
  savedWorkingDir = WorkingDir;
}

void VornOptions::ProgOption::restore()
{
  hasInternalVersion = savedHasInternalVersion;
  UseExternal = savedUseExternal;
  ProgPath = savedProgPath;
  ProgParams = savedProgParams;
  WorkingDir = savedWorkingDir;
}

int VornOptions::ProgOption::GetExecuteFlags(bool first, bool second)
{
  int flags = 0x10;
  if (first)
    flags |= 0x01;
  if (!second)
    flags |= 0x40;
  return flags;
}

GString VornOptions::ProgOption::getCommand() const
{
  bool hasSpace = false;
  for (int i = 0, n = ProgPath.length(); i < n && !hasSpace; i++)
    hasSpace = GCharacter::IsWhiteSpace(ProgPath[i]);
  GString cmd;
  if (hasSpace)
    cmd = GString("\"") + ProgPath + "\"";
  else
    cmd = ProgPath;
  cmd += " ";
  cmd += ProgParams;
  return cmd;
}

// The external programs are named without a shell and come with every
// Debian desktop: the desktop's opener for files, folders and the trash,
// and the file comparer of the base system. The editor has no program of
// its own: it is the user's VISUAL or EDITOR, else the desktop's opener.
// Finding files and duplicates has no common program, so none is set.
VornOptions::VornOptions()
    : defaultFontHeaderbar("9.WarpSans"), defaultFontTitlebar("9.WarpSans Bold"), defaultFontMenubar("9.WarpSans Bold"),
      defaultFontConMon("11.System VIO"), defaultFontPrompt("9.WarpSans Bold"), defaultFontCmdLine("9.WarpSans"),
      editor("", "!p", "!h", false, true), viewer("xdg-open", "!p", "!h", true, false),
      ffind("", "!h", "!h", false, true), fdiff("diff", "!l !r", "!h", false, true),
      cclean("", "!h", "!h", false, true), undel("xdg-open", "trash:///", "!h", true, false),
      eas("gio", "info !p", "!h", true, false)
{
  // The program object builds the one options record of a run; records that
  // tests build beside it never take its place.
  if (Current == nullptr)
    Current = this;
}

VornOptions::~VornOptions()
{
  if (Current == this)
    Current = nullptr;
}

VornOptions* VornOptions::FindOptions()
{
  return Current;
}

VornOptions& VornOptions::GetOptions()
{
  if (Current == nullptr)
    gthrow_(GIllegalStateException("No program options exist."));
  return *Current;
}
