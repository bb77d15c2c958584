// The frame's place in the settings: "x y width height state" under the key
// "Pos", in desktop coordinates (bottom-up), the state 0 minimized, 1 normal,
// 2 maximized; a minimized or maximized frame keeps its normal rectangle.

#include "quor/GProgram.h"
#include "quor/gui/GFrameWindow.h"
#include "quor/gui/GFramePlacement.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GSectionBag.h"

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

// The position comes last because restoreWindowPos shows the frame even for an unusable entry, so
// the bars are laid out before that. With autoStoreWindowPos off, nothing here restores the place.
void GFrameWindow::queryProfile(const GString& section)
{
  if (frameWin != nullptr)
    frameWin->queryProfile(section + "." + "Frame");
  if (titleBar != nullptr)
    titleBar->queryProfile(section + "." + "TitleBar");
  GWindow::queryProfile(section);
  // Sets the flag to the value it already has, for the sake of the layout and focus check that
  // setToolbarVisible runs.
  if (toolbar != nullptr)
    setToolbarVisible(isToolbarVisible());
  if (autoStoreWindowPos)
    restoreWindowPos(section, "Pos", true);
}

void GFrameWindow::restoreWindowPos(const GString& section, const GString& key, bool noMinimize)
{
  const GString value = GProgram::GetProgram().getIniProperties().getString(section, key, GString::Empty);
  GFramePlacement place;
  // A missing entry gives an empty text, which Parse refuses, and fitToScreen runs only on parsed
  // numbers. It changes place itself: on a 1024 by 768 screen "-700 100 800 600 1" gets x -534, so
  // that 266 pels stay in view.
  if (!GFramePlacement::Parse(value, place) ||
      !place.fitToScreen(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN),
                         WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR))) {
    setVisible(true);
    return;
  }
  // A state code outside the three is the normal state; it is not cut to
  // 8 bits first, which would turn 256 into "minimized".
  int state = place.state;
  if (state != StateMinimized && state != StateMaximized)
    state = StateNormal;
  // The stored rectangle is the normal one even for state 0, so changing the state alone is
  // enough.
  if (noMinimize && state == StateMinimized)
    state = StateNormal;
  setFramePosAndState(GPoint(place.x, place.y), GDimension(place.width, place.height), static_cast<BYTE>(state));
}

// Moves, sizes, shows and sets the state in one call; any state but minimized or maximized
// restores the frame.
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
  // Only in the normal state is the current rectangle the one to keep; otherwise the frame's
  // restore words hold it.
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

// Writes the fields in the order that Parse reads them: a normal frame at 10, 20 sized 640 by 480
// becomes "10 20 640 480 1".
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
