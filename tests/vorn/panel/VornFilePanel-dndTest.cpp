// Drag and drop on the file panels: drags between the panels and onto a
// panel's own subdirectories and programs through the display's input, and
// drops as another program's files come in, with the names they carry
// checked before anything is written.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "quor/primitives/GStringl.h"
#include "vorn/mainwin/VornMainWindow.h"
#include "vorn/panel/PanelInputFixture.h"

namespace {

using vorntest::PanelInputFixture;

// What the stand-in for another program heard at the end of each item.
std::vector<std::string> conversation;

MRESULT ForeignSourceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  if (msg == DM_ENDCONVERSATION) {
    conversation.push_back(std::to_string(LONGFROMMP(mp1)) +
                           (LONGFROMMP(mp2) == DMFL_TARGETSUCCESSFUL ? " done" : " failed"));
    return 0;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class PanelDragTest : public PanelInputFixture
{
protected:
  HWND foreign = NULLHANDLE;

  void SetUp() override
  {
    PanelInputFixture::SetUp();
    conversation.clear();
  }

  void TearDown() override
  {
    if (foreign != NULLHANDLE)
      (void)WinDestroyWindow(foreign);
    PanelInputFixture::TearDown();
  }

  // A drag with button 2 from the item, let go at the point; the modifier
  // key is held from the start of the drag.
  void drag(VornFilePanel& from, const char* grab, POINTL drop, ULONG vk = 0)
  {
    clock += 5000;
    const POINTL start = itemPoint(from, Index(from, grab));
    input(LXIN_MOTION, start, 2);
    input(LXIN_BUTTONDOWN, start, 2);
    if (vk != 0)
      key(vk, true);
    input(LXIN_MOTION, POINTL{start.x + 12, start.y}, 2);
    input(LXIN_MOTION, drop, 2);
    input(LXIN_MOTION, POINTL{drop.x + 1, drop.y}, 2);
    input(LXIN_BUTTONUP, POINTL{drop.x + 1, drop.y}, 2);
    if (vk != 0)
      key(vk, false);
    pump();
  }

  void tag(VornFilePanel& panel, const std::vector<const char*>& names)
  {
    for (const char* name : names)
      panel.tagItem(Index(panel, name), true, true);
  }

  HWND foreignSource()
  {
    if (foreign == NULLHANDLE) {
      EXPECT_TRUE(WinRegisterClass(hab, "TestForeignSource", ForeignSourceProc, 0, 0));
      foreign = WinCreateWindow(HWND_OBJECT, "TestForeignSource", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 0,
                                nullptr, nullptr);
    }
    return foreign;
  }

  // Items as another program's drag brings them: a container and a name
  // each, or another rendering.
  struct Offered {
    std::string container;
    std::string name;
    const char* rmf = "<DRM_OS2FILE,DRF_UNKNOWN>";
  };

  PDRAGINFO offer(const std::vector<Offered>& offered, USHORT op)
  {
    PDRAGINFO info = DrgAllocDraginfo(ULONG(offered.size()));
    EXPECT_NE(nullptr, info);
    info->usOperation = op;
    info->hwndSource = foreignSource();
    for (ULONG i = 0; i < offered.size(); i++) {
      DRAGITEM item{};
      item.hwndItem = foreignSource();
      item.ulItemID = i + 1;
      item.hstrType = DrgAddStrHandle(DRT_TEXT);
      item.hstrRMF = DrgAddStrHandle(offered[i].rmf);
      item.hstrContainerName = DrgAddStrHandle(offered[i].container.c_str());
      item.hstrSourceName = DrgAddStrHandle(offered[i].name.c_str());
      item.hstrTargetName = item.hstrSourceName;
      item.fsSupportedOps = DO_COPYABLE | DO_MOVEABLE;
      EXPECT_TRUE(DrgSetDragitem(info, &item, sizeof item, i));
    }
    return info;
  }

  // The screen point of a panel's point.
  POINTL onScreen(VornFilePanel& panel, POINTL inPanel)
  {
    const GPoint p = panel.getWindowPosOnScreen();
    return POINTL{p.x + inPanel.x, p.y + inPanel.y};
  }

  POINTL emptyOf(VornFilePanel& panel) { return POINTL{20, panel.itemsRect.y + 3}; }

  // Over, then dropped, as the layer's drag delivers them; the drop's
  // answer to the drag over.
  USHORT overAndDrop(VornFilePanel& panel, PDRAGINFO info, POINTL inPanel)
  {
    const POINTL at = onScreen(panel, inPanel);
    info->xDrop = SHORT(at.x);
    info->yDrop = SHORT(at.y);
    const MRESULT r = WinSendMsg(panel.getHWND(), DM_DRAGOVER, MPFROMP(info), MPFROM2SHORT(at.x, at.y));
    const USHORT reply = SHORT1FROMMR(r);
    if (reply == DOR_DROP) {
      (void)WinSendMsg(panel.getHWND(), DM_DROP, MPFROMP(info), 0);
      // The source's hold goes with the drop, as the layer's drag gives it
      // up; the panel frees the rest once it has rendered.
      EXPECT_TRUE(DrgFreeDraginfo(info));
      pump();
    } else {
      (void)WinSendMsg(panel.getHWND(), DM_DRAGLEAVE, MPFROMP(info), 0);
      EXPECT_TRUE(DrgDeleteDraginfoStrHandles(info));
      EXPECT_TRUE(DrgFreeDraginfo(info));
    }
    return reply;
  }

  static void expectNoDragRecords()
  {
    ULONG infos = 1, strings = 1, transfers = 1;
    ASSERT_TRUE(LxQueryDragResources(&infos, &strings, &transfers));
    EXPECT_EQ(0u, infos);
    EXPECT_EQ(0u, strings);
    EXPECT_EQ(0u, transfers);
  }
};

TEST_F(PanelDragTest, TaggedFilesDraggedToTheOtherPanelAreCopiedWithCtrlAndMovedWithout)
{
  for (const char* name : {"a", "b", "c", "d"})
    Write(root / "left" / name, name);
  startShownProgram();
  tag(left(), {"a", "b", "c"});
  drag(left(), "b", emptyPoint(right()), VK_CTRL);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Names(root / "right"));
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), Names(root / "left"));
  // Both panels read again; the drag changed neither tags nor cursor.
  EXPECT_GE(right().findItem("c"), 0);

  std::filesystem::remove_all(root / "right");
  std::filesystem::create_directories(root / "right");
  right().reRead(false, -1);
  for (const char* name : {"a", "b", "c"})
    left().tagItem(Index(left(), name), false, true);
  tag(left(), {"a", "d"});
  drag(left(), "d", emptyPoint(right()));
  EXPECT_EQ((std::vector<std::string>{"a", "d"}), Names(root / "right"));
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), Names(root / "left"));
  EXPECT_TRUE(toolkit.boxes.empty());
  expectNoDragRecords();
}

TEST_F(PanelDragTest, OnItsOwnPanelADragIsTakenOnlyByASubdirectoryOrAProgram)
{
  Write(root / "left" / "a", "a");
  Write(root / "left" / "b", "b");
  std::filesystem::create_directories(root / "left" / "sub");
  const std::filesystem::path out = dir / "ran.txt";
  Write(root / "left" / "run.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + out.string() + "'\n", 0755);
  startShownProgram();
  // Over empty space, over a file and over "..", nothing happens.
  for (POINTL at : {emptyPoint(left()), itemPoint(left(), Index(left(), "b")), itemPoint(left(), 0)}) {
    drag(left(), "a", at);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "run.sh", "sub"}), Names(root / "left"));
  }
  drag(left(), "a", itemPoint(left(), Index(left(), "sub")));
  EXPECT_EQ((std::vector<std::string>{"a"}), Names(root / "left" / "sub"));
  EXPECT_EQ((std::vector<std::string>{"b", "run.sh", "sub"}), Names(root / "left"));

  // A program dropped on runs once per file, the file its one argument.
  Write(root / "left" / "it's $(x).txt", "q");
  left().reRead(false, -1);
  tag(left(), {"b", "it's $(x).txt"});
  drag(left(), "b", itemPoint(left(), Index(left(), "run.sh")));
  std::string ran;
  for (int i = 0; i < 1000 && std::count(ran.begin(), ran.end(), '\n') < 2; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ran = Read(out);
  }
  const std::string l = (root / "left").string();
  EXPECT_EQ(l + "/b\n" + l + "/it's $(x).txt\n", ran);
  EXPECT_EQ((std::vector<std::string>{"b", "it's $(x).txt", "run.sh", "sub"}), Names(root / "left"));
  expectNoDragRecords();
}

TEST_F(PanelDragTest, ASecondDragWhileOneRunsIsRefused)
{
  Write(root / "left" / "a", "a");
  Write(root / "right" / "r", "r");
  startShownProgram();
  const HWND rightPanel = right().getHWND();
  const POINTL over = emptyPoint(right());
  std::atomic<bool> posted{false};
  std::thread second([&] {
    for (int i = 0; i < 2000 && !VornFilePanel::IsDragRunning(); i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Sent, as a drag the user starts elsewhere reaches the panel while
    // the first one's loop runs.
    HAB threadHab = WinInitialize(0);
    HMQ threadQueue = WinCreateMsgQueue(threadHab, 0);
    (void)WinSendMsg(rightPanel, WM_BEGINDRAG, 0, MPFROMLONG(TRUE));
    (void)WinDestroyMsgQueue(threadQueue);
    (void)WinTerminate(threadHab);
    posted = true;
    LXINPUT in{};
    in.kind = LXIN_KEY;
    in.hwndTop = top;
    in.virtualKey = VK_ESC;
    (void)LxInjectInput(&in);
  });
  clock += 5000;
  const POINTL start = itemPoint(left(), Index(left(), "a"));
  input(LXIN_MOTION, start, 2);
  input(LXIN_BUTTONDOWN, start, 2);
  input(LXIN_MOTION, POINTL{start.x + 12, start.y}, 2);
  input(LXIN_MOTION, over, 2);
  pump();
  second.join();
  EXPECT_TRUE(posted);
  ASSERT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ(GStringl("%Txt_FP_Error_CantDragWhenAnotherDrag"), toolkit.boxes[0].message);
  EXPECT_FALSE(VornFilePanel::IsDragRunning());
  EXPECT_EQ(std::vector<std::string>{"a"}, Names(root / "left"));
  EXPECT_EQ(std::vector<std::string>{"r"}, Names(root / "right"));
  expectNoDragRecords();
}

TEST_F(PanelDragTest, UpToFiveImagesAreStackedDiagonally)
{
  startShownProgram();
  const std::vector<GString> six(6, GString("W:\\left\\x"));
  struct Case {
    VornFilePanelViewOptions::SHOWICON icons;
    SHORT step;
  } cases[] = {{VornFilePanelViewOptions::SHOWICON_INTERNAL, 5}, {VornFilePanelViewOptions::SHOWICON_LARGE, 10}};
  for (const Case& c : cases) {
    left().viewOptions.iconType = c.icons;
    DRAGIMAGE images[5];
    ASSERT_EQ(5, left().makeDragImages(six, images));
    for (int j = 0; j < 5; j++) {
      EXPECT_EQ(SHORT(c.step * j), images[j].cxOffset);
      EXPECT_EQ(SHORT(c.step * j), images[j].cyOffset);
      EXPECT_EQ(ULONG(DRG_ICON), images[j].fl);
      if (images[j].hImage != NULLHANDLE)
        (void)WinFreeFileIcon(images[j].hImage);
    }
  }
}

TEST_F(PanelDragTest, AnotherProgramsFilesAreCopiedOrMovedAndOnlyPlainNamesOfExistingFilesAreTaken)
{
  Write(other / "one.txt", "1");
  Write(other / "two.txt", "2");
  Write(root / "secret", "s");
  std::filesystem::create_directories(other / "in");
  startShownProgram();
  const std::string from = "V:\\";
  // A copy: the good items land, each bad name fails alone.
  PDRAGINFO info = offer({{from, "one.txt"},
                          {"V:\\in\\", "..\\two.txt"},
                          {"W:\\left\\", ".."},
                          {from, ""},
                          {from, "missing.txt"},
                          {"", "two.txt"}},
                         DO_COPY);
  EXPECT_EQ(DOR_DROP, overAndDrop(right(), info, emptyOf(right())));
  EXPECT_EQ((std::vector<std::string>{"one.txt"}), Names(root / "right"));
  EXPECT_EQ((std::vector<std::string>{"1 done", "2 failed", "3 failed", "4 failed", "5 failed", "6 failed"}),
            conversation);
  EXPECT_EQ((std::vector<std::string>{"in", "one.txt", "two.txt"}), Names(other));
  EXPECT_EQ("s", Read(root / "secret"));

  // The other program's default moves, here into the subdirectory dropped on.
  std::filesystem::create_directories(root / "right" / "in");
  right().reRead(false, -1);
  conversation.clear();
  GRectangle r;
  ASSERT_TRUE(right().calcItemRect(Index(right(), "in"), r));
  info = offer({{from, "two.txt"}}, DO_DEFAULT);
  EXPECT_EQ(DOR_DROP, overAndDrop(right(), info, POINTL{r.x + 10, r.y + r.height / 2}));
  EXPECT_EQ((std::vector<std::string>{"two.txt"}), Names(root / "right" / "in"));
  EXPECT_EQ((std::vector<std::string>{"in", "one.txt"}), Names(other));

  // Another rendering is never taken, a link not here.
  EXPECT_EQ(DOR_NEVERDROP,
            overAndDrop(right(), offer({{from, "one.txt", "<DRM_PRINT,DRF_UNKNOWN>"}}, DO_COPY), emptyOf(right())));
  EXPECT_EQ(DOR_NODROPOP, overAndDrop(right(), offer({{from, "one.txt"}}, DO_LINK), emptyOf(right())));
  EXPECT_TRUE(toolkit.boxes.empty());
  expectNoDragRecords();
}

TEST_F(PanelDragTest, ADropOntoTheVeryFilesItCarriesIsRefused)
{
  Write(root / "left" / "a", "alpha");
  std::filesystem::create_directories(root / "left" / "dir");
  startShownProgram();
  // The right panel shows the same directory as the left one.
  ASSERT_TRUE(right().walkDir("W:\\left"));
  right().reRead(false, -1);
  for (const char* name : {"a", "dir"}) {
    SCOPED_TRACE(name);
    toolkit.boxes.clear();
    PDRAGINFO info = offer({{"W:\\left\\", name}}, DO_COPY);
    (void)overAndDrop(right(), info, emptyOf(right()));
    ASSERT_EQ(1u, toolkit.boxes.size());
    EXPECT_EQ(GStringl("%Txt_Copy_Error_CantCopyToSelf"), toolkit.boxes[0].message);
  }
  // A directory dropped into itself.
  toolkit.boxes.clear();
  GRectangle r;
  ASSERT_TRUE(right().calcItemRect(Index(right(), "dir"), r));
  (void)overAndDrop(right(), offer({{"W:\\left\\", "dir"}}, DO_MOVE), POINTL{r.x + 10, r.y + r.height / 2});
  EXPECT_EQ(1u, toolkit.boxes.size());
  EXPECT_EQ("alpha", Read(root / "left" / "a"));
  EXPECT_EQ((std::vector<std::string>{"a", "dir"}), Names(root / "left"));
  EXPECT_TRUE(Names(root / "left" / "dir").empty());
  expectNoDragRecords();
}

}  // namespace
