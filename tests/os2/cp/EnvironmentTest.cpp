/*
 * Converts environments between the Linux form and the OS/2 block, a run of zero-terminated
 * entries closed by an empty one, and checks the result entry by entry. MakeOs2EnvironmentBlock
 * makes the block, NativeEnvironment turns it back into a list for a Linux child, and
 * FindEnvironmentValue looks a name up in it. Entries and Find take the results apart for the
 * comparisons.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../os2/cp/environment.h"
#include "os2.h"

namespace {

// The entries of a block, for comparisons.
std::vector<std::string> Entries(const std::string& block)
{
  std::vector<std::string> out;
  // Stops at the empty entry that closes the block, so the block has to have one.
  for (const char* p = block.data(); *p != '\0'; p += std::strlen(p) + 1)
    out.emplace_back(p);
  return out;
}

// Compares the exact name with its "=", so PATH matches neither Path nor a longer name starting
// with PATH. "<unset>" keeps a missing entry apart from one with an empty value.
std::string Find(const std::vector<std::string>& entries, const std::string& name)
{
  for (const std::string& e : entries) {
    if (e.compare(0, name.size() + 1, name + "=") == 0)
      return e.substr(name.size() + 1);
  }
  return "<unset>";
}

TEST(EnvironmentTest, StartConvertsPathsAndKeepsEveryOtherEntry)
{
  std::string block = os2::MakeOs2EnvironmentBlock(
      {"PATH=/usr/bin::/bin", "HOME=/root", "http_proxy=a", "HTTP_PROXY=b", "Path=x:y", "EMPTY="});
  // The last two bytes are the zero of the last entry and the one that closes the block.
  ASSERT_EQ('\0', block[block.size() - 1]);
  ASSERT_EQ('\0', block[block.size() - 2]);
  std::vector<std::string> e = Entries(block);
  // The empty piece between the two colons is dropped, not turned into a directory.
  EXPECT_EQ("C:\\usr\\bin;C:\\bin", Find(e, "PATH"));
  EXPECT_EQ("C:\\root", Find(e, "HOME"));
  EXPECT_EQ("a", Find(e, "http_proxy"));
  EXPECT_EQ("b", Find(e, "HTTP_PROXY"));
  // Only the exact Linux name holds a path list.
  EXPECT_EQ("x:y", Find(e, "Path"));
  EXPECT_EQ("", Find(e, "EMPTY"));
}

TEST(EnvironmentTest, StartSetsTemporaryDirectoriesAndCommandProcessor)
{
  std::vector<std::string> e = Entries(os2::MakeOs2EnvironmentBlock({"TMPDIR=/var/tmp"}));
  // TMPDIR supplies both names when neither is set.
  EXPECT_EQ("C:\\var\\tmp", Find(e, "TMP"));
  EXPECT_EQ("C:\\var\\tmp", Find(e, "TEMP"));
  std::string comspec = Find(e, "COMSPEC");
  EXPECT_EQ(1u, comspec.find(":\\")) << comspec;
  EXPECT_NE(std::string::npos, comspec.find("os2cmd"));

  e = Entries(os2::MakeOs2EnvironmentBlock({"TEMP=/srv", "COMSPEC=/bin/sh"}));
  EXPECT_EQ("C:\\srv", Find(e, "TEMP"));
  // TMP is not taken from TEMP but falls back to \tmp; the drive letter is cut off and left open.
  EXPECT_EQ(Find(e, "TMP").substr(1), ":\\tmp");
  EXPECT_EQ("C:\\bin\\sh", Find(e, "COMSPEC"));
}

TEST(EnvironmentTest, ChildGetsLinuxPathsAndExactNamesAndValues)
{
  std::string block = os2::MakeOs2EnvironmentBlock({"PATH=/usr/bin:/bin", "HOME=/root", "http_proxy=a", "HTTP_PROXY=b",
                                                    "X= two  blanks ", "TMP=/tmp", "TEMP=/tmp", "COMSPEC=/bin/sh"});
  // With false as the second argument no TERM is added, as the last check shows.
  std::vector<std::string> child = os2::NativeEnvironment(block.data(), false);
  EXPECT_EQ("/usr/bin:/bin", Find(child, "PATH"));
  EXPECT_EQ("/root", Find(child, "HOME"));
  EXPECT_EQ("/tmp", Find(child, "TMP"));
  EXPECT_EQ("/bin/sh", Find(child, "COMSPEC"));
  EXPECT_EQ("a", Find(child, "http_proxy"));
  EXPECT_EQ("b", Find(child, "HTTP_PROXY"));
  EXPECT_EQ(" two  blanks ", Find(child, "X"));
  EXPECT_EQ("<unset>", Find(child, "TERM"));
}

TEST(EnvironmentTest, ChildOfConsoleMonitorGetsDumbTerminal)
{
  // The zeros are added as characters, because a literal would end at the first one. An existing
  // TERM is replaced in its place; a missing one is added at the end.
  std::string with = std::string("TERM=xterm") + '\0' + "A=1" + '\0' + '\0';
  std::vector<std::string> child = os2::NativeEnvironment(with.data(), true);
  EXPECT_EQ((std::vector<std::string>{"TERM=dumb", "A=1"}), child);
  std::string without = std::string("A=1") + '\0' + '\0';
  child = os2::NativeEnvironment(without.data(), true);
  EXPECT_EQ((std::vector<std::string>{"A=1", "TERM=dumb"}), child);
}

TEST(EnvironmentTest, ChildPathListAcceptsQuotesAndDropsEmptyPieces)
{
  std::string block = std::string("PATH=C:\\usr\\bin;;\"C:\\opt\\my dir\";") + '\0' + '\0';
  std::vector<std::string> child = os2::NativeEnvironment(block.data(), false);
  EXPECT_EQ("/usr/bin:/opt/my dir", Find(child, "PATH"));
}

TEST(EnvironmentTest, LookupIsExactFirstThenTheOneCaseInsensitiveMatch)
{
  std::string block = std::string("PATH=p") + '\0' + "http_proxy=a" + '\0' + "HTTP_PROXY=b" + '\0' + '\0';
  // No entry is spelled "path", so the single match ignoring case is used.
  EXPECT_STREQ("p", os2::FindEnvironmentValue(block.data(), "path"));
  EXPECT_STREQ("a", os2::FindEnvironmentValue(block.data(), "http_proxy"));
  EXPECT_STREQ("b", os2::FindEnvironmentValue(block.data(), "HTTP_PROXY"));
  // Two names match ignoring case and neither exactly: no guess is made.
  EXPECT_EQ(nullptr, os2::FindEnvironmentValue(block.data(), "Http_Proxy"));
  EXPECT_EQ(nullptr, os2::FindEnvironmentValue(block.data(), "NOSUCH"));
}

TEST(EnvironmentTest, ScanEnvReadsTheProcessEnvironment)
{
  PSZ value = nullptr;
  // The assertion also guards the next line, which reads through the returned pointer.
  ASSERT_EQ(NO_ERROR, DosScanEnv("comspec", &value));
  EXPECT_EQ(':', value[1]);
  EXPECT_EQ(static_cast<APIRET>(ERROR_ENVVAR_NOT_FOUND), DosScanEnv("NO_SUCH_VARIABLE_HERE", &value));
  EXPECT_EQ(static_cast<APIRET>(ERROR_INVALID_PARAMETER), DosScanEnv(nullptr, &value));
}

}  // namespace
