/*
 * Exercises what windows do as parts of a dialog: finding their panel, reporting changed values
 * and focus moves, and converting dialog units to pixels. Most tests build a frame from a small
 * resource, put fields on its panel and let execute() run. The handler's onMessage callback then
 * acts at a chosen message and dismisses the dialog, which ends execute(). Messages are compared
 * through the fixture's shared `log`, which the callbacks clear just before the step of interest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "quor/exceptions/GNoSuchComponentException.h"
#include "quor/gui/DialogFixture.h"

namespace {

using dialogtest::Field;
using dialogtest::Label;
using Strings = std::vector<std::string>;

class GWindowDialogTest : public dialogtest::DialogTest
{
protected:
  void SetUp() override
  {
    DialogTest::SetUp();
    addResources("DlgTest = dialog(width=40 height=10)()\n"
                 "DlgInner = dialog(width=20 height=4)()\n");
  }

  // Keeps the order of the log and drops all other messages, so a test can compare focus reports
  // alone.
  Strings focusMessages() const
  {
    Strings out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [](const std::string& l) { return l.find("GM_FOCUS") != l.npos; });
    return out;
  }
};

TEST_F(GWindowDialogTest, OnlyDialogPanelsSendTypedDialogMessages)
{
  GWindow plain("Plain", "", nullptr);
  // A window that is no panel fails with a bad cast here, while the questions below get a harmless
  // null, 0 or false. Only fetching a component by index throws again.
  EXPECT_THROW((void)plain.sendDialogMessage(GDialogMessageHandler::GM_USER, "x"), std::bad_cast);
  EXPECT_EQ(plain.getParentDialogPanel(), nullptr);
  EXPECT_EQ(plain.getComponentCount(), 0);
  EXPECT_FALSE(plain.setComponentFocus(0));
  EXPECT_THROW((void)plain.getComponentByIndex(0), GNoSuchComponentException);
}

TEST_F(GWindowDialogTest, TheNearestPanelAboveAWindowIsItsDialogPanel)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  auto* inner = new GDialogPanel(top, top.getClientArea(), "Inner", "", nullptr, resource("DlgInner"));
  // Declared after the frame, so it is destroyed before the panel it sits on.
  Field deep(inner->getClientArea(), "Deep");
  EXPECT_EQ(deep.getParentDialogPanel(), inner);
  EXPECT_EQ(inner->getParentDialogPanel(), &top);
  EXPECT_EQ(top.getParentDialogPanel(), nullptr);
  EXPECT_EQ(&deep.getTopLevelWindow(), &frame);
  // Only direct components count: the nested panel is one, and the field inside it belongs to that
  // panel. The lookup of "Deep" from the top therefore throws.
  EXPECT_EQ(top.getComponentCount(), 1);
  EXPECT_EQ(&top.getComponentByID("Inner"), inner);
  EXPECT_THROW((void)top.getComponentByID("Deep"), GNoSuchComponentException);
}

TEST_F(GWindowDialogTest, TheFilterSilencesValueReportsUntilLeftAsOftenAsEntered)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field a(panel.getClientArea(), "A");
  // The filter counts its entries. After two entries "1" is silenced at depth 2 and "2" at depth
  // 1; only "3", sent at depth 0, is reported. The silenced values are not sent later.
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE) {
      // Drops the start-up messages, so that the first entry left is the first report that got
      // through.
      log.clear();
      a.enterCtrlChangedFilter();
      a.enterCtrlChangedFilter();
      a.value = "1";
      a.sendCtrlChanged();
      a.exitCtrlChangedFilter();
      a.value = "2";
      a.sendCtrlChanged();
      a.exitCtrlChangedFilter();
      a.value = "3";
      a.sendCtrlChanged();
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  EXPECT_EQ(log.front(), "DlgTest:GM_CTRLCHANGED A|3");
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find("GM_CTRLCHANGED") != l.npos; }),
      1);
}

TEST_F(GWindowDialogTest, FocusBetweenNestedPanelsIsToldToEachLevelOnce)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& top = frame.getTopLevelPanel();
  Field outerField(top.getClientArea(), "Outer");
  auto* inner = new GDialogPanel(top, top.getClientArea(), "Inner", "", &handler, resource("DlgInner"));
  Field x(inner->getClientArea(), "X");
  Field y(inner->getClientArea(), "Y");
  Strings steps;
  handler.onMessage = [&](GDialogMessage& m) {
    // The focus steps wait for a posted message, so they run from the dialog's loop and not inside
    // this query.
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(top, "go");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      // The log is cleared before each move and copied after it under a label, so each report can
      // be assigned to the move that caused it.
      log.clear();
      x.grabFocus();
      steps.push_back("x");
      steps.insert(steps.end(), log.begin(), log.end());
      log.clear();
      y.grabFocus();
      steps.push_back("y");
      steps.insert(steps.end(), log.begin(), log.end());
      log.clear();
      outerField.grabFocus();
      steps.push_back("outer");
      steps.insert(steps.end(), log.begin(), log.end());
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  // Each level names its own components. Going from Outer to X, the top panel reports Outer and
  // Inner, while the inner panel reports X with no partner, since the focus came from outside it.
  // X to Y stays within the inner panel, so the top hears nothing. On the way out the inner panel
  // reports its loss before the top does.
  EXPECT_EQ((Strings{"x", "DlgTest:GM_FOCUSLOSS Outer|Inner", "DlgTest:GM_FOCUSSET Inner|Outer", "Inner:GM_FOCUSSET X|",
                     "y", "Inner:GM_FOCUSLOSS X|Y", "Inner:GM_FOCUSSET Y|X", "outer", "Inner:GM_FOCUSLOSS Y|",
                     "DlgTest:GM_FOCUSLOSS Inner|Outer", "DlgTest:GM_FOCUSSET Outer|Inner"}),
            steps);
  // The outer panel gives the focus back to its inner panel's last window.
  EXPECT_EQ(inner->getLastFocusedComponent(), &y);
  // Each panel remembers separately: Y stays the inner panel's last component even while the focus
  // is outside it.
  EXPECT_EQ(top.getLastFocusedComponent(), &outerField);
}

TEST_F(GWindowDialogTest, AHandlerThatMovesTheFocusEndsTheReportsOfTheFirstMove)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field a(panel.getClientArea(), "A");
  Field b(panel.getClientArea(), "B");
  Field c(panel.getClientArea(), "C");
  handler.onMessage = [&](GDialogMessage& m) {
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE)
      postToHandler(panel, "go");
    if (m.getID() == GDialogMessageHandler::GM_USER) {
      log.clear();
      // The loss report for A arrives during this call, and the handler then moves the focus to C
      // before the call returns.
      b.grabFocus();
      m.getDialog().dismiss("done");
    }
    // Leaving A for B is refused: the focus goes on to C instead.
    if (m.getID() == GDialogMessageHandler::GM_FOCUSLOSS && m.getParam2String() == "B")
      c.grabFocus();
    return true;
  };
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  // There is no GM_FOCUSSET for B. The nested move has already reported B's loss and C's gain when
  // control returns to the first move, which must then stay silent.
  EXPECT_EQ((Strings{"DlgTest:GM_FOCUSLOSS A|B", "DlgTest:GM_FOCUSLOSS B|C", "DlgTest:GM_FOCUSSET C|B"}),
            focusMessages());
}

TEST_F(GWindowDialogTest, TheDialogSizeIsTheResourcesUntilThePanelRuns)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  GComponentSize inInit;
  GComponentSize running;
  handler.onMessage = [&](GDialogMessage& m) {
    // Even while the dialog is being initialised the size is still the resource's exact 40 by 10;
    // later it is computed from pixels and only near that.
    if (m.getID() == GDialogMessageHandler::GM_INITDIALOG)
      inInit = panel.getDialogSize();
    if (m.getID() == GDialogMessageHandler::GM_QUERYPROFILE) {
      running = panel.getDialogSize();
      m.getDialog().dismiss("done");
    }
    return true;
  };
  EXPECT_DOUBLE_EQ(panel.getDialogSize().width, 40.0);
  EXPECT_EQ(frame.execute(nullptr), GString("done"));
  EXPECT_DOUBLE_EQ(inInit.width, 40.0);
  EXPECT_DOUBLE_EQ(inInit.height, 10.0);
  // The panel fills the frame: its size in units is that of the resource,
  // give or take the two-pixel margin of the conversion.
  EXPECT_NEAR(running.width, 40.0, 0.5);
  EXPECT_NEAR(running.height, 10.0, 0.5);
}

TEST_F(GWindowDialogTest, AComponentAtOneOneSitsInTheTopLeftCorner)
{
  GDialogFrame frame(&handler, resource("DlgTest"));
  GDialogPanel& panel = frame.getTopLevelPanel();
  Field f(panel.getClientArea(), "F");
  // The size is set first because system y counts from the bottom, so the place of the top edge
  // depends on the height.
  panel.setComponentSize("F", 10, 1);
  panel.setComponentPos("F", 1, 1);
  const int areaHeight = panel.getClientArea().getWindowSize().height;
  ASSERT_GT(areaHeight, 0);
  EXPECT_EQ(f.getWindowSize().width, panel.convertToPixelWidth(10));
  EXPECT_EQ(f.getWindowPos().x, 0);
  // Positions start at 1, so 1,1 means no offset at all: in an area 100 high a field 20 high gets
  // y = 80.
  EXPECT_EQ(f.getWindowPos().y, areaHeight - f.getWindowSize().height);
}

}  // namespace
