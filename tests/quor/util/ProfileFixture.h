#ifndef TESTS_PROFILEFIXTURE_H
#define TESTS_PROFILEFIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include "support/TempDir.h"

// Points the user profile at a file of the test's own (OS2_USER_PROFILE) and
// sets the process locale variables to "C", so that national settings come
// only from what the test writes; the environment is restored afterwards.
class ProfileFixture : public ::testing::Test
{
private:
  struct SavedVariable {
    const char* name;
    std::optional<std::string> value;
  };
  SavedVariable saved[5] = {
      {"OS2_USER_PROFILE", {}}, {"LC_ALL", {}}, {"LC_TIME", {}}, {"LC_NUMERIC", {}}, {"LANG", {}}};

protected:
  support::TempDir scratch{"quor-profile"};
  std::filesystem::path profilePath;

  void SetUp() override
  {
    for (SavedVariable& v : saved) {
      const char* value = std::getenv(v.name);
      if (value != nullptr)
        v.value = value;
    }
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    profilePath = scratch / (std::string("profile-") + info->test_suite_name() + "-" + info->name() + ".ini");
    setenv("OS2_USER_PROFILE", profilePath.c_str(), 1);
    setenv("LC_ALL", "C", 1);
    unsetenv("LC_TIME");
    unsetenv("LC_NUMERIC");
    unsetenv("LANG");
  }

  void TearDown() override
  {
    std::error_code ignored;
    std::filesystem::remove(profilePath, ignored);
    for (const SavedVariable& v : saved) {
      if (v.value)
        setenv(v.name, v.value->c_str(), 1);
      else
        unsetenv(v.name);
    }
  }

  // Writes the profile file; "[PM_National]" is put in front of the lines.
  void writeNational(const std::string& lines)
  {
    std::ofstream out(profilePath, std::ios::binary | std::ios::trunc);
    out << "[PM_National]\n" << lines;
  }
};

#endif
