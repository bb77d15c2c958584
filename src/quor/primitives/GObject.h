#ifndef GOBJECT_H
#define GOBJECT_H

class GString;
class GCriticalSection;
class GEventSemaphore;

// The root of nearly every class. Its monitor (a lock and an event) exists only
// after first use, so an object that nobody synchronises on costs two null words.
class GObject
{
private:
  GCriticalSection* monitorLock = nullptr;
  GEventSemaphore* monitorEvent = nullptr;

public:
  GObject();
  GObject(const GObject& src);  // never copies or shares the monitor
  virtual ~GObject();

  virtual GObject& operator=(const GObject& src);
  virtual int compareObj(const GObject& obj) const;
  virtual bool equals(const GObject& obj) const;
  virtual void finalize();
  virtual int hashCode() const;
  virtual GString toString() const;

  GString getStringForm() const;

  void enterMonitor();
  void exitMonitor();
  void wait();
  void notifyAll();

  // For tests and diagnostics: whether the lazily created parts exist yet.
  bool hasMonitorLock() const { return monitorLock != nullptr; }
  bool hasMonitorEvent() const { return monitorEvent != nullptr; }
};

// Scope guard of a synchronised block on an object's monitor.
class GSynchronizer
{
private:
  GObject* obj;

public:
  explicit GSynchronizer(GObject* obj);
  ~GSynchronizer();
  GSynchronizer(const GSynchronizer&) = delete;
  GSynchronizer& operator=(const GSynchronizer&) = delete;
};

#endif
