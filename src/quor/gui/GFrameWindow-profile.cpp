// The frame's place in the settings: "x y width height state" under the key
// "Pos", in desktop coordinates (bottom-up), the state 0 minimized, 1 normal,
// 2 maximized; a minimized or maximized frame keeps its normal rectangle.

#include "quor/GProgram.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/primitives/GInteger.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"
#include "quor/util/GTokenizer.h"

namespace {

// A rectangle that lies wholly off the screen (the screen was smaller when
// the entry was written) or has no size would leave the frame out of reach.
bool IsReachable(int x, int y, int width, int height)
{
  if (width < 1 || height < 1)
    return false;
  const LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
  const LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  if (cx <= 0 || cy <= 0)
    return true;
  const long long right = static_cast<long long>(x) + width;
  const long long top = static_cast<long long>(y) + height;
  return right > 0 && top > 0 && x < cx && y < cy;
}

}  // namespace

void GFrameWindow::writeProfile(const GString& section, bool force)
{
  GWindow::writeProfile(section, force);
  if (autoStoreWindowPos)
    storeWindowPos(section.cstring(), "Pos");
  if (frameWin != nullptr)
    frameWin->writeProfile(section + "." + frameWin->getName(), force);
  if (titleBar != nullptr)
    titleBar->writeProfile(section + "." + "TitleBar", force);
}

void GFrameWindow::queryProfile(const GString& section)
{
  if (frameWin != nullptr)
    frameWin->queryProfile(section + "." + "Frame");
  if (titleBar != nullptr)
    titleBar->queryProfile(section + "." + "TitleBar");
  GWindow::queryProfile(section);
  if (toolbar != nullptr)
    setToolbarVisible(isToolbarVisible());
  if (autoStoreWindowPos)
    restoreWindowPos(section, "Pos", true);
}

void GFrameWindow::restoreWindowPos(const GString& section, const GString& key, bool noMinimize)
{
  const GString value = GProgram::GetProgram().getIniProperties().getString(section, key, GString::Empty);
  GTokenizer tokenizer(value, " \t\r\n", GString::Empty, true);
  int numbers[5];
  for (int& n : numbers) {
    const GString token = tokenizer.getNextToken().toString();
    if (token.isEmpty() || !GInteger::IsValidInteger(token)) {
      setVisible(true);
      return;
    }
    n = GInteger::ParseInt(token);
  }
  if (!IsReachable(numbers[0], numbers[1], numbers[2], numbers[3])) {
    setVisible(true);
    return;
  }
  // A state code outside the three is the normal state; it is not cut to
  // 8 bits first, which would turn 256 into "minimized".
  int state = numbers[4];
  if (state != StateMinimized && state != StateMaximized)
    state = StateNormal;
  if (noMinimize && state == StateMinimized)
    state = StateNormal;
  setFramePosAndState(GPoint(numbers[0], numbers[1]), GDimension(numbers[2], numbers[3]), static_cast<BYTE>(state));
}

void GFrameWindow::setFramePosAndState(const GPoint& position, const GDimension& size, BYTE state)
{
  ULONG flags = SWP_SIZE | SWP_MOVE | SWP_SHOW;
  if (state == StateMinimized)
    flags |= SWP_MINIMIZE;
  else if (state == StateMaximized)
    flags |= SWP_MAXIMIZE;
  else
    flags |= SWP_RESTORE;
  (void)WinSetWindowPos(frameHandle(), NULLHANDLE, position.x, position.y, size.width, size.height, flags);
  (void)WinUpdateWindow(frameHandle());
}

BYTE GFrameWindow::getFrameState() const
{
  if (isMaximized())
    return StateMaximized;
  if (isMinimized())
    return StateMinimized;
  return StateNormal;
}

void GFrameWindow::queryFramePosAndState(GPoint& position, GDimension& size, BYTE& state) const
{
  state = getFrameState();
  const HWND frame = frameHandle();
  if (state == StateNormal) {
    SWP swp{};
    (void)WinQueryWindowPos(frame, &swp);
    position = GPoint(swp.x, swp.y);
    size = GDimension(swp.cx, swp.cy);
    return;
  }
  position = GPoint(WinQueryWindowUShort(frame, QWS_XRESTORE), WinQueryWindowUShort(frame, QWS_YRESTORE));
  size = GDimension(WinQueryWindowUShort(frame, QWS_CXRESTORE), WinQueryWindowUShort(frame, QWS_CYRESTORE));
}

void GFrameWindow::storeWindowPos(const char* section, const char* key)
{
  GPoint position;
  GDimension size;
  BYTE state = StateNormal;
  queryFramePosAndState(position, size, state);
  const GString value("%d %d %d %d %d",
                      GVArgs(position.x).add(position.y).add(size.width).add(size.height).add(int(state)));
  GProgram::GetProgram().getIniProperties().putString(section, key, value, true);
}
