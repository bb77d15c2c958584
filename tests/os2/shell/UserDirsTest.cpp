/*
 * The tests set HOME and the XDG variables and check which directories LxQueryUserDir and the
 * helpers in os2 derive from them. The fixture starts each test with a HOME inside a temporary
 * directory and without configuration or state variables, so the defaults below HOME apply until a
 * test overrides them. LxQueryUserDir answers with an OS/2 path, which Native turns back before it
 * is compared. Only a query with LXUD_MAKE may create anything, and the modes of what it creates
 * are checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../os2/shell/userdirs.h"
#include "os2.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

using support::ScopedEnv;

std::string Native(const char* os2Path)
{
  char buffer[4096];
  // EXPECT rather than ASSERT, because an ASSERT can return only from a void function.
  EXPECT_EQ(NO_ERROR, LxToNativePath(os2Path, buffer, sizeof(buffer)));
  return buffer;
}

mode_t ModeOf(const std::filesystem::path& path)
{
  struct stat st {};
  EXPECT_EQ(0, stat(path.c_str(), &st));
  // Permission and special bits only, so a result can be compared with a plain octal mode.
  return st.st_mode & 07777;
}

class UserDirsTest : public ::testing::Test
{
protected:
  // Must stay ahead of home, whose initializer uses it: members are built in the order they are
  // declared.
  support::TempDir scratch{"os2-userdirs"};
  // Only names the directory. It does not exist until a test creates it.
  ScopedEnv home{"HOME", (scratch / "home").c_str()};
  ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv state{"XDG_STATE_HOME", nullptr};
  char buffer[4096] = {};
};

TEST_F(UserDirsTest, KindsFollowTheXdgRulesAndAQueryMakesNothing)
{
  std::string home = (scratch / "home").string();
  std::string config = (scratch / "config").string();
  struct Case {
    ULONG kind;
    const char* configHome;
    const char* stateHome;
    std::string expected;
  } cases[] = {
      {LXUD_CONFIG, nullptr, nullptr, home + "/.config/tarvo"},
      {LXUD_STATE, nullptr, nullptr, home + "/.local/state/tarvo"},
      {LXUD_CONFIG, config.c_str(), nullptr, config + "/tarvo"},
      // A relative value is no XDG directory.
      {LXUD_CONFIG, "relative/dir", nullptr, home + "/.config/tarvo"},
      {LXUD_STATE, nullptr, config.c_str(), config + "/tarvo"},
  };
  // A null entry unsets its variable for that round. The relative "relative/dir" therefore has to
  // give the same path as no value at all.
  for (const Case& c : cases) {
    ScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
    ScopedEnv stateHome("XDG_STATE_HOME", c.stateHome);
    ASSERT_EQ(NO_ERROR, LxQueryUserDir(c.kind, buffer, sizeof(buffer))) << c.expected;
    EXPECT_EQ(c.expected, Native(buffer));
    // Checked after the query and without LXUD_MAKE, so a directory found here would have been
    // created by merely asking.
    EXPECT_FALSE(std::filesystem::exists(c.expected));
  }
}

// Every module of the layer takes its directories from here, so the rule that
// a relative value is ignored holds for the data and icon folders as well.
TEST_F(UserDirsTest, BaseAndDataDirsIgnoreRelativeValues)
{
  std::string home = (scratch / "home").string();
  {
    // "share" is relative and is dropped in favour of the default, which is appended to HOME.
    ScopedEnv data("XDG_DATA_HOME", "share");
    EXPECT_EQ(home + "/.local/share", os2::XdgBaseDir("XDG_DATA_HOME", "/.local/share"));
  }
  {
    ScopedEnv data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ("/srv/data", os2::XdgBaseDir("XDG_DATA_HOME", "/.local/share"));
  }
  // Used when the list names no absolute directory: unset, empty, or relative entries only. In
  // "rel::/a:/b:" the relative and the two empty entries drop out, and /a and /b remain in their
  // order.
  const std::vector<std::string> standard = {"/usr/local/share", "/usr/share"};
  struct Case {
    const char* value;
    std::vector<std::string> expected;
  } cases[] = {
      {nullptr, standard},
      {"", standard},
      {"relative:also/relative", standard},
      {"/opt/share", {"/opt/share"}},
      {"rel::/a:/b:", {"/a", "/b"}},
  };
  for (const Case& c : cases) {
    ScopedEnv dirs("XDG_DATA_DIRS", c.value);
    EXPECT_EQ(c.expected, os2::XdgDataDirs()) << (c.value != nullptr ? c.value : "(unset)");
  }
}

TEST_F(UserDirsTest, HomeIsNeverARelativeValue)
{
  // Hides the fixture's absolute HOME. What replaces it depends on the machine, so the checks
  // cover only the form of the result: empty or absolute.
  ScopedEnv relative("HOME", "not/absolute");
  // The password database's entry, or nothing; never the relative value.
  std::string home = os2::UserHomeDir();
  EXPECT_TRUE(home.empty() || home[0] == '/') << home;
  std::string config = os2::XdgBaseDir("XDG_CONFIG_HOME", "/.config");
  EXPECT_TRUE(config.empty() || config[0] == '/') << config;
}

TEST_F(UserDirsTest, MakeCreatesMissingLevelsPrivateAndKeepsExistingOnes)
{
  std::filesystem::create_directories(scratch / "home");
  // Set explicitly, since the mode create_directories gives depends on the umask. 0755 also
  // differs from the 0700 of new levels, so a change to the existing directory would show.
  std::filesystem::permissions(scratch / "home", std::filesystem::perms(0755));
  ASSERT_EQ(NO_ERROR, LxQueryUserDir(LXUD_CONFIG | LXUD_MAKE, buffer, sizeof(buffer)));
  EXPECT_EQ((scratch / "home/.config/tarvo").string(), Native(buffer));
  EXPECT_EQ(0700u, ModeOf(scratch / "home/.config"));
  EXPECT_EQ(0700u, ModeOf(scratch / "home/.config/tarvo"));
  EXPECT_EQ(0755u, ModeOf(scratch / "home"));
  // A second call finds the directory there.
  EXPECT_EQ(NO_ERROR, LxQueryUserDir(LXUD_CONFIG | LXUD_MAKE, buffer, sizeof(buffer)));
}

TEST_F(UserDirsTest, FailuresAnswerWithoutWriting)
{
  // A file where the directory should be.
  std::filesystem::create_directories(scratch / "home");
  // The temporary stream is closed at the end of the statement, which leaves .config as an
  // ordinary file in the path of the directory to be made.
  std::ofstream(scratch / "home/.config") << "x";
  EXPECT_EQ(ERROR_ACCESS_DENIED, LxQueryUserDir(LXUD_CONFIG | LXUD_MAKE, buffer, sizeof(buffer)));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, LxQueryUserDir(7, buffer, sizeof(buffer)));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, LxQueryUserDir(LXUD_STATE, nullptr, 10));
  char small[4];
  // Four bytes hold no path as long as the state directory's, so the call reports an overflow
  // rather than a cut path.
  EXPECT_EQ(ERROR_BUFFER_OVERFLOW, LxQueryUserDir(LXUD_STATE, small, sizeof(small)));
}

}  // namespace
