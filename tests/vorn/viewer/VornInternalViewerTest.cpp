// The internal viewer window and its loader on the headless display: what a
// load puts into the viewer, refused and missing files, the remembered place
// of a file, the commands a one-line text disables, and closing.

#include "vorn/viewer/VornInternalViewer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "quor/gui/GMenu.h"
#include "quor/gui/GStatusbar.h"
#include "quor/gui/GStaticText.h"
#include "quor/primitives/GStringl.h"
#include "quor/util/GSectionBag.h"
#include "vorn/DialogActor.h"
#include "vorn/VornFixture.h"

namespace {

// Every test writes its files under root, which the viewer sees as drive W:, opens viewers with
// new, and closes them through closeByCommand instead of deleting them. The list of open viewers
// and the remembered file options are static, so they outlive a test unless TearDown clears them.
class VornInternalViewerTest : public vorntest::VornDriveFixture
{
protected:
  void SetUp() override
  {
    VornDriveFixture::SetUp();
    start();
  }

  void TearDown() override
  {
    // Windows go first because closing one records the options of its file; forgetting before that
    // would leave fresh records for the next test. Both steps need the fixture still up, as
    // closing also writes settings.
    VornInternalViewer::CloseAll();
    VornInternalViewer::ForgetFileOptions();
    VornDriveFixture::TearDown();
  }

  // Binary mode keeps carriage returns and control bytes as given. The stream is a temporary, so
  // the file is complete and closed when the statement ends, and an existing file is replaced.
  void write(const char* name, const std::string& text) { std::ofstream(root / name, std::ios::binary) << text; }

  static GString Path(const char* name) { return GString("W:\\") + name; }

  // Closes the window the way its command does and lets the main window
  // finish the job.
  void closeByCommand(VornInternalViewer* v)
  {
    // The command only starts the closing; pump() lets the message loop complete it. The pointer
    // must not be used after this helper returns.
    v->cmdExit();
    pump();
  }

  static std::string Cell(VornInternalViewer& v, const char* cell)
  {
    return v.getStatusbar()->getCellWindow(cell)->getText().cstring();
  }

  // The menu bar shows a command's state as the frame set it.
  static bool IsEnabled(VornInternalViewer& v, const char* command)
  {
    // A missing menu bar records a failure of its own, so the false returned here cannot pass for
    // a disabled command.
    GMenu* menu = v.getMenubar();
    EXPECT_NE(nullptr, menu);
    if (menu == nullptr)
      return false;
    int id = menu->getCommandMapID(command);
    EXPECT_GT(id, 0) << command;
    // The menu control itself is asked, with TRUE so that submenus are searched too. The reply
    // holds just the masked attribute bit, and the command is enabled when that bit is clear.
    MRESULT r =
        menu->getTheWindow().sendMessage(MM_QUERYITEMATTR, MPFROM2SHORT(USHORT(id), TRUE), MPFROMSHORT(MIA_DISABLED));
    return (SHORT1FROMMR(r) & MIA_DISABLED) == 0;
  }
};

TEST_F(VornInternalViewerTest, LoadingDeliversEveryLineExactlyInBatchesOf128)
{
  // Exactly one full batch; the case that appends "tail" to it needs a second batch for a single
  // line.
  std::string lines128;
  for (int i = 0; i < 128; i++)
    lines128 += "line " + std::to_string(i) + "\n";
  // More than the GUI takes in one go: the worker waits for it, in order.
  std::string many;
  for (int i = 0; i < 100000; i++)
    many += "line " + std::to_string(i) + "\n";
  // The batches are the lines divided by 128, rounded up: 129 lines give 2, 100000 / 128 = 781.25
  // gives 782, and an empty file gives 0. The last column shows that a missing final newline is
  // added ("abc" arrives as "abc\n"), while "\r\n" and a 0x1A byte in mid-line come through
  // unchanged.
  struct Case {
    const char* name;
    std::string text;
    int lines;
    int batches;
    const char* last;
  } cases[] = {
      {"empty", "", 0, 0, ""},
      {"one", "abc", 1, 1, "abc\n"},
      {"crlf", "a\r\nb\r\n", 2, 1, "b\r\n"},
      {"ctrlz", std::string("x\x1Ay\n", 4), 1, 1, "x\x1Ay\n"},
      {"b128", lines128, 128, 1, "line 127\n"},
      {"b129", lines128 + "tail", 129, 2, "tail\n"},
      {"many", many, 100000, 782, "line 99999\n"},
  };
  for (const Case& c : cases) {
    write(c.name, c.text);
    // The load runs to its end inside the constructor, which is why the counts can be read at once
    // without pumping.
    auto* v = new VornInternalViewer(Path(c.name));
    EXPECT_EQ(c.lines, v->getViewer().getLinesCount()) << c.name;
    EXPECT_EQ(c.batches, v->getFileLoader().getBatchCount()) << c.name;
    // An empty file has no last line, and its index would be -1.
    if (c.lines > 0) {
      EXPECT_EQ(std::string(c.last), v->getViewer().getIndexedLine(c.lines - 1).cstring()) << c.name;
    }
    EXPECT_EQ(Path(c.name), v->getText()) << c.name;
    closeByCommand(v);
  }
  EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(VornInternalViewerTest, AMissingFileOrOneThatIsNoRegularFileIsReportedAndLeavesAnEmptyWindow)
{
  std::filesystem::create_directories(root / "dir");
  ASSERT_EQ(0, mkfifo((root / "fifo").c_str(), 0600));
  vorntest::MessageBoxReader boxes;
  // The FIFO has no writer: reading it would wait for ever.
  for (const char* name : {"missing.txt", "dir", "fifo"}) {
    // The reader collects across the whole loop, so it is emptied to let each name be checked for
    // exactly one box.
    boxes.texts.clear();
    auto* v = new VornInternalViewer(Path(name));
    // This must stop the test on failure, because the next line indexes the first text.
    ASSERT_EQ(1u, boxes.texts.size()) << name;
    const std::string shown = boxes.texts[0].cstring();
    // The refused load still leaves an open window with the file's path as its title, so it has to
    // be closed like any other.
    EXPECT_EQ(0, v->getViewer().getLinesCount()) << name;
    EXPECT_EQ(Path(name), v->getText()) << name;
    EXPECT_NE(std::string::npos, shown.find(Path(name).cstring())) << shown;
    if (std::string(name) == "fifo") {
      EXPECT_NE(std::string::npos, shown.find("not a regular file")) << shown;
    }
    closeByCommand(v);
  }
}

TEST_F(VornInternalViewerTest, CancelKeepsTheWholeLinesReadSoFar)
{
  // Large enough that the progress dialog comes up before the end.
  std::string text;
  const int total = 400000;
  for (int i = 0; i < total; i++)
    text += "line number " + std::to_string(i) + " of the long file\n";
  write("big.txt", text);
  vorntest::DialogActor actor;
  VornInternalViewer* v = nullptr;
  // The dialog runs, invisible at first, from the start: Cancel is pressed
  // at the first look after lines have arrived, however fast the machine.
  bool pressed = false;
  // The viewer is looked up in the open list because v is still null here: the dialog runs inside
  // the constructor, before the assignment to v happens.
  auto pressOnceLinesCame = [&pressed](GDialogPanel& dlg) {
    const auto& open = VornInternalViewer::GetOpenViewers();
    if (!pressed && !open.empty() && open.back()->getViewer().getLinesCount() > 0) {
      pressed = true;
      vorntest::DialogActor::Press(dlg, "DLG_CANCEL");
    }
  };
  actor.play({});
  // Each step is one look at the dialog. The 500 copies share the pressed flag by reference, so
  // Cancel is pressed once however many looks follow.
  actor.steps.assign(500, pressOnceLinesCame);
  v = new VornInternalViewer(Path("big.txt"));
  EXPECT_FALSE(actor.timedOut);
  // The count must lie strictly between 0 and total: 0 would mean Cancel came before any line, and
  // total that it came too late to stop anything.
  const int lines = v->getViewer().getLinesCount();
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, total);
  // Every line handed over is whole, in order.
  EXPECT_EQ("line number " + std::to_string(lines - 1) + " of the long file\n",
            std::string(v->getViewer().getIndexedLine(lines - 1).cstring()));
  EXPECT_TRUE(toolkit.boxes.empty());
  closeByCommand(v);
}

TEST_F(VornInternalViewerTest, AOneLineTextDisablesSearchingAndCountsTheLineAfterIt)
{
  write("one", "only line\n");
  write("two", "first\nsecond\n");
  auto* v = new VornInternalViewer(Path("one"));
  // The states and the status bar cells are refreshed by hand, so the checks do not depend on when
  // the window would do it.
  v->updateCommandStates();
  for (const char* id : {"cmdSearch", "cmdSearchNext", "cmdGotoLineNum", "cmdSelectAll"})
    EXPECT_FALSE(IsEnabled(*v, id)) << id;
  // The text holds one line, yet the cell says 2, since the empty line after the final newline
  // counts as well. The expected text is built from the same string resource as the cell.
  EXPECT_EQ(GStringl("%StrTVStatusbar_LineCount", GVArgs(2)), GString(Cell(*v, "LineCount").c_str()));
  EXPECT_EQ(GStringl("%StrTVStatusbar_CurLine", GVArgs(1)), GString(Cell(*v, "CurrentLine").c_str()));
  closeByCommand(v);

  v = new VornInternalViewer(Path("two"));
  v->updateCommandStates();
  for (const char* id : {"cmdSearch", "cmdSearchNext", "cmdGotoLineNum", "cmdSelectAll"})
    EXPECT_TRUE(IsEnabled(*v, id)) << id;
  // Copy depends on a selection and not on the number of lines, so it stays disabled until
  // cmdSelectAll has run.
  EXPECT_FALSE(IsEnabled(*v, "cmdCopy"));
  v->cmdSelectAll();
  v->updateCommandStates();
  EXPECT_TRUE(IsEnabled(*v, "cmdCopy"));
  // A caret sent far beyond the end of a line shows the column after it.
  v->getViewer().gotoPos(1, 2147483647, true);
  v->updateCommandStates();
  // Line index 1 is "second" with 6 characters. The caret stops behind the last one at index 6,
  // which the cell shows counted from 1 as 7.
  EXPECT_EQ(GStringl("%StrTVStatusbar_CurColumn", GVArgs(7)), GString(Cell(*v, "CurrentColumn").c_str()));
  closeByCommand(v);
}

TEST_F(VornInternalViewerTest, ASecondWindowOnAFileComesBackWhereTheFirstClosed)
{
  std::string text;
  for (int i = 0; i < 300; i++)
    text += "row " + std::to_string(i) + " with some words to scroll across\n";
  write("long.txt", text);
  auto* first = new VornInternalViewer(Path("long.txt"));
  first->setFramePosAndState(GPoint(40, 30), GDimension(420, 260), GFrameWindow::StateNormal);
  first->getViewer().gotoPosAndView(GTextViewer::Pos(7, 150), 140, 3);
  // The visible origin is read back instead of assumed, so the comparison below holds even if the
  // view adjusts the values asked for.
  const int firstLine = first->getViewer().getFirstVisibleLine();
  const int firstColumn = first->getViewer().getFirstVisibleColumn();
  // The place is recorded on closing, so the second window must not be opened before this.
  closeByCommand(first);
  EXPECT_TRUE(VornInternalViewer::GetOpenViewers().empty());

  // The key ignores case.
  EXPECT_EQ(VornInternalViewer::GetFileOptions(Path("long.txt")), VornInternalViewer::GetFileOptions(Path("LONG.TXT")));
  auto* second = new VornInternalViewer(Path("long.txt"));
  GPoint pos;
  GDimension size;
  BYTE state = 0;
  second->queryFramePosAndState(pos, size, state);
  EXPECT_EQ(40, pos.x);
  EXPECT_EQ(30, pos.y);
  EXPECT_EQ(420, size.width);
  EXPECT_EQ(260, size.height);
  EXPECT_EQ(GTextViewer::Pos(7, 150), second->getViewer().getCurrentPos());
  EXPECT_EQ(firstLine, second->getViewer().getFirstVisibleLine());
  EXPECT_EQ(firstColumn, second->getViewer().getFirstVisibleColumn());
  closeByCommand(second);
}

TEST_F(VornInternalViewerTest, ARememberedMinimizedWindowOpensNormalAndALineBeyondTheEndIsIgnored)
{
  std::string text;
  for (int i = 0; i < 50; i++)
    text += "line\n";
  write("shrinks.txt", text);
  auto* first = new VornInternalViewer(Path("shrinks.txt"));
  first->getViewer().gotoPosAndView(GTextViewer::Pos(0, 45), 40, 0);
  first->setFramePosAndState(GPoint(10, 10), GDimension(300, 200), GFrameWindow::StateMinimized);
  closeByCommand(first);
  VornInternalViewer::FileOptions* remembered = VornInternalViewer::GetFileOptions(Path("shrinks.txt"));
  ASSERT_NE(nullptr, remembered);
  // The record keeps the minimized state as it was; it is the opening of the next window that
  // turns it into a normal one.
  EXPECT_EQ(GFrameWindow::StateMinimized, remembered->frameState);

  write("shrinks.txt", "a\nb\nc\n");
  auto* second = new VornInternalViewer(Path("shrinks.txt"));
  EXPECT_EQ(GFrameWindow::StateNormal, second->getFrameState());
  EXPECT_EQ(0, second->getViewer().getFirstVisibleLine());
  // The caret still moves, clamped to the text.
  EXPECT_LE(second->getViewer().getCurrentLine(), 3);
  closeByCommand(second);
}

TEST_F(VornInternalViewerTest, TwoWindowsOnOneFileTheLastClosedDecides)
{
  write("both.txt", "1\n2\n3\n4\n5\n6\n");
  auto* a = new VornInternalViewer(Path("both.txt"));
  // Both windows are opened before either closes, so neither starts from a place the other left
  // behind.
  auto* b = new VornInternalViewer(Path("both.txt"));
  a->getViewer().gotoPos(2, 0, true);
  b->getViewer().gotoPos(4, 0, true);
  EXPECT_EQ(2u, VornInternalViewer::GetOpenViewers().size());
  closeByCommand(b);
  closeByCommand(a);
  ASSERT_NE(nullptr, VornInternalViewer::GetFileOptions(Path("both.txt")));
  EXPECT_EQ(2, VornInternalViewer::GetFileOptions(Path("both.txt"))->caretPos.line);
}

TEST_F(VornInternalViewerTest, ClosingWritesTheSectionAndASecondCloseRequestIsHarmless)
{
  write("c.txt", "x\ny\n");
  auto* v = new VornInternalViewer(Path("c.txt"));
  v->cmdToggleWordWrap();
  v->cmdToggleShowTabs();
  // Both requests come before the loop runs: the second must not touch the
  // window the first is destroying.
  v->cmdExit();
  v->onClose();
  pump();
  EXPECT_TRUE(VornInternalViewer::GetOpenViewers().empty());
  // The defaults passed to the getters below differ from the expected values, so a key that was
  // never written fails the check.
  GSectionBag& ini = vorn->getIniProperties();
  EXPECT_TRUE(ini.getBool("TextViewer", "wordWrap", false));
  EXPECT_TRUE(ini.getBool("TextViewer", "showTabs", false));
  EXPECT_EQ(46, ini.getInt("TextViewer", "chrShowTab", 0));
  EXPECT_FALSE(ini.getString("TextViewer", "Pos", "").isEmpty());

  // The next window reads them back.
  v = new VornInternalViewer(Path("c.txt"));
  EXPECT_TRUE(v->getViewer().isWordWrap());
  EXPECT_TRUE(v->getViewer().isShowTabs());
  closeByCommand(v);
}

}  // namespace
