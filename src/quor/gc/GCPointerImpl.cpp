#include "quor/gc/GCPointerImpl.h"

#include <cstddef>

#include "quor/exceptions/GNullPointerException.h"
#include "quor/gc/GCImpl.h"

// Every change of a pointer holds the collector's lock, so that a collection
// and other threads always see root counts, cells and bitmaps whole.

GCPointerImpl::GCPointerImpl(const void* target, GObject* finalizable)
{
  // Read before anything is stored here: only the untouched fill pattern of
  // collectable memory makes this pointer a member.
  bool fresh = GCImpl::IsFreshMemory(this);
  GCImpl& gc = GCImpl::Instance();
  GSynchronizer lock(&gc);
  GCImpl::Header* container = fresh ? gc.findContainer(this) : nullptr;
  attach(container != nullptr, target, finalizable);
  if (container != nullptr) {
    size_t offset =
        static_cast<size_t>(reinterpret_cast<const char*>(this) - reinterpret_cast<const char*>(container + 1));
    unsigned char* bitmap = reinterpret_cast<unsigned char*>(container + 1) + container->size;
    bitmap[offset / 8] = static_cast<unsigned char>(bitmap[offset / 8] | (0x80u >> (offset % 8)));
  }
}

GCPointerImpl::GCPointerImpl(const GCPointerImpl& src) : GCPointerImpl(src.getTarget(), nullptr) {}

GCPointerImpl& GCPointerImpl::operator=(const GCPointerImpl& src)
{
  if (this != &src)
    assign(src.getTarget(), nullptr);
  return *this;
}

GCPointerImpl::~GCPointerImpl()
{
  GSynchronizer lock(&GCImpl::Instance());
  detach();
}

void GCPointerImpl::assign(const void* target, GObject* finalizable)
{
  GSynchronizer lock(&GCImpl::Instance());
  GCImpl::Header* current = GCImpl::HeaderOfCell(cell);
  GCImpl::Header* next = target != nullptr ? GCImpl::FindHeader(target) : GCImpl::HeaderOfCell(GCImpl::NullRootCell());
  if (next == current)
    return;
  bool member = GCImpl::IsMemberCell(cell);
  detach();
  attach(member, target, finalizable);
}

void* GCPointerImpl::derefTarget() const
{
  void* target = getTarget();
  if (target == nullptr)
    gthrow_(GNullPointerException(""));
  return target;
}

bool GCPointerImpl::isRoot() const
{
  return !GCImpl::IsMemberCell(cell);
}

void GCPointerImpl::attach(bool member, const void* target, GObject* finalizable)
{
  if (target == nullptr) {
    cell = member ? GCImpl::NullMemberCell() : GCImpl::NullRootCell();
    return;
  }
  GCImpl::Header* header = GCImpl::FindHeader(target);
  bool firstBinding = header->memberCell == 0;
  if (firstBinding) {
    header->finalizable = finalizable;
    header->rootCell = reinterpret_cast<uintptr_t>(header + 1);
    header->memberCell = header->rootCell;
  }
  if (member) {
    cell = &header->memberCell;
  } else {
    cell = &header->rootCell;
    header->rootCount++;
  }
  // The allocation kept the object alive until now; from here on only its
  // pointers do.
  if (firstBinding)
    header->rootCount--;
}

void GCPointerImpl::detach()
{
  if (GCImpl::IsMemberCell(cell)) {
    cell = GCImpl::NullMemberCell();
    return;
  }
  GCImpl::Header* header = GCImpl::HeaderOfCell(cell);
  if (cell != GCImpl::NullRootCell() && header->rootCount > 0)
    header->rootCount--;
  cell = GCImpl::NullRootCell();
}
