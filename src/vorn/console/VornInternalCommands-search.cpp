// WHICH and FINDDUP: where a program name leads, and which files of a search
// path shadow others of the same name.
//
// Index: paths - WHICH - the library directories - FINDDUP.

#include <glob.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "os2.h"
#include "quor/GProgram.h"
#include "quor/primitives/GStringl.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GSearchPath.h"
#include "quor/vfs/GFile.h"
#include "vorn/console/VornInternalCommands.h"

namespace {

// ---- Paths ----

GString ToNative(const GString& os2Path)
{
  // The buffer leaves room for a path that grows in conversion. If the call fails, the path comes
  // back unchanged, so callers get printable text and need no error check of their own.
  char native[CCHMAXPATH * 4];
  if (LxToNativePath(os2Path.cstring(), native, sizeof native) != NO_ERROR)
    return os2Path;
  return GString(native);
}

// The counterpart of ToNative, with the same fallback: a path that cannot be converted stays in
// its Linux form in the list.
GString FromNative(const GString& nativePath)
{
  char os2[CCHMAXPATH * 4];
  if (LxFromNativePath(nativePath.cstring(), os2, sizeof os2) != NO_ERROR)
    return nativePath;
  return GString(os2);
}

// A list in the program's own form ("C:\a;C:\b"), as PATH is kept, or a
// Linux list ("/a:/b"), as every variable the system does not convert is.
std::vector<GString> SplitSearchPath(const GString& value)
{
  std::vector<GString> dirs;
  // A semicolon anywhere settles it. A list of one entry has none, so "C:\a" is known by the colon
  // at index 1 and the slash at index 2; the length test comes first because it guards those two
  // reads.
  const bool driveForm =
      value.indexOf(';') >= 0 || (value.length() >= 3 && value[1] == ':' && (value[2] == '\\' || value[2] == '/'));
  if (driveForm) {
    GSearchPath path(value);
    for (int i = 0; i < path.dirs.getCount(); i++)
      dirs.push_back(path.dirs.get(i));
    return dirs;
  }
  int pos = 0;
  // The test is <= so that the last piece, which ends at the text's length, moves pos past it and
  // ends the loop. For "/a:/b" pos goes 0, 3, 6 against a length of 5, giving "/a" and "/b".
  while (pos <= value.length()) {
    int end = value.indexOf(':', pos);
    if (end < 0)
      end = value.length();
    GString piece = value.substring(pos, end).trim();
    // An empty piece is the current directory to the loader; never searched here.
    if (!piece.isEmpty())
      dirs.push_back(FromNative(piece));
    pos = end + 1;
  }
  return dirs;
}

}  // namespace

// ---- WHICH ----

void VornInternalCommands::RunWhich(const GString& paramStr, const Writer& write)
{
  GString name = paramStr;
  name.trim();
  // An empty name is not looked up at all; it takes the same path as a program that was not found.
  // The message quotes the parameter as typed, not the trimmed copy.
  const GString path =
      name.isEmpty() ? GString::Empty : GProgram::GetProgram().getEnvironment().locateExecutableFileInPath(name);
  if (path.isEmpty())
    write(GStringl("%Txt_Cmd_WHICH_CantFindX", GVArgs(paramStr)) + "\n");
  else
    write(ToNative(path) + "\n");
}

// ---- The library directories ----

namespace {

// Appends directories in the order they are met, so those of an included file land where its
// include line stands. A file that cannot be opened yields no lines and adds nothing.
void ReadLoaderConf(const std::string& file, std::vector<std::string>& dirs, int depth)
{
  // Files that include each other would recurse without end. Depths 0 to 8 are read, deeper ones
  // are ignored.
  if (depth > 8)
    return;
  std::ifstream in(file);
  std::string line;
  const std::filesystem::path base = std::filesystem::path(file).parent_path();
  while (std::getline(in, line)) {
    if (const auto hash = line.find('#'); hash != std::string::npos)
      line.erase(hash);
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
      continue;
    // Blanks and a carriage return are cut from both ends. The include test below relies on this:
    // after the cut, a blank at index 7 must be followed by a pattern.
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    if (line.rfind("include", 0) == 0 && line.size() > 7 && (line[7] == ' ' || line[7] == '\t')) {
      std::string pattern = line.substr(line.find_first_not_of(" \t", 7));
      if (pattern.empty() || pattern[0] != '/')
        pattern = (base / pattern).string();
      // Zeroed first, because globfree runs below whether or not the pattern matched. Without
      // flags, glob returns its matches sorted, which keeps the order of directories stable.
      glob_t found{};
      if (glob(pattern.c_str(), 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; i++)
          ReadLoaderConf(found.gl_pathv[i], dirs, depth + 1);
      globfree(&found);
      continue;
    }
    // Older files also separate directories by blanks, commas or colons.
    size_t pos = 0;
    // Two separators in a row give an empty piece, which is dropped, as is a piece that does not
    // start with a slash. "/a, /b" is cut into "/a", "" and "/b", and two directories are added.
    while (pos < line.size()) {
      const size_t end = line.find_first_of(" \t,:", pos);
      const std::string dir = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      if (!dir.empty() && dir[0] == '/')
        dirs.push_back(dir);
      if (end == std::string::npos)
        break;
      pos = end + 1;
    }
  }
}

}  // namespace

// The order of the result is the order of the search, and repeats are kept; RunFindDup sorts out
// directories it meets twice. An empty argument skips its source.
std::vector<GString> VornInternalCommands::LibraryDirs(const GString& ldLibraryPath, const GString& confFile)
{
  std::vector<GString> dirs;
  if (!ldLibraryPath.isEmpty())
    for (const GString& d : SplitSearchPath(ldLibraryPath))
      dirs.push_back(d);
  std::vector<std::string> native;
  if (!confFile.isEmpty())
    ReadLoaderConf(confFile.cstring(), native, 0);
  // Only defaults that exist are added. The error code form of is_directory keeps a failed check
  // from throwing.
  for (const char* d : {"/lib64", "/usr/lib64", "/lib", "/usr/lib"}) {
    std::error_code ec;
    if (std::filesystem::is_directory(d, ec))
      native.emplace_back(d);
  }
  for (const std::string& d : native)
    dirs.push_back(FromNative(d.c_str()));
  return dirs;
}

// ---- FINDDUP ----

void VornInternalCommands::RunFindDup(const GString& paramStr, const Writer& write)
{
  // "LIBPATH *.so.1" splits at 7 into the name and the pattern. Without a blank, split is moved to
  // the end of the text, so that the pattern taken from there later is empty and a default
  // applies.
  int split = paramStr.indexOf(' ');
  GString name = split >= 1 ? paramStr.substring(0, split) : paramStr;
  if (split < 1)
    split = paramStr.length();
  name.trim(GString::TrimEnds, GString(" \t\r\n"));
  if (name.isEmpty())
    name = "PATH";

  const GEnvironment& env = GProgram::GetProgram().getEnvironment();
  const bool isPath = name.equalsIgnoreCase("PATH");
  const bool isLibPath = name.equalsIgnoreCase("LIBPATH");
  std::vector<GString> dirs;
  if (isLibPath) {
    // LIBPATH is not looked up as a variable: its list is put together from the loader's sources.
    dirs = LibraryDirs(env.getEnvironmentVar("LD_LIBRARY_PATH", ""), "/etc/ld.so.conf");
  } else {
    const GString value = env.getEnvironmentVar(name.cstring(), "");
    if (!value.isEmpty())
      dirs = SplitSearchPath(value);
  }
  // A variable that is undefined, empty or made of empty pieces only ends here with the same
  // message.
  if (dirs.empty()) {
    write(GString("%s\n\n", GVArgs(GStringl("%Txt_Cmd_FINDDUP_UndefinedEnvVarX", GVArgs(name)))));
    return;
  }

  GString pattern = paramStr.substring(split).trim();
  if (pattern.isEmpty())
    pattern = isLibPath ? "*.so*" : name.equalsIgnoreCase("INCLUDE") ? "*.h*" : "*";
  write(GString("%s\n\n", GVArgs(GStringl("%Txt_Cmd_FINDDUP_LookingForXInY", GVArgs(pattern).add(name)))));

  // File name to the directories that hold it. Names are compared as the
  // file system does, by case; a directory reached twice, by the same name
  // or through a link, counts once under the name it was first met by.
  std::map<std::string, std::set<std::string>> found;
  // Keyed by device and inode, with the native name under which the directory was first met.
  std::map<std::pair<unsigned long long, unsigned long long>, GString> seenDirs;
  for (GString dir : dirs) {
    while (dir.length() > 3 && (dir.endsWith("\\") || dir.endsWith("/")))
      dir = dir.substring(0, dir.length() - 1);
    GString shown = ToNative(dir);
    LXPATHID id{};
    if (LxQueryPathId(dir.cstring(), TRUE, &id) == NO_ERROR) {
      // emplace leaves an existing entry alone, so a repeated directory takes the earlier name. It
      // is still scanned and counted, but its files go into sets that already hold that name and
      // so do not become duplicates. Where the query fails, the directory stands under its own
      // name.
      auto [at, added] = seenDirs.emplace(std::make_pair(id.device, id.inode), shown);
      if (!added)
        shown = at->second;
    }
    // The drive form is what the listing takes; the native form beside it is only shown.
    const GString spec = dir + (dir.endsWith("\\") ? "" : "\\") + pattern;
    const GString shownSpec = shown + (shown.endsWith("/") ? "" : "/") + pattern;
    write(GString("%s ... ", GVArgs(GStringl("%Txt_Cmd_FINDDUP_ScanningForX", GVArgs(shownSpec)))));
    GFile::List list;
    int n = 0;
    if (list.fill(spec, true, false, true, true) == NO_ERROR) {
      for (int i = 0; i < list.getCount(); i++) {
        const GFile::List::Item& item = list.getItem(i);
        // On PATH a file without the execute attribute shadows no program, so it is left out.
        // Other variables take every file that matches.
        if (item.isDirectory() || (isPath && (item.getAttributes() & FILE_EXEC) == 0))
          continue;
        found[item.getName().cstring()].insert(shown.cstring());
        n++;
      }
    }
    write(GString("%s\n", GVArgs(GStringl("%Txt_Cmd_FINDDUP_FoundNFiles", GVArgs(n)))));
  }

  // Both files and directories come out sorted by name, not in search order, so the first
  // directory listed need not be the one that is searched first.
  for (const auto& [file, where] : found) {
    if (where.size() < 2)
      continue;
    GString text = GString("\n%s\n", GVArgs(GStringl("%Txt_Cmd_FINDDUP_XExistInDirs", GVArgs(file.c_str()))));
    for (const std::string& d : where)
      text += GString("\t%s\n", GVArgs(d.c_str()));
    write(text);
  }
}
