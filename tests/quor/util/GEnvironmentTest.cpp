/*
 * Checks GEnvironment as a table of variables built from a zero-separated block or from the
 * process itself, and its search for programs along PATH. Entries received in a block are kept as
 * they stand, while setEnvironmentVar trims, expands references and can remove a variable. The
 * search tests work on a real directory tree that their fixture creates, makes current and removes
 * again.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "os2.h"
#include "quor/exceptions/GArrayIndexOutOfBoundsException.h"
#include "quor/util/GEnvironment.h"
#include "quor/vfs/GFile.h"
#include "support/TempDir.h"

namespace {

// Each entry ends with a zero and one more zero ends the block, so a single A=1 becomes A=1, zero,
// zero. The constructor gets only a pointer, so that last zero is what marks the end.
std::string Block(std::initializer_list<const char*> entries)
{
  std::string b;
  for (const char* e : entries) {
    b += e;
    b += '\0';
  }
  b += '\0';
  return b;
}

TEST(GEnvironmentTest, SetTrimsTheNameAndLeadingBlanksOfTheValue)
{
  GEnvironment env("");
  env.setEnvironmentVar("  Temp  =  C:\\TMP  ");
  EXPECT_EQ(1, env.getCount());
  EXPECT_EQ("Temp", env.getIndexedKey(0));
  // The two blanks after the value survive, while those around the name and before the value are
  // gone. The variable keeps the spelling Temp but is found as TEMP.
  EXPECT_EQ("C:\\TMP  ", env.getEnvironmentVar("TEMP", nullptr));
}

TEST(GEnvironmentTest, SetExpandsReferencesAsTheCommandLineDoes)
{
  std::string block = Block({"PATH=C:\\OS2"});
  GEnvironment env(block.data());
  // Unknown names, doubled percent signs and a lone one stay as written. In the last case UNDEF is
  // unknown, so its closing percent sign is free to open the next reference: %UNDEF is kept and
  // %PATH% becomes C:\OS2.
  struct Case {
    const char* assignment;
    const char* expected;
  };
  const Case cases[] = {
      {"X=%PATH%;C:\\BIN", "C:\\OS2;C:\\BIN"},
      {"X=%path%", "C:\\OS2"},
      {"X=%%", "%%"},
      {"X=%UNDEF%B", "%UNDEF%B"},
      {"X=%NOSUCH%", "%NOSUCH%"},
      {"X=a%%b", "a%%b"},
      {"X=50%", "50%"},
      {"X=%UNDEF%PATH%", "%UNDEFC:\\OS2"},
  };
  for (const Case& c : cases) {
    env.setEnvironmentVar(c.assignment);
    EXPECT_EQ(c.expected, env.getEnvironmentVar("X", "<unset>")) << c.assignment;
  }
  // The reference is expanded with the old value before the new one is stored. Only PATH and X
  // exist afterwards.
  env.setEnvironmentVar("path=%PATH%;C:\\BIN");
  EXPECT_EQ("C:\\OS2;C:\\BIN", env.getEnvironmentVar("PATH", nullptr));
  EXPECT_EQ(2, env.getCount()) << "SET in another case changes the existing variable";
}

TEST(GEnvironmentTest, EmptyValueRemovesAndTextsWithoutEqualsAreIgnored)
{
  std::string block = Block({"A=1", "B=2"});
  GEnvironment env(block.data());
  env.setEnvironmentVar("A=");
  // Without an equals sign nothing is set or removed, so B keeps its 2. A text that starts with
  // the sign does count, and is stored under the empty name.
  env.setEnvironmentVar("B");
  env.setEnvironmentVar("");
  env.setEnvironmentVar("=X");
  EXPECT_FALSE(env.isEnvironmentVarDefined("A"));
  EXPECT_EQ("2", env.getEnvironmentVar("B", nullptr));
  EXPECT_EQ("X", env.getEnvironmentVar("", nullptr));
}

TEST(GEnvironmentTest, NamesKeepTheirCaseAndLookupPrefersTheExactName)
{
  std::string block = Block({"http_proxy=a", "HTTP_PROXY=b", "Path=p"});
  GEnvironment env(block.data());
  EXPECT_EQ(3, env.getCount());
  EXPECT_EQ("a", env.getEnvironmentVar("http_proxy", nullptr));
  EXPECT_EQ("b", env.getEnvironmentVar("HTTP_PROXY", nullptr));
  // No variable has this exact spelling and two match in other case, so the lookup gives the
  // default. Path has a single match and is found in any case.
  EXPECT_EQ("<none>", env.getEnvironmentVar("Http_Proxy", "<none>"));
  for (const char* name : {"path", "Path", "PATH"})
    EXPECT_EQ("p", env.getEnvironmentVar(name, nullptr)) << name;
  env.setEnvironmentVar("Http_Proxy=c");
  EXPECT_EQ(4, env.getCount()) << "an ambiguous name makes a variable of its own";
}

TEST(GEnvironmentTest, ReceivedEntriesAreKeptExactly)
{
  // The same texts given to setEnvironmentVar would remove EMPTY, strip the blanks of LEAD and
  // expand PCT. Of two entries with one name, the later wins.
  std::string block = Block({"EMPTY=", "LEAD=  x", "PCT=%HOME%", "HOME=/root", "DUP=1", "DUP=2"});
  GEnvironment env(block.data());
  EXPECT_TRUE(env.isEnvironmentVarDefined("EMPTY"));
  EXPECT_EQ("  x", env.getEnvironmentVar("LEAD", nullptr));
  EXPECT_EQ("%HOME%", env.getEnvironmentVar("PCT", nullptr));
  EXPECT_EQ("2", env.getEnvironmentVar("DUP", nullptr));
}

TEST(GEnvironmentTest, ChildBlockIsSortedAndZeroTerminated)
{
  std::string block = Block({"B=2", "A=1"});
  GEnvironment env(block.data());
  GString s = env.makeString('=', '\0', '\0', '\0');
  // The length of 10 is 4 for each entry with its zero, plus two closing zeros. It is passed
  // explicitly because a plain C string would stop at the first zero.
  EXPECT_EQ(std::string("A=1\0B=2\0\0\0", 10), std::string(s.cstring(), static_cast<size_t>(s.length())));
  EXPECT_EQ("A=1\nB=2\n", env.toString());
}

TEST(GEnvironmentTest, IndexOutsideTheVariablesThrows)
{
  std::string block = Block({"A=1"});
  GEnvironment env(block.data());
  EXPECT_EQ("A", env.getIndexedKey(0));
  EXPECT_EQ("1", env.getIndexedValue(0));
  EXPECT_THROW(env.getIndexedKey(1), GArrayIndexOutOfBoundsException);
  EXPECT_THROW(env.getIndexedValue(-1), GArrayIndexOutOfBoundsException);
}

TEST(GEnvironmentTest, ProcessEnvironmentIsReadFromTheInformationBlock)
{
  GEnvironment env;
  PTIB tib = nullptr;
  PPIB pib = nullptr;
  ASSERT_EQ(NO_ERROR, DosGetInfoBlocks(&tib, &pib));
  int entries = 0;
  // Stepping by length plus one lands on the next entry, and an empty entry ends the block.
  for (const char* p = pib->pib_pchenv; *p != '\0'; p += strlen(p) + 1)
    entries++;
  EXPECT_GT(entries, 0);
  // Repeated names merge into one variable, so the count may be lower than the number of entries.
  EXPECT_LE(env.getCount(), entries);
  // The layer always sets these, in OS/2 form.
  for (const char* name : {"COMSPEC", "TMP", "TEMP"}) {
    GString value = env.getEnvironmentVar(name, "");
    ASSERT_GT(value.length(), 2) << name;
    // A colon in second place shows a drive letter path.
    EXPECT_EQ(':', value[1]) << name;
  }
}

// Two PATH directories and a browsed directory, each holding "tool".
class GEnvironmentSearchTest : public ::testing::Test
{
protected:
  std::string root;
  GString os2Root;
  char savedCwd[4096] = {};

  static void MakeProgram(const std::string& path)
  {
    std::ofstream(path) << "#!/bin/sh\n";
    // A fatal assertion in a helper leaves only the helper, so SetUp goes on after a failure here.
    ASSERT_EQ(0, chmod(path.c_str(), 0755));
  }

  void SetUp() override
  {
    root = support::MakeTempDir("environment");
    ASSERT_FALSE(root.empty());
    for (const char* d : {"/a", "/b", "/cwd", "/cwd/sub"})
      ASSERT_EQ(0, mkdir((root + d).c_str(), 0755));
    MakeProgram(root + "/b/tool");
    MakeProgram(root + "/cwd/tool");
    MakeProgram(root + "/cwd/sub/tool");
    MakeProgram(root + "/a/tool");
    // This file gets no execute permission and is still expected to be found, through its .cmd
    // extension. The plain file has neither and must not be found.
    std::ofstream(root + "/b/script.cmd") << "@echo off\n";
    std::ofstream(root + "/a/plain") << "not a program\n";
    char buffer[4096];
    // PATH entries and results use drive letters and backslashes, so the native root is converted
    // once here.
    ASSERT_EQ(NO_ERROR, LxFromNativePath(root.c_str(), buffer, sizeof buffer));
    os2Root = buffer;
    // The old directory has to be read before the change below, because TearDown returns to it.
    ASSERT_NE(nullptr, getcwd(savedCwd, sizeof savedCwd));
    ASSERT_EQ(NO_ERROR, DosSetCurrentDir((os2Root + "\\cwd").cstring()));
  }

  void TearDown() override
  {
    (void)DosSetCurrentDir(savedCwd);
    // The current directory lies inside this tree, so it is left before the tree is removed.
    support::RemoveTree(root);
  }

  GString Path(const char* rel) const { return os2Root + rel; }
};

TEST_F(GEnvironmentSearchTest, BareNameIsSearchedAlongPathOnly)
{
  // The second directory is wrapped in quotes, which the search has to strip. Both directories
  // hold a tool, so finding the one in a also proves that PATH order is kept.
  std::string block = "PATH=" + std::string(Path("\\a;\"").cstring()) + Path("\\b").cstring() + "\"";
  block += '\0';
  block += '\0';
  GEnvironment env(block.data());
  EXPECT_TRUE(Path("\\a\\tool").equalsIgnoreCase(env.locateExecutableFileInPath("tool")))
      << env.locateExecutableFileInPath("tool").cstring();
  EXPECT_TRUE(Path("\\b\\script.cmd").equalsIgnoreCase(env.locateExecutableFileInPath("script")));
  EXPECT_EQ("", env.locateExecutableFileInPath("plain")) << "a file without execute permission is no program";

  GEnvironment noPath("");
  EXPECT_EQ("", noPath.locateExecutableFileInPath("tool")) << "the current directory is never searched";
}

TEST_F(GEnvironmentSearchTest, NameWithDirectoryIsLookedForThereOnly)
{
  std::string block = "PATH=" + std::string(Path("\\a").cstring());
  block += '\0';
  block += '\0';
  GEnvironment env(block.data());
  // The name is resolved against the current directory and returned as it was given, not as a full
  // path.
  EXPECT_EQ("sub\\tool", env.locateExecutableFileInPath("sub\\tool"));
  // Directory b is not in this PATH, so only the path in the name can lead there.
  EXPECT_TRUE(Path("\\b\\tool").equalsIgnoreCase(env.locateExecutableFileInPath(Path("\\b\\tool"))));
  EXPECT_EQ("", env.locateExecutableFileInPath("nosuch\\tool")) << "PATH is not searched for a name with a directory";
}

}  // namespace
