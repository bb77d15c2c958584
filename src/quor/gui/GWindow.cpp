// GWindow: the library object of a system window.
//
// Index:
//   1. Process-wide state: the statics, the window map, the ID counter
//   2. The window system in the threads: queues, delivery, discarded messages
//   3. Construction and destruction
//   4. Colours and font
//   5. The tree, names and owned windows
//   6. Messages out
//
// The rest of the class is in its hyphen files: GWindow-dispatch.cpp (the
// dispatch and the handlers), GWindow-input.cpp (mouse, timers, caret, keys
// and commands), GWindow-geometry.cpp (geometry, states, layout, painting
// requests, focus queries), GWindow-text.cpp (text, current font and
// colours, measures, the window profile), GWindow-menu.cpp (the popup menu
// and command states), GWindow-dialog.cpp (the window's part in a dialog)
// and GWindow-errors.cpp (the error check and the debug texts).

#include "quor/gui/GWindow.h"

#include <mutex>
#include <utility>
#include <unordered_map>
#include <unordered_set>

#include "os2/lxtest.h"
#include "quor/GProgram.h"
#include "quor/GThread.h"
#include "quor/exceptions/GAddComponentException.h"
#include "quor/exceptions/GIllegalArgumentException.h"
#include "quor/exceptions/GIllegalStateException.h"
#include "quor/exceptions/GNoSuchComponentException.h"
#include "quor/gui/GMenu.h"
#include "quor/gui/GWindow-private.h"
#include "quor/gui/event/GMouseListener.h"
#include "quor/gui/event/GUserMessage.h"
#include "quor/primitives/GVArgs.h"
#include "quor/resource/GAbstractCommand.h"
#include "quor/sys/GSystem.h"
#include "quor/sys/QuorSys_OS2.h"
#include "quor/util/GLog.h"

// --- 1. Process-wide state -----------------------------------------------------------

const GString GWindow::PrfItemName_Font("Font");
const GString GWindow::DesktopWindowName("!DESKTOP!");
const GString GWindow::SampleTextForAverageCharWidth(
    "0123456789AaaBbbCccDddEeeFffGggHhhIiiJjjKkkLllMmmNnnOooPppQqqRrrSssTttUuuVvvWwwXxxYyyZzz");
const GString GWindow::PrfItemName_FrgColor("FrgColor");
const GString GWindow::PrfItemName_BckColor("BckColor");
const GString GWindow::FontCourier("11.System VIO");
const GString GWindow::DefaultFont("9.WarpSans");
const GString GWindow::DefaultToolbarFont("8.Helv");

namespace gwindow {

std::unordered_map<HWND, GWindow*>& WindowMap()
{
  static std::unordered_map<HWND, GWindow*>* map = new std::unordered_map<HWND, GWindow*>();
  return *map;
}

namespace {

// The window IDs the library hands out: 1 to 0x7FFF, below the frame
// controls' IDs (FID_* from 0x8000), skipping an ID a sibling already
// holds once the counter has come round.
ULONG NextWindowID(HWND systemParent)
{
  static ULONG counter = 0;
  for (int tries = 0; tries < 0x7FFF; tries++) {
    counter = counter >= 0x7FFF ? 1 : counter + 1;
    if (WinWindowFromID(systemParent, counter) == NULLHANDLE)
      return counter;
  }
  return counter;
}

// The system colours the windows start with, read once.
const GColor& DefaultBackground()
{
  static const GColor color = GSystem::GetSystemColor(GSystem::SCID_DIALOGBACKGROUND);
  return color;
}

const GColor& DefaultForeground()
{
  static const GColor color = GSystem::GetSystemColor(GSystem::SCID_WINDOWTEXT);
  return color;
}

}  // namespace

// --- 2. The window system in the threads ---------------------------------------------

// The library messages whose parameters carry something that must not be
// lost with an undelivered message. A payload is registered while it is
// queued, so that a discarded message is recognised as the library's and
// not taken for another window's message of the same number.
std::mutex payloadLock;
std::unordered_set<const void*>& Payloads()
{
  static std::unordered_set<const void*>* set = new std::unordered_set<const void*>();
  return *set;
}

void RegisterPayload(const void* p)
{
  std::lock_guard<std::mutex> g(payloadLock);
  Payloads().insert(p);
}

bool TakePayload(const void* p)
{
  std::lock_guard<std::mutex> g(payloadLock);
  return Payloads().erase(p) != 0;
}

void ReleaseUndelivered(ULONG msg, MPARAM mp1, MPARAM mp2)
{
  switch (msg) {
  case GWindow::GM_USERMESSAGE_FROM_THREAD: {
    auto* params = static_cast<GThread::UMParams*>(PVOIDFROMMP(mp2));
    if (params != nullptr && TakePayload(params))
      params->sender.guiUserMessageWasDiscarded();
    break;
  }
  case GWindow::GM_USERMESSAGE: {
    auto* um = static_cast<GUserMessage*>(PVOIDFROMMP(mp1));
    if (um != nullptr && mp2 != 0 && TakePayload(um))
      delete um;
    break;
  }
  case GWindow::GM_ABSTRACTCOMMAND: {
    auto* cmd = static_cast<GAbstractCommand*>(PVOIDFROMMP(mp1));
    if (cmd != nullptr && mp2 == GWindow::CommandCopyOwned && TakePayload(cmd))
      delete cmd;
    break;
  }
  default:
    break;
  }
}

namespace {

void DiscardHook(const QMSG* q)
{
  if (q != nullptr)
    ReleaseUndelivered(q->msg, q->mp1, q->mp2);
}

class Deliverer : public GThread::GuiMessageDeliverer
{
public:
  virtual bool postUserMessage(GWindow& window, GUserMessage& um, GThread::UMParams& params) override
  {
    const HWND h = window.getHWND();
    if (h == NULLHANDLE)
      return false;
    RegisterPayload(&params);
    if (WinPostMsg(h, GWindow::GM_USERMESSAGE_FROM_THREAD, MPFROMP(&um), MPFROMP(&params)))
      return true;
    (void)TakePayload(&params);
    return false;
  }
};

void OpenQueue(ULONG& hab, ULONG& hmq)
{
  hab = WinInitialize(0);
  hmq = hab != NULLHANDLE ? WinCreateMsgQueue(hab, 0) : NULLHANDLE;
}

void CloseQueue(ULONG hab, ULONG hmq)
{
  if (hmq != NULLHANDLE)
    (void)WinDestroyMsgQueue(hmq);
  if (hab != NULLHANDLE)
    (void)WinTerminate(hab);
}

}  // namespace

}  // namespace gwindow

using namespace gwindow;

void GWindow::InstallWindowSystemHooks()
{
  static std::once_flag once;
  std::call_once(once, [] {
    static Deliverer deliverer;
    GThread::SetGuiMessageDeliverer(&deliverer);
    GThread::SetMessageQueueHooks(OpenQueue, CloseQueue);
    (void)LxSetDiscardHook(DiscardHook);
  });
}

HAB GWindow::GetHAB()
{
  if (QuorSys_OS2::MainHAB != NULLHANDLE)
    return QuorSys_OS2::MainHAB;
  return WinQueryAnchorBlock(HWND_DESKTOP);
}

// --- 3. Construction and destruction -------------------------------------------------

GWindow::WinEntry::~WinEntry() {}

GWindow::TimerData::~TimerData()
{
  if (autoDeleteUserData)
    delete userData;
}

void GWindow::setUpMembers()
{
  backgroundColor = DefaultBackground();
  foregroundColor = DefaultForeground();
  fontNameSize = DefaultFont;
}

GWindow::GWindow(const GString& name, const GString& constraints, GWindow* parent, GWindow* owner,
                 const GWindowClass& windowClass, ULONG winStyle, int options, const GColor& background,
                 const GColor& foreground, const GString& font)
    : windowClass(&windowClass), ownedModalWindows(1, -3), childrenByName(4, -3, false), children(4, -3),
      layoutConstraints(constraints)
{
  setUpMembers();
  init(name, parent, owner, winStyle, options, background, foreground, font);
}

GWindow::GWindow(const GWindowClass& windowClass, const GString& constraints, bool nativeY)
    : windowClass(&windowClass), ownedModalWindows(1, -3), childrenByName(4, -3, false), children(4, -3),
      nativeY(nativeY), layoutConstraints(constraints)
{
  setUpMembers();
}

GWindow::GWindow(const GString& name, HWND hwnd, int options)
    : windowClass(&GWindowClass::GENERIC), ownedModalWindows(1, -3), childrenByName(4, -3, false), children(4, -3)
{
  InstallWindowSystemHooks();
  setUpMembers();
  WindowMap()[hwnd] = this;
  setNativeYCoordinates((options & OPT_NATIVE_Y) != 0);
  this->options = options;
  isStatic_ = (options & OPT_NOT_STATIC) == 0;
  winEntry = new WinEntry(this);
  setName(name);
  this->hwnd = hwnd;
  defaultMsgProc = SubclassWindow(hwnd, GenericWindowProc);
  (void)WinSetWindowPtr(hwnd, QWL_USER, winEntry);
}

void GWindow::init(const GString& name, GWindow* parent, GWindow* owner, ULONG winStyle, int options,
                   const GColor& background, const GColor& foreground, const GString& font)
{
  // Identity, not value, marks a colour that is not given.
  if (&background != &GColor::UNDEFINED)
    backgroundColor = background;
  else
    backgroundColor = parent != nullptr ? parent->backgroundColor : DefaultBackground();
  if (&foreground != &GColor::UNDEFINED)
    foregroundColor = foreground;
  else
    foregroundColor = parent != nullptr ? parent->foregroundColor : DefaultForeground();
  if (!font.isEmpty())
    fontNameSize = font;
  else
    fontNameSize = parent != nullptr ? parent->fontNameSize : DefaultFont;
  setNativeYCoordinates((options & OPT_NATIVE_Y) != 0);
  createdByLibrary = true;
  this->name = name;
  this->options = options | (nativeY ? OPT_NATIVE_Y : 0);
  this->parent = parent;
  this->owner = owner;
  isStatic_ = (options & OPT_NOT_STATIC) == 0;
  winEntry = new WinEntry(this);
  resourceTable = parent != nullptr ? parent->getResourceTable() : nullptr;
  try {
    if ((options & OPT_NO_SYSTEM_WINDOW) == 0)
      createTheWindow(parent, owner, winStyle);
    setName(name);
    if (parent != nullptr)
      parent->addChildWindow(*this);
  } catch (...) {
    // No destructor runs for a window whose construction fails: its system
    // window must not outlive it and lead messages to a dead object.
    if (hwnd != NULLHANDLE)
      WindowMap().erase(hwnd);
    releaseSystemWindow();
    delete timers;
    timers = nullptr;
    delete winEntry;
    winEntry = nullptr;
    throw;
  }
}

void GWindow::createTheWindow(GWindow* parent, GWindow* owner, ULONG winStyle)
{
  InstallWindowSystemHooks();
  HWND systemParent = HWND_DESKTOP;
  if (parent != nullptr) {
    systemParent = parent->getHWND();
    if (systemParent == NULLHANDLE) {
      GTRACE_(GLog::PROD, GString("Possible error; parentWin->getHWND() returned null, this=\"%s\", parentWin=\"%s\"",
                                  GVArgs(name).add(parent->getFullName())));
      systemParent = HWND_DESKTOP;
    }
  }
  HWND systemOwner = HWND_DESKTOP;
  if (owner != nullptr) {
    systemOwner = owner->getHWND();
    if (systemOwner == NULLHANDLE) {
      GTRACE_(GLog::PROD, GString("Possible error; ownerWin->getHWND() returned null, this=\"%s\", ownerWin=\"%s\"",
                                  GVArgs(name).add(owner->getFullName())));
      systemOwner = HWND_DESKTOP;
    }
  }
  const HAB hab = GetHAB();
  windowClass->ensureRegistered(hab);
  (void)ClearLastSystemError();
  const ULONG id = NextWindowID(systemParent);
  HWND h = WinCreateWindow(systemParent, windowClass->getClassID(), "", winStyle, 0, 0, 0, 0, systemOwner, HWND_TOP, id,
                           windowClass->isPredefined() ? nullptr : winEntry, nullptr);
  if (h == NULLHANDLE) {
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
    gthrow_(GIllegalStateException("Internal error creating the window!"));
  }
  hwnd = h;
  WindowMap()[h] = this;
  if (windowClass->isPredefined())
    defaultMsgProc = SubclassWindow(h, GenericWindowProc);
  (void)WinSetWindowPtr(h, QWL_USER, winEntry);
  if (windowClass != &GWindowClass::SCROLLBAR) {
    setBackgroundColor(backgroundColor);
    setForegroundColor(foregroundColor);
    const int saved = options;
    options |= OPT_INITIAL_FONT;
    try {
      setFontNameSize(fontNameSize);
    } catch (...) {
      options = saved;
      throw;
    }
    options = saved;
  }
}

void GWindow::adoptSystemWindow(HWND h)
{
  hwnd = h;
  WindowMap()[h] = this;
  defaultMsgProc = SubclassWindow(h, GenericWindowProc);
  (void)WinSetWindowPtr(h, QWL_USER, winEntry);
}

void GWindow::releaseSystemWindow()
{
  if (hwnd == NULLHANDLE)
    return;
  destroyCaret_();
  (void)captureMouse(false);
  const HWND old = hwnd;
  if (defaultMsgProc != nullptr)
    (void)WinSubclassWindow(old, defaultMsgProc);
  (void)WinSetWindowPtr(old, QWL_USER, nullptr);
  hwnd = NULLHANDLE;
  if (createdByLibrary)
    (void)WinDestroyWindow(old);
}

GWindow::~GWindow()
{
  // The menu's windows are children of this one and must go while it is
  // whole; a menu that ends while it goes tells this window, which must no
  // longer reach it then.
  delete std::exchange(popupMenu, nullptr);
  if (hwnd != NULLHANDLE) {
    auto it = WindowMap().find(hwnd);
    if (it != WindowMap().end() && it->second == this)
      WindowMap().erase(it);
  }
  if (parent != nullptr)
    parent->removeChildWindow(*this);
  // The children outlive no registry of ours; they must not reach back.
  for (int i = 0; i < children.getCount(); i++)
    children.get(i).parent = nullptr;
  if (mouseListeners != nullptr) {
    mouseListeners->removeAll();
    delete mouseListeners;
    mouseListeners = nullptr;
  }
  // The system window goes before an owned parent or owner, whose
  // destruction would take it along and leave a dead handle behind.
  releaseSystemWindow();
  if (autoDeleteParent) {
    GWindow* p = parent;
    parent = nullptr;
    delete p;
  }
  if (autoDeleteOwner) {
    GWindow* o = owner;
    owner = nullptr;
    delete o;
  }
  setLayoutManager(nullptr, false);
  setBorder(nullptr, false);
  delete preferredSize;
  delete minimumSize;
  delete maximumSize;
  delete timers;
  timers = nullptr;
  delete winEntry;
  winEntry = nullptr;
  if (autoDeleteUserData)
    delete userData;
}

MRESULT GWindow::callDefaultMsgProc(const GWindowMessage& msg)
{
  if (hwnd == NULLHANDLE)
    return 0;
  if (defaultMsgProc != nullptr)
    return defaultMsgProc(hwnd, msg.getID(), msg.getParam1(), msg.getParam2());
  return WinDefWindowProc(hwnd, msg.getID(), msg.getParam1(), msg.getParam2());
}

PFNWP GWindow::SubclassWindow(HWND hwnd, PFNWP proc)
{
  return WinSubclassWindow(hwnd, proc);
}

void GWindow::setNativeYCoordinates(bool flag)
{
  nativeY = flag;
  if (flag)
    options |= OPT_NATIVE_Y;
  else
    options &= ~OPT_NATIVE_Y;
}

int GWindow::convertY(int y) const
{
  if (nativeY)
    return y;
  return getWindowSize().height - y - 1;
}

void GWindow::setOwnerWindow(GWindow* newOwner, bool autoDelete)
{
  if (autoDeleteOwner && owner != nullptr && owner != newOwner)
    delete owner;
  owner = newOwner;
  autoDeleteOwner = autoDelete;
  if (hwnd == NULLHANDLE)
    return;
  const HWND h = newOwner != nullptr ? newOwner->getHWND() : NULLHANDLE;
  if (WinQueryWindow(hwnd, QW_OWNER) != h)
    (void)WinSetOwner(hwnd, h);
}

GWindow& GWindow::getComponentByID(const GString& id)
{
  return getChildWindow(id);
}

// --- 4. Colours and font -------------------------------------------------------------

void GWindow::setBackgroundColor(const GColor& color)
{
  if (hwnd == NULLHANDLE)
    return;
  ULONG rgb = static_cast<ULONG>(color.getRGB());
  (void)WinSetPresParam(hwnd, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
}

void GWindow::setForegroundColor(const GColor& color)
{
  if (hwnd == NULLHANDLE)
    return;
  ULONG rgb = static_cast<ULONG>(color.getRGB());
  (void)WinSetPresParam(hwnd, PP_FOREGROUNDCOLOR, sizeof rgb, &rgb);
}

void GWindow::setFontNameSize(const GString& font)
{
  if (hwnd == NULLHANDLE || font.isEmpty())
    return;
  (void)WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(font.length()) + 1,
                        const_cast<char*>(font.cstring()));
}

// --- 5. The tree, names and owned windows --------------------------------------------

void GWindow::setName(const GString& newName)
{
  if (newName == DesktopWindowName)
    gthrow_(GAddComponentException(GString("Window-name is reserved: %s", GVArgs(newName)).cstring()));
  GString n = newName;
  if (n.isEmpty()) {
    if (parent == nullptr) {
      n = DesktopWindowName;
    } else {
      do {
        parent->childNameCounter++;
        n = GString("##") + parent->childNameCounter;
      } while (parent->childrenByName.containsKey(n));
    }
  }
  name = n;
  // A trace written while the system window was being made may have
  // computed the full name before the window had its name.
  fullName.clear();
}

const GString& GWindow::getFullName()
{
  if (fullName.isEmpty()) {
    for (GWindow* w = this; w != nullptr; w = w->parent) {
      const GString n = w->getName();
      if (n == DesktopWindowName)
        break;
      if (!fullName.isEmpty())
        fullName.insert('.', 0);
      fullName.insert(n, 0);
    }
  }
  return fullName;
}

void GWindow::addChildWindow(GWindow& child)
{
  const GString n = child.getName();
  if (!childrenByName.put(n, &child, false))
    gthrow_(GAddComponentException(GString("Window-name already in use: %s", GVArgs(n)).cstring()));
  children.add(&child, false);
}

void GWindow::removeChildWindow(GWindow& child)
{
  const GString n = child.getName();
  if (childrenByName.get(n) == &child)
    (void)childrenByName.remove(n);
  const int index = children.indexOf(&child);
  if (index >= 0)
    children.remove(index, 1, false);
}

void GWindow::setParentWindow(GWindow* newParent)
{
  if (newParent != nullptr && isDescendant(*newParent))
    gthrow_(GIllegalArgumentException("Already a descendant of the specified parent."));
  if (parent != nullptr)
    parent->removeChildWindow(*this);
  parent = newParent;
  if (newParent != nullptr)
    newParent->addChildWindow(*this);
  if (hwnd != NULLHANDLE) {
    const HWND h = newParent != nullptr && newParent->getHWND() != NULLHANDLE ? newParent->getHWND() : HWND_DESKTOP;
    (void)WinSetParent(hwnd, h, TRUE);
  }
}

GWindow& GWindow::getChildWindow(int index) const
{
  if (index < 0 || index >= children.getCount())
    gthrow_(GNoSuchComponentException(GString("Index: %d", GVArgs(index)).cstring()));
  return children.get(index);
}

GWindow& GWindow::getChildWindow(const GString& childName) const
{
  GWindow* w = childrenByName.get(childName);
  if (w == nullptr)
    gthrow_(GNoSuchComponentException(GString("Name: %s", GVArgs(childName)).cstring()));
  return *w;
}

bool GWindow::isDescendant(const GWindow& w) const
{
  for (const GWindow* p = this; p != nullptr; p = p->parent)
    if (p == &w)
      return true;
  return false;
}

bool GWindow::isParentOf(HWND h) const
{
  if (hwnd == NULLHANDLE)
    return false;
  for (int depth = 0; h != NULLHANDLE && depth < 4096; depth++) {
    if (h == hwnd)
      return true;
    h = WinQueryWindow(h, QW_PARENT);
  }
  return false;
}

bool GWindow::containsFocusedWindow() const
{
  return isParentOf(WinQueryFocus(HWND_DESKTOP));
}

bool GWindow::hasFocus() const
{
  const bool focus = hwnd != NULLHANDLE && WinQueryFocus(HWND_DESKTOP) == hwnd;
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
  return focus;
}

void GWindow::grabFocus(bool)
{
  if (GLog::Filter(GLog::DEBUG))
    logTrace(__FILE__, __LINE__, __PRETTY_FUNCTION__, GString::Empty);
  (void)WinSetFocus(HWND_DESKTOP, hwnd);
  if (GLog::Filter(GLog::TEST))
    CheckSystemErrorLevel(this, __FILE__, __LINE__);
}

GWindow& GWindow::getTopLevelWindow()
{
  GWindow* w = this;
  while (w->parent != nullptr)
    w = w->parent;
  return *w;
}

GWindow* GWindow::GetWindowFromHWND(HWND h)
{
  void* word = WinQueryWindowPtr(h, QWL_USER);
  if (word == nullptr)
    return nullptr;
  auto it = WindowMap().find(h);
  if (it == WindowMap().end() || it->second == nullptr)
    return nullptr;
  // Word 0 of a system window may hold someone else's data.
  return it->second->winEntry == word ? it->second : nullptr;
}

void GWindow::addOwnedWindow(GWindow& w)
{
  for (int i = ownedModalWindows.getCount() - 1; i >= 0; i--)
    if (&ownedModalWindows.get(i) == &w)
      gthrow_(GIllegalStateException("The specified window is already owned by this window!"));
  ownedModalWindows.add(&w, false);
}

void GWindow::removeModalDialog(GWindow& w)
{
  for (int i = ownedModalWindows.getCount() - 1; i >= 0; i--) {
    if (&ownedModalWindows.get(i) == &w) {
      ownedModalWindows.remove(i, 1, false);
      return;
    }
  }
}

GWindow* GWindow::getFirstVisibleOwnedWindow() const
{
  for (int i = 0; i < ownedModalWindows.getCount(); i++)
    if (ownedModalWindows.get(i).isVisible())
      return &ownedModalWindows.get(i);
  return nullptr;
}

void GWindow::setUserData(GObject* data, bool autoDelete)
{
  if (autoDeleteUserData && userData != nullptr && userData != data)
    delete userData;
  userData = data;
  autoDeleteUserData = autoDelete;
}

GResourceTable* GWindow::getResourceTable() const
{
  if (resourceTable != nullptr)
    return resourceTable;
  if (parent != nullptr)
    return parent->getResourceTable();
  try {
    return &GProgram::GetProgram().getResourceTable();
  } catch (GIllegalStateException&) {
    return nullptr;
  }
}

bool GWindow::isExecuting() const
{
  const GWindow* top = this;
  while (top->parent != nullptr)
    top = top->parent;
  // A top-level window that does not override the question answers no
  // rather than asking itself again.
  return top != this ? top->isExecuting() : false;
}

GWindow& GWindow::GetHiddenDummy()
{
  static GWindow* dummy = nullptr;
  // The system window dies with the message queue of its thread; a window
  // system set up again (as each test does) gets a dummy of its own. The old
  // object stays: windows parked below it may still name it.
  if (dummy == nullptr || !WinIsWindow(GetHAB(), dummy->getHWND()) || GetWindowFromHWND(dummy->getHWND()) != dummy)
    dummy = new GWindow("{HiddenDummy}", GString::Empty, nullptr, nullptr, GWindowClass::GENERIC, 0, OPT_NATIVE_Y,
                        GColor::UNDEFINED, GColor::UNDEFINED, GString::Empty);
  return *dummy;
}

USHORT GWindow::getWindowID() const
{
  return hwnd != NULLHANDLE ? WinQueryWindowUShort(hwnd, QWS_ID) : 0;
}

ERRORID GWindow::ClearLastSystemError()
{
  return WinGetLastError(GetHAB());
}

// --- 6. Messages out -----------------------------------------------------------------

void GWindow::postMessage(ULONG id, MPARAM mp1, MPARAM mp2) const
{
  (void)WinPostMsg(hwnd, id, mp1, mp2);
}

MRESULT GWindow::sendMessage(ULONG id, MPARAM mp1, MPARAM mp2) const
{
  return WinSendMsg(hwnd, id, mp1, mp2);
}

void GWindow::postUserMessage(GUserMessage* msg, bool autoDelete)
{
  if (msg == nullptr)
    return;
  if (autoDelete)
    RegisterPayload(msg);
  if (!WinPostMsg(hwnd, GM_USERMESSAGE, MPFROMP(msg), autoDelete ? 1 : 0) && autoDelete && TakePayload(msg))
    delete msg;
}

void GWindow::postUserMessage(const GString& msgName)
{
  postUserMessage(new GUserMessage(msgName), true);
}

void GWindow::postUserMessage(const GString& msgName, GObject* param2, bool autoDeleteParam2)
{
  GUserMessage* um = new GUserMessage(msgName, param2);
  um->setAutoDeleteParam2(autoDeleteParam2);
  postUserMessage(um, true);
}

bool GWindow::sendUserMessage(GUserMessage& msg)
{
  GWindowMessage m(GM_USERMESSAGE, MPFROMP(&msg), 0);
  return handleWindowMessage(m) != 0;
}

bool GWindow::sendUserMessage(const GString& msgName, GObject* param2)
{
  GUserMessage um(msgName, param2);
  return sendUserMessage(um);
}
