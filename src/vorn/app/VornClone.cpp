/*
 * Starts a second instance of the program from a snapshot of the current settings. Clone brings
 * the settings bag up to date, WriteSettingsCopy stores it in a new file, Arguments turns that
 * file and the existing script paths into switches, and StartProgram or the caller's starter runs
 * the result. The order matters: the copy must be complete and closed before a new process is told
 * to read it. CommandLine only builds the text that Clone logs and has no part in the start.
 */
#include "vorn/app/VornClone.h"

#include "os2.h"
#include "quor/GProgram.h"
#include "quor/exceptions/GIOException.h"
#include "quor/io/GFileOutputStream.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GLog.h"
#include "quor/util/GSectionBag.h"
#include "quor/vfs/GFile.h"
#include "vorn/app/Vorn.h"

namespace VornClone {

// "-delIni" stands alone, while each other switch is followed by its path. With both scripts empty
// the result has three elements, with both given it has seven.
std::vector<GString> Arguments(const GString& settingsFile, const GString& rcFile, const GString& localeRcFile)
{
  std::vector<GString> args{"-iniFile", settingsFile, "-delIni"};
  if (!rcFile.isEmpty()) {
    args.emplace_back("-rcFile");
    args.push_back(rcFile);
  }
  if (!localeRcFile.isEmpty()) {
    args.emplace_back("-rcFileLocale");
    args.push_back(localeRcFile);
  }
  return args;
}

GString CommandLine(const GString& program, const std::vector<GString>& arguments)
{
  GString line = program.contains(' ') ? GString("\"%s\"", GVArgs(program)) : program;
  for (const GString& arg : arguments) {
    line += ' ';
    // Whatever starts with a dash counts as a switch and stays bare. This text is for reading;
    // StartProgram does its own quoting.
    if (arg.beginsWith("-"))
      line += arg;
    else
      line += GString("\"%s\"", GVArgs(arg));
  }
  return line;
}

GString SettingsDirectory(const std::function<GString(const char*)>& env)
{
  // The runtime directory is the user's alone; the others are often shared.
  const GString runtime = env("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    char os2[CCHMAXPATH];
    // A path that cannot be converted into the buffer, or whose directory does not exist, falls
    // through to TEMP.
    if (LxFromNativePath(runtime.cstring(), os2, sizeof os2) == NO_ERROR && GFile::ExistDirectory(os2))
      return os2;
  }
  GString dir = env("TEMP");
  if (dir.isEmpty())
    dir = env("TMP");
  return dir;
}

GString WriteSettingsCopy(const GSectionBag& ini, const GString& dir, GString& triedPath)
{
  // Another process may take a free name before we open it: a few tries.
  for (int attempt = 0; attempt < 8; attempt++) {
    try {
      triedPath = GFile::GetUniqueFileName(dir, "vorn", ".tmp");
    } catch (GIOException&) {
      // A name left from an earlier attempt is kept. Without one, a plain "vorn.tmp" in dir is
      // made up, so that Clone's error message has a path to show.
      if (triedPath.isEmpty()) {
        triedPath = dir;
        GFile::AppendSlash(triedPath) += "vorn.tmp";
      }
      return GString::Empty;
    }
    HFILE handle = 0;
    ULONG action = 0;
    // The check for an existing file and the creation are one step, so a file that appears after
    // the name was chosen is not overwritten.
    const APIRET rc = DosOpen(
        triedPath.cstring(), &handle, &action, 0, FILE_NORMAL, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
        OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYREADWRITE | OPEN_FLAGS_NOINHERIT | OPEN_FLAGS_LX_PRIVATE, nullptr);
    // Only these two codes lead to another name; any other error ends the attempts at once.
    if (rc == ERROR_OPEN_FAILED || rc == ERROR_FILE_EXISTS)
      continue;
    if (rc != NO_ERROR)
      return GString::Empty;
    try {
      GFileOutputStream out(handle, true, false, triedPath);
      ini.writeToStream(out);
      // Closing inside the try makes a GIOException from the close count as a failed write, which
      // removes the file.
      out.close();
      return triedPath;
    } catch (GIOException& e) {
      GSTATIC_TRACE_(GLog::PROD, GString("Writing the settings copy failed: %s", GVArgs(e.getMessage())));
      (void)GFile::RemoveFile(triedPath);
      return GString::Empty;
    }
  }
  return GString::Empty;
}

bool StartProgram(const GString& program, const std::vector<GString>& arguments)
{
  GString params;
  for (const GString& arg : arguments) {
    char quoted[2 * CCHMAXPATH + 8];
    if (LxQuoteArgument(arg.cstring(), quoted, sizeof quoted) != NO_ERROR)
      return false;
    if (!params.isEmpty())
      params += ' ';
    params += quoted;
  }
  // LxExecPgm takes one block: the program, a NUL, all parameters joined by blanks, then two NULs
  // as the end mark.
  GString args = program;
  args.append('\0');
  args += params;
  args.append('\0');
  args.append('\0');
  GString dir = program;
  GFile::CutFileName(dir);
  LXEXECOPTIONS options{LXEXEC_INHERIT, LXEXEC_INHERIT, LXEXEC_INHERIT, dir.cstring()};
  RESULTCODES codes{};
  char fail[256] = "";
  const APIRET rc =
      LxExecPgm(fail, sizeof fail, EXEC_ASYNC, args.cstring(), nullptr, &codes, program.cstring(), &options);
  if (rc != NO_ERROR)
    GSTATIC_TRACE_(GLog::PROD, GString("Starting the second instance failed, rc=%d", GVArgs(static_cast<int>(rc))));
  return rc == NO_ERROR;
}

bool Clone(Vorn& vorn, GWindow* owner, const GString& dir, const Starter& starter)
{
  GString where = dir;
  if (where.isEmpty())
    where = SettingsDirectory([&vorn](const char* name) { return vorn.getEnvironmentVar(name, GString::Empty); });
  GSectionBag& ini = vorn.getIniProperties();
  // Every setting goes into the copy, whatever save-on-exit says.
  vorn.putProfileIntoIni(true, false);
  GString tried;
  const GString copy = WriteSettingsCopy(ini, where, tried);
  if (copy.isEmpty()) {
    (void)vorn.showOwnedMessageBox(owner, GStringl("%Txt_Err_CreateFileX", GVArgs(tried)), GProgram::MB_TYPE_ERROR);
    return false;
  }
  // A script whose file does not exist becomes an empty path, and Arguments then drops its switch.
  const GString rc = GFile::ExistFile(vorn.getRcFilePath()) ? vorn.getRcFilePath() : GString::Empty;
  const GString localeRc = GFile::ExistFile(vorn.getLocaleRcFilePath()) ? vorn.getLocaleRcFilePath() : GString::Empty;
  const std::vector<GString> args = Arguments(copy, rc, localeRc);
  GSTATIC_TRACE_(GLog::PROD,
                 GString("Starting a second instance: %s", GVArgs(CommandLine(vorn.getProgramPath(), args))));
  // An empty std::function tests false, which selects the real start.
  return starter ? starter(vorn.getProgramPath(), args) : StartProgram(vorn.getProgramPath(), args);
}

}  // namespace VornClone
