// An owner-drawn list box of 100,000 items: the time to insert them (at the
// end and sorted) beside a plain vector and multiset of the same texts, and
// the time to page through the whole list beside drawing the same rows
// straight into a window. Paging must draw one page of rows at a time.
// Sorted inserts and the multiset take turns over several rounds, so that
// the load of a shared machine falls on both; the medians are compared.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "os2.h"

namespace {

// OwnerProc is both the procedure of the top window and the owner that draws the list's rows,
// counting them in drawn. One list is filled again and again through insertAll, which empties it
// first, so the sorted list of the last round is the one paged through. The number of pages found
// there tells the direct drawing how many to repeat, so paging has to come first.
constexpr int Items = 100000;
constexpr int Rounds = 7;
constexpr LONG RowHeight = 16;
constexpr LONG ListHeight = 402;  // 25 rows inside the border

long drawn = 0;

MRESULT OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case WM_MEASUREITEM:
    return MRFROM2SHORT(RowHeight, 300);
  case WM_DRAWITEM: {
    OWNERITEM* oi = static_cast<OWNERITEM*>(PVOIDFROMMP(mp2));
    char text[32];
    // The text comes from the item's index, not from its stored string, so the direct drawing can
    // produce the same kind of rows.
    std::snprintf(text, sizeof text, "item %ld", long(oi->idItem));
    RECTL r = oi->rclItem;
    (void)WinDrawText(oi->hps, -1, text, &r, CLR_BLACK, CLR_WHITE, DT_ERASERECT | DT_VCENTER);
    drawn++;
    // TRUE tells the list box that the owner has drawn the item, so it does not draw the text
    // itself.
    return MRFROMLONG(TRUE);
  }
  default:
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

double seconds(std::chrono::steady_clock::duration d)
{
  return std::chrono::duration<double>(d).count();
}

void pump(HAB hab)
{
  QMSG q;
  while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
    (void)WinDispatchMsg(hab, &q);
}

// Emptying the list happens before the clock starts. The caller keeps count within texts.size(),
// since the index is not checked.
double insertAll(HWND list, const std::vector<std::string>& texts, SHORT where, int count)
{
  (void)WinSendMsg(list, LM_DELETEALL, 0, 0);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; i++)
    (void)WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(where), MPFROMP(texts[size_t(i)].c_str()));
  return seconds(std::chrono::steady_clock::now() - start);
}

// A multiset keeps equal texts, which 100,000 draws from 1,000,000 numbers will contain; a set
// would end up smaller and fail the size check, giving -1. The time is taken before the set is
// destroyed, so freeing it is not counted.
double multisetOf(const std::vector<std::string>& texts)
{
  auto start = std::chrono::steady_clock::now();
  std::multiset<std::string> set;
  for (const std::string& t : texts)
    set.insert(t);
  double took = seconds(std::chrono::steady_clock::now() - start);
  return set.size() == texts.size() ? took : -1;
}

// Sorts its own copy, so the caller's rounds stay in order. The vector must not be empty; of 7
// values it returns index 3, the middle one.
double median(std::vector<double> v)
{
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main()
{
  if (std::getenv("OS2_DISPLAY") == nullptr)
    (void)::setenv("OS2_DISPLAY", "headless", 1);
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 64);
  if (hab == 0 || hmq == 0 || !WinRegisterClass(hab, "Owner", OwnerProc, 0, 0)) {
    std::fprintf(stderr, "listbox_bench: no message queue\n");
    return 1;
  }
  HWND top = WinCreateWindow(HWND_DESKTOP, "Owner", "", WS_VISIBLE, 0, 0, 400, 420, 0, HWND_TOP, 0, nullptr, nullptr);
  HWND list = WinCreateWindow(top, WC_LISTBOX, "", WS_VISIBLE | LS_OWNERDRAW | LS_NOADJUSTPOS, 0, 0, 300, ListHeight,
                              top, HWND_TOP, 1, nullptr, nullptr);
  std::vector<std::string> texts;
  // The fixed seed gives the same texts in every run.
  std::mt19937 random(7);
  for (int i = 0; i < Items; i++)
    texts.push_back("file" + std::to_string(random() % 1000000) + ".txt");

  // The half run shows how the cost grows: about twice the time for twice the items means a steady
  // cost per insert, about four times means each insert costs more as the list grows.
  double half = insertAll(list, texts, LIT_END, Items / 2);
  double atEnd = insertAll(list, texts, LIT_END, Items);
  double sortedHalf = insertAll(list, texts, LIT_SORTASCENDING, Items / 2);
  auto start = std::chrono::steady_clock::now();
  // Nothing is reserved, so the vector's time includes its regrowth.
  std::vector<std::string> vec;
  for (const std::string& t : texts)
    vec.push_back(t);
  double vecTime = seconds(std::chrono::steady_clock::now() - start);
  std::printf("inserted %d items at the end in %.3f s (half as many: %.3f s); a vector took %.3f s\n", Items, atEnd,
              half, vecTime);
  std::vector<double> sortedRounds, setRounds;
  for (int round = 0; round < Rounds; round++) {
    // Every other round the multiset goes first.
    if (round % 2 == 1)
      setRounds.push_back(multisetOf(texts));
    sortedRounds.push_back(insertAll(list, texts, LIT_SORTASCENDING, Items));
    if (round % 2 == 0)
      setRounds.push_back(multisetOf(texts));
    std::printf("round %d: %d items inserted sorted in %.3f s, a multiset took %.3f s: %.2f\n", round + 1, Items,
                sortedRounds.back(), setRounds.back(), sortedRounds.back() / setRounds.back());
  }
  double sorted = median(sortedRounds), setTime = median(setRounds);
  std::printf("inserted %d items sorted in %.3f s (half as many: %.3f s); a multiset took %.3f s (medians of %d)\n",
              Items, sorted, sortedHalf, setTime, Rounds);
  std::printf("sorted inserts against the multiset: %.2f (goal: at most 2)\n", sorted / setTime);

  // Messages left over from the inserts are handled before the counter and the clock are reset, so
  // their painting does not count as paging.
  pump(hab);
  drawn = 0;
  long pages = 0;
  start = std::chrono::steady_clock::now();
  LONG last = -1;
  // Pages down until the top index stops changing. Starting last at -1 makes the first scroll
  // count; the final one, which moves nothing, is timed but not counted. Tops of 25, 50 and 50
  // would give 2 pages from three scrolls.
  for (;;) {
    (void)WinSendMsg(list, WM_VSCROLL, MPFROMSHORT(0), MPFROM2SHORT(0, SB_PAGEDOWN));
    // Pending paints are dispatched after each scroll; otherwise the invalid areas of several
    // pages could merge into one paint.
    pump(hab);
    LONG t = LONG(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, 0, 0)));
    if (t == last)
      break;
    last = t;
    pages++;
  }
  double paging = seconds(std::chrono::steady_clock::now() - start);
  std::printf("paged through %d items in %ld pages in %.3f s: %.3f ms a page, %.1f rows drawn a page\n", Items, pages,
              paging, paging * 1000 / double(pages), double(drawn) / double(pages));

  // The peer: the same rows drawn straight into a window, a page at a time.
  HPS hps = WinGetPS(top);
  // (402 - 2) / 16 gives 25 rows.
  LONG rows = (ListHeight - 2) / RowHeight;
  start = std::chrono::steady_clock::now();
  for (long p = 0; p < pages; p++) {
    for (LONG r = 0; r < rows; r++) {
      char text[32];
      std::snprintf(text, sizeof text, "item %ld", p * rows + long(r));
      // The y axis points up, so row 0 is the highest, from 385 to 401, and row 24 ends at 1.
      RECTL rc{0, ListHeight - 1 - (r + 1) * RowHeight, 300, ListHeight - 1 - r * RowHeight};
      (void)WinDrawText(hps, -1, text, &rc, CLR_BLACK, CLR_WHITE, DT_ERASERECT | DT_VCENTER);
    }
    // The queue is emptied once a page here too, as in the paging loop.
    pump(hab);
  }
  double direct = seconds(std::chrono::steady_clock::now() - start);
  (void)WinReleasePS(hps);
  std::printf("drawing the same pages straight into a window took %.3f s: %.3f ms a page\n", direct,
              direct * 1000 / double(pages));
  (void)WinDestroyWindow(top);
  (void)WinDestroyMsgQueue(hmq);
  (void)WinTerminate(hab);
  return 0;
}
