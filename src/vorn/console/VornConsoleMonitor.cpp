// The console monitor: the terminal model of its lines, text from other
// threads, and the keys and menu of the monitor.
//
// Contents: construction - escape sequences and split characters - the
// line model - other threads - keys, menu and commands.

#include "vorn/console/VornConsoleMonitor.h"

#include <algorithm>
#include <string>

#include "os2/utf8.h"
#include "quor/GProgram.h"
#include "quor/GThread.h"
#include "quor/gui/event/GKeyMessage.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAbstractCommand.h"
#include "vorn/app/Vorn.h"
#include "vorn/console/VornCmdContainer.h"
#include "vorn/mainwin/VornMainWindow.h"

namespace {

// The user message that carries text from another thread.
const char* const AppendTextMessage = "AppendText";

// A line that grows longer than the viewer shows as one line goes on in
// the next: the viewer would cut it anyway, and one endless line never costs
// a copy of all of it per piece of output. The bound keeps every line, with
// its line end and tabs at their widest, under the viewer's line length.
int MaxOpenLine(const GTextViewer::ViewerOptions& options)
{
  return std::max(80, options.maxLineLength / std::max(1, options.tabWidth) - 2);
}

// Bytes that other threads may have on the way before they wait for the
// main thread to catch up, and how long they wait at most.
constexpr int MaxBacklog = 4 * 1024 * 1024;
constexpr int MaxBacklogWaitMillis = 2000;

// Lines beyond the limit that may wait for the end of a text.
constexpr int LimitSlack = 1024;

// An unterminated control string longer than this is dropped, not kept.
constexpr int MaxPendingEscape = 4096;

// Bytes of a UTF-8 sequence that the lead byte announces; 1 for others.
int SequenceLength(unsigned char lead)
{
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  if (lead >= 0xE0)
    return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2)
    return 2;
  return 1;
}

// Where the escape sequence at s[i] (an ESC) ends, -1 when the text ends
// inside it.
int EscapeEnd(const char* s, int n, int i)
{
  int j = i + 1;
  if (j >= n)
    return -1;
  const unsigned char kind = static_cast<unsigned char>(s[j]);
  if (kind == '[') {
    // CSI: parameters and intermediates, then one final byte.
    for (j++; j < n; j++) {
      const unsigned char c = static_cast<unsigned char>(s[j]);
      if (c >= 0x40 && c <= 0x7E)
        return j + 1;
      if (c < 0x20 || c > 0x3F)
        return j;
    }
    return -1;
  }
  if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
    // Control strings end with BEL or ESC backslash.
    for (j++; j < n; j++) {
      if (s[j] == '\a')
        return j + 1;
      if (s[j] == '\x1B' && j + 1 < n && s[j + 1] == '\\')
        return j + 2;
      if (s[j] == '\x1B' && j + 1 >= n)
        return -1;
    }
    return -1;
  }
  while (j < n && s[j] >= 0x20 && s[j] <= 0x2F)
    j++;
  return j < n ? j + 1 : -1;
}

}  // namespace

// ---- Construction ----

VornConsoleMonitor::VornConsoleMonitor(GWindow& parent, const GString& constraints)
    : GTextViewer(&search, "Monitor", constraints, parent, true, true), outputLine(512)
{
  setBackgroundColor(GColor(0, 0, 0));
  setForegroundColor(GColor(255, 255, 0));
  Vorn* vorn = Vorn::FindVorn();
  if (vorn != nullptr) {
    setFontNameSize(vorn->options.defaultFontConMon);
    setAccelTable("ConsoleMonitorAccel");
    setPopupMenu("ConsoleMonitorMenu", vorn->options.FancyPopupMenues);
  }
}

VornConsoleMonitor::~VornConsoleMonitor() {}

void VornConsoleMonitor::setLineLimit(int limit)
{
  lineLimit = std::max(2, limit);
  if (getLinesCount() > lineLimit)
    removeFirstLines(getLinesCount() - lineLimit);
}

GString VornConsoleMonitor::getLine(int index) const
{
  GString line = getIndexedLine(index);
  (void)line.stripTrailingLinefeeds();
  return line;
}

// ---- Escape sequences and split characters ----

const GString& VornConsoleMonitor::takeDisplayText(const GString& text, GString& out)
{
  if (pending.isEmpty() && text.indexOf('\x1B') < 0 && !text.isEmpty() &&
      (static_cast<unsigned char>(text.lastChar()) & 0x80) == 0)
    return text;
  GString input = pending;
  input += text;
  pending.clear();
  const char* s = input.cstring();
  const int n = input.length();
  out = GString(n + 1);
  int runStart = 0;
  int i = 0;
  for (; i < n; i++) {
    if (s[i] != '\x1B')
      continue;
    out.append(s + runStart, i - runStart);
    const int end = EscapeEnd(s, n, i);
    if (end < 0) {
      if (n - i <= MaxPendingEscape)
        pending = GString(input, i);
      runStart = i = n;
      break;
    }
    runStart = end;
    i = end - 1;
  }
  out.append(s + runStart, i - runStart);
  if (!pending.isEmpty())
    return out;
  // A character cut at the end of a read waits for its other bytes.
  const int len = out.length();
  for (int k = len - 1; k >= 0 && k >= len - 3; k--) {
    const unsigned char c = static_cast<unsigned char>(out[k]);
    if ((c & 0xC0) == 0x80)
      continue;
    if (SequenceLength(c) > len - k) {
      pending = GString(out, k);
      out.cutTailFrom(k);
    }
    break;
  }
  return out;
}

// ---- The line model ----

void VornConsoleMonitor::appendText(const GString& text)
{
  GString scratch;
  const GString& display = takeDisplayText(text, scratch);
  if (display.isEmpty())
    return;
  if (getLinesCount() == 0)
    appendLine(new GString(), true, true);
  const int linesBefore = getLinesCount();
  putText(display.cstring(), display.length());
  storeOpenLine();
  if (getLinesCount() > lineLimit)
    removeFirstLines(getLinesCount() - lineLimit);
  // The new lines went in unpainted: the view follows the end once.
  if (getLinesCount() != linesBefore || getLinesCount() == lineLimit) {
    if (getViewerOptions().followEnd && !hasFocus())
      gotoPos(getLinesCount(), 0, true);
    updateScrollBarPosAndRange();
  }
  refreshCells();
}

void VornConsoleMonitor::putText(const char* s, int len)
{
  const int maxOpen = MaxOpenLine(getViewerOptions());
  int start = 0;
  for (int i = 0; i < len; i++) {
    const char c = s[i];
    if (c != '\r' && c != '\n')
      continue;
    if (c == '\n' && !openInViewer && outputLine.isEmpty() && !outputRewound && i - start <= maxOpen) {
      // A whole line in the text goes to the viewer in one piece.
      GString* done = new GString(i - start + 2);
      done->append(s + start, i - start);
      *done += "\r\n";
      appendLine(done, true, false);
      dropOldLines();
      start = i + 1;
      continue;
    }
    writeChars(s + start, i - start);
    start = i + 1;
    if (c == '\r') {
      // Only one line end however often the line is started over.
      outputColumn = 0;
      outputRewound = true;
    } else {
      newLine();
    }
  }
  writeChars(s + start, len - start);
}

void VornConsoleMonitor::writeChars(const char* s, int len)
{
  int i = 0;
  while (i < len) {
    if (outputColumn >= outputLine.length()) {
      // Plain output at the end of the line: the whole run at once.
      const int maxOpen = MaxOpenLine(getViewerOptions());
      int room = maxOpen - outputLine.length();
      if (room <= 0) {
        newLine();
        room = maxOpen;
      }
      int take = std::min(room, len - i);
      // Never cut a character in two at the break.
      while (take < len - i && take > 0 && (static_cast<unsigned char>(s[i + take]) & 0xC0) == 0x80)
        take--;
      if (take <= 0)
        take = std::min(room, len - i);
      outputLine.append(s + i, take);
      outputColumn = outputLine.length();
      i += take;
      continue;
    }
    // Overwriting: one character replaces one character.
    const size_t at = static_cast<size_t>(i);
    const int k =
        std::max<int>(1, static_cast<int>(os2::utf8::Length(std::string_view(s, static_cast<size_t>(len)), at)));
    const std::string_view line(outputLine.cstring(), static_cast<size_t>(outputLine.length()));
    const int m = std::max<int>(1, static_cast<int>(os2::utf8::Length(line, static_cast<size_t>(outputColumn))));
    outputLine.remove(outputColumn, std::min(m, outputLine.length() - outputColumn));
    GString piece(k);
    piece.append(s + i, k);
    outputLine.insert(piece, outputColumn);
    outputColumn += k;
    i += k;
  }
}

void VornConsoleMonitor::storeOpenLine()
{
  GString* text = new GString(outputLine.length() + 2);
  *text += outputLine;
  if (outputRewound)
    *text += "\r\n";
  // The viewer would give a line of its own a line end: the open line is
  // stored as it stands.
  if (!openInViewer) {
    appendLine(new GString(), true, false);
    openInViewer = true;
  }
  updateLine(getLinesCount() - 1, *text);
  delete text;
}

void VornConsoleMonitor::newLine()
{
  outputLine += "\r\n";
  if (openInViewer) {
    updateLine(getLinesCount() - 1, outputLine);
    openInViewer = false;
  } else {
    // The viewer keeps the line at its own size; outputLine keeps its room.
    GString* done = new GString(outputLine.length());
    done->append(outputLine.cstring(), outputLine.length());
    appendLine(done, true, false);
  }
  outputLine.clear();
  outputColumn = 0;
  outputRewound = false;
  dropOldLines();
}

void VornConsoleMonitor::dropOldLines()
{
  // Dropped in batches: each drop moves the view's numbers.
  if (getLinesCount() > lineLimit + LimitSlack)
    removeFirstLines(getLinesCount() - lineLimit);
}

void VornConsoleMonitor::refreshCells()
{
  Vorn* vorn = Vorn::FindVorn();
  if (vorn == nullptr || !vorn->isMainWindowUp())
    return;
  VornMainWindow& win = vorn->getVornMainWindow();
  win.updateCellConLineCurrent();
  win.updateCellConLineCount();
}

// ---- Other threads ----

void VornConsoleMonitor::appendTextFromThread(GThread& /*thread*/, const GString& text, const GVArgs& args)
{
  // A producer far ahead of the main thread waits a while, so that chatty
  // output cannot pile up without bound.
  for (int waited = 0; waited < MaxBacklogWaitMillis; waited += 2) {
    {
      std::lock_guard<std::mutex> lock(inboxLock);
      if (inbox.length() < MaxBacklog)
        break;
    }
    GThread::Sleep(2);
  }
  bool wake;
  {
    std::lock_guard<std::mutex> lock(inboxLock);
    if (args.num() > 0)
      inbox += GString(text, args);
    else
      inbox += text;
    // A wake-up that has not arrived for long may have been dropped by a
    // full queue: one more does no harm.
    const auto now = std::chrono::steady_clock::now();
    wake = !wakePosted || now - wakeTime > std::chrono::milliseconds(200);
    if (wake) {
      wakePosted = true;
      wakeTime = now;
    }
  }
  if (wake)
    postUserMessage(AppendTextMessage);
}

void VornConsoleMonitor::takeInbox()
{
  GString text;
  {
    std::lock_guard<std::mutex> lock(inboxLock);
    text = std::move(inbox);
    inbox = GString();
    wakePosted = false;
  }
  if (!text.isEmpty())
    appendText(text);
}

bool VornConsoleMonitor::onUserMessage(GUserMessage& msg)
{
  if (msg.getParam1String() != AppendTextMessage)
    return GTextViewer::onUserMessage(msg);
  takeInbox();
  return true;
}

// ---- Keys, menu and commands ----

bool VornConsoleMonitor::onKeyDown(const GKeyMessage& key)
{
  const char32_t c = key.getCodePoint() != 0 ? key.getCodePoint() : static_cast<unsigned char>(key.getCharacter());
  // The viewer sits in a frame of its own inside the console container.
  VornCmdContainer* container = nullptr;
  for (GWindow* w = getParentWindow(); w != nullptr && container == nullptr; w = w->getParentWindow())
    container = dynamic_cast<VornCmdContainer*>(w);
  if (c == 0 || key.isAltDown() || key.isCtrlDown() || container == nullptr || !hasFocus())
    return GTextViewer::onKeyDown(key);
  // Typing in the monitor types on the command line.
  VornCmdLineEntry& entry = container->getCmdLine().getEntry();
  entry.grabFocus(false);
  if (c >= 32) {
    std::string utf8;
    os2::utf8::Append(utf8, c);
    entry.replaceSelection(GString(utf8.c_str()));
  }
  return true;
}

bool VornConsoleMonitor::onInitMenu()
{
  const bool lines = getLinesCount() > 1;
  setCommandEnableState("cmdCopy", isAnySelectedText());
  setCommandEnableState("cmdSearch", lines);
  setCommandEnableState("cmdSearchNext", lines);
  setCommandEnableState("cmdGotoLineNum", lines);
  setCommandEnableState("cmdSelectAll", lines);
  return true;
}

bool VornConsoleMonitor::executeCommandFromMap(GAbstractCommand* cmd)
{
  const GString& id = cmd->getIDString();
  if (id == "cmdGotoLineNum") {
    cmdGoto();
    return true;
  }
  if (id == "cmdUnselectInConMon") {
    cmdUnselectAll();
    return true;
  }
  return GTextViewer::executeCommandFromMap(cmd);
}

void VornConsoleMonitor::onCaretPosChanged()
{
  Vorn* vorn = Vorn::FindVorn();
  if (vorn != nullptr && vorn->isMainWindowUp())
    vorn->getVornMainWindow().updateCellConLineCurrent();
}

int VornConsoleMonitor::getUserSelectedLineNumber()
{
  // The caret may stand just past the last line.
  VornConMonGotoLine dialog(getLinesCount(), std::min(getCurrentLine() + 1, getLinesCount()));
  return dialog.execute(*this);
}
