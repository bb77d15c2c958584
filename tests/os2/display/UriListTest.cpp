// The local files a dropped `text/uri-list` names: only existing local
// paths, exactly as decoded, come through.
#include "../../../os2/display/urilist.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

TEST(UriListTest, OnlyExistingLocalPathsComeThrough)
{
  support::TempDir dir("urilist");
  const std::string file = dir.path() + "/a b";
  std::ofstream(file) << "x";
  const std::string uri = "file://" + dir.path() + "/a%20b";
  struct Case {
    std::string list;
    std::vector<std::string> paths;
  } cases[] = {
      {uri + "\r\n# a comment\n" + uri + "\n", {file, file}},
      {"file://localhost" + dir.path() + "/a%20b", {file}},
      {"file://elsewhere.example" + dir.path() + "/a%20b", {}},
      {"file://" + dir.path() + "/a%20b/../a%20b", {}},
      {"file://" + dir.path() + "/%2e%2e/" + dir.path(), {}},
      {"file://" + dir.path() + "/a%20b?q", {}},
      {"file://" + dir.path() + "/missing", {}},
      {"http://example.com/a", {}},
      // A zero byte, raw or escaped, would name the path before it.
      {"file://" + dir.path() + std::string("\0/x", 3), {}},
      {"file://" + dir.path() + "%00/x", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.paths, os2::display::parseUriList(c.list)) << c.list;
}

}  // namespace
