/*
 * Checks that GCommandMap keeps the first command under a number and finds numbers by command ID.
 */
#include "quor/gui/GCommandMap.h"

#include <gtest/gtest.h>

namespace {

TEST(GCommandMapTest, FirstEntriesStayAndCommandIDsCompareWithCase)
{
  GAbstractCommand copy("cmdCopy", GString::Empty);
  GAbstractCommand other("cmdOther", GString::Empty);
  GAbstractCommand unnamed;
  GCommandMap map;
  map.addCommand(10, &copy);
  map.addCommand(10, &other);
  map.addCommand(11, &copy);
  map.addCommand(12, &unnamed);
  EXPECT_EQ(&copy, map.getCommand(10));
  EXPECT_EQ(&copy, map.getCommand(11));
  EXPECT_EQ(&unnamed, map.getCommand(12));
  EXPECT_EQ(nullptr, map.getCommand(13));
  // The command was added under 10 and again under 11; the first number stays its answer.
  EXPECT_EQ(10, map.getCommandMapID("cmdCopy"));
  EXPECT_EQ(-1, map.getCommandMapID("cmdcopy"));
  // The ID was taken, but the command still learns it.
  EXPECT_EQ(10, map.getCommandMapID("cmdOther"));
  // A null ID finds nothing, although the map holds an unnamed command.
  EXPECT_EQ(-1, map.getCommandMapID(nullptr));
}

}  // namespace
