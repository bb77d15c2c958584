#include "quor/primitives/GObject.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "quor/primitives/GString.h"
#include "quor/util/GCriticalSection.h"
#include "quor/util/GEventSemaphore.h"

namespace {

// Guards the creation of every object's monitor lock and event. It is never
// destroyed: objects with static storage may be synchronised on, and
// destroyed, after any other static object is gone.
GCriticalSection& CreationLock()
{
  static GCriticalSection* lock = [] {
    GSemaphoreTraceGuard noTrace;
    return new GCriticalSection();
  }();
  return *lock;
}

// Holds the creation lock. Nothing is traced while it is held, so the lock
// never waits for the log's monitor, which another thread may hold while it
// creates a monitor of its own.
class CreationSection
{
private:
  GSemaphoreTraceGuard noTrace;

public:
  CreationSection() { CreationLock().enter(); }
  ~CreationSection() { CreationLock().exit(); }
  CreationSection(const CreationSection&) = delete;
  CreationSection& operator=(const CreationSection&) = delete;
};

}  // namespace

GObject::GObject() {}

GObject::GObject(const GObject&) {}

GObject::~GObject()
{
  delete monitorLock;
  monitorLock = nullptr;
  delete monitorEvent;
  monitorEvent = nullptr;
}

GObject& GObject::operator=(const GObject&)
{
  return *this;
}

int GObject::compareObj(const GObject& obj) const
{
  return toString().compare(obj.toString());
}

bool GObject::equals(const GObject& obj) const
{
  return this == &obj;
}

void GObject::finalize()
{
  this->~GObject();
}

int GObject::hashCode() const
{
  return static_cast<int>(reinterpret_cast<uintptr_t>(this));
}

GString GObject::toString() const
{
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  GString text(128);
  text += (status == 0 && demangled != nullptr) ? demangled : mangled;
  std::free(demangled);
  char address[32];
  std::snprintf(address, sizeof(address), "#0x%llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)));
  text += address;
  return text;
}

GString GObject::getStringForm() const
{
  return toString();
}

void GObject::enterMonitor()
{
  GCriticalSection* lock;
  {
    CreationSection section;
    if (monitorLock == nullptr)
      monitorLock = new GCriticalSection();
    lock = monitorLock;
  }
  lock->enter();
}

void GObject::exitMonitor()
{
  // Only a thread that has entered the monitor may leave it, and that thread
  // created or saw the lock, so it needs no creation lock to read it.
  if (monitorLock != nullptr)
    monitorLock->exit();
}

void GObject::wait()
{
  GEventSemaphore* event;
  {
    CreationSection section;
    if (monitorEvent == nullptr)
      monitorEvent = new GEventSemaphore();
    event = monitorEvent;
  }
  (void)event->wait();
}

void GObject::notifyAll()
{
  GEventSemaphore* event;
  {
    // Read under the creation lock: a waiter may be creating the event now.
    CreationSection section;
    event = monitorEvent;
  }
  if (event != nullptr)
    event->notifyAll();
}

GSynchronizer::GSynchronizer(GObject* obj) : obj(obj)
{
  if (obj != nullptr)
    obj->enterMonitor();
}

GSynchronizer::~GSynchronizer()
{
  if (obj != nullptr)
    obj->exitMonitor();
}
