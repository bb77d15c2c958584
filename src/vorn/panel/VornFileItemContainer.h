#ifndef VORNFILEITEMCONTAINER_H
#define VORNFILEITEMCONTAINER_H

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "quor/vfs/GVfs.h"
#include "vorn/panel/VornFileItem.h"
#include "vorn/panel/VornFilePanelFilterOptions.h"
#include "vorn/panel/VornFilePanelSortOptions.h"

// The items of one panel's directory: reading them through a file system
// with the panel's filter, measuring them, keeping tags across a re-read of
// the same directory, and sorting them by the panel's four keys.
//
// Index:
//   1. Reading
//   2. Sorting
//   3. Access
class VornFileItemContainer
{
public:
  // Names of one read, one block after another; a name never moves, so an
  // item keeps a plain pointer to it.
  class NamePool
  {
  private:
    static constexpr size_t BlockSize = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<std::unique_ptr<char[]>> large;
    size_t used = BlockSize;
    size_t bytes = 0;

  public:
    // A NUL-terminated copy of the two parts, joined.
    const char* add(const char* a, int lengthA, const char* b, int lengthB);
    void clear();
    // The bytes held, blocks counted whole.
    size_t getAllocatedBytes() const { return bytes; }
  };

  // What a read needs to know and to tell.
  struct ReadContext {
    GVfs* vfs = nullptr;
    // At a local drive's root there is no "..".
    bool atRoot = false;
    const VornFilePanelFilterOptions* filter = nullptr;
    // Widths of the 256 byte values; a UTF-8 character counts once, by its
    // first byte.
    const int* charWidths = nullptr;
    // Added to every item's width: the option "addToItemWidth", the icon
    // column when icons are shown.
    int extraItemWidth = 0;
    int hiddenIndicatorWidth = 0;
    // Polled after each entry; a true answer ends the read.
    std::function<bool()> isStopRequested{};
    // "STARTING_FINDFIRST", "FINISHED_FINDFIRST", "NOW_SORTING".
    std::function<void(const char*)> sendEvent{};
  };

  // What a read measured.
  struct ReadResult {
    int maxNameWidth = 0;
    int maxExtWidth = 0;
    int numTagged = 0;
    unsigned long long sizeTagged = 0;
  };

  enum : int { READSTATE_FINDFIRST = 0, READSTATE_READING = 1, READSTATE_SORTING = 2 };

private:
  std::vector<VornFileItem> items;
  NamePool pool;
  GString lastReadPath;
  std::atomic<int> readState{READSTATE_FINDFIRST};
  // Handed to the file system's search, which may poll the one and count
  // in the other while the progress dialog reads them.
  bool cancelRequested = false;
  int preloadCount = 0;
  std::atomic<int> readCount{0};

public:
  VornFileItemContainer();
  ~VornFileItemContainer();
  VornFileItemContainer(const VornFileItemContainer&) = delete;
  VornFileItemContainer& operator=(const VornFileItemContainer&) = delete;

  // --- 1. Reading --------------------------------------------------------------------

  // Replaces the items with the entries of the file system's current
  // directory. Tags of the previous items survive when path equals the path
  // of the last read (tagged says how many there were). Exceptions of the
  // file system pass through with the items read so far kept.
  ReadResult read(const ReadContext& context, const GString& path, int tagged);
  // The width of a name as the brief and wide views show it.
  static int MeasureBytes(const char* text, int length, const int* charWidths);
  const GString& getLastReadPath() const { return lastReadPath; }
  void forgetLastReadPath() { lastReadPath.clear(); }
  int getReadState() const { return readState.load(); }
  void setReadState(int state) { readState.store(state); }
  // Items read so far, for the progress dialog on the other thread.
  int getReadCount() const { return readCount.load(); }
  int getPreloadCount() const;
  void requestCancel();

  // --- 2. Sorting --------------------------------------------------------------------

  void sort(const VornFilePanelSortOptions& options);
  // ".." first, then the four keys in order.
  static int CompareItems(const VornFileItem& a, const VornFileItem& b, const VornFilePanelSortOptions& options);
  // One key; out-of-range keys compare equal.
  static int CompareItems_(const VornFileItem& a, const VornFileItem& b, const VornFilePanelSortOptions& options,
                           int keyIndex);

  // --- 3. Access ---------------------------------------------------------------------

  int getItemCount() const { return static_cast<int>(items.size()); }
  // Throws GArrayIndexOutOfBoundsException outside the list.
  VornFileItem& getItem(int index);
  const VornFileItem& getItem(int index) const;
  // The index of the item of that exact name, or -1.
  int findItem(const GString& fileName) const;
  // Gives the item a name kept in this container's pool; the order is the
  // caller's concern.
  void renameItem(int index, const GString& name, const GString& extension);
  void freeItems();
  void freeItemIcons();
  size_t getNamePoolBytes() const { return pool.getAllocatedBytes(); }
  // The item array's block, its spare capacity included.
  size_t getItemBytes() const { return items.capacity() * sizeof(VornFileItem); }

private:
  void add(const GFileItem& entry, const char* name, int nameLength, const char* ext, int extLength,
           const ReadContext& context, ReadResult& result);
};

#endif
