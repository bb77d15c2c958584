/*
 * Gets a physical file for the panel's current item and stores it on the item, which answers later
 * requests. If the file system needs preparation, prepareCurItem runs the extraction on the worker
 * thread behind a modal dialog; otherwise it calls the same prepare() on its own thread. The
 * worker hands its file over in result, and the caller takes it once workModal has returned. The
 * dialog callbacks share workStatus with the extraction: progress comes out of it and a cancel
 * request goes in.
 */
#include "vorn/panel/VornVfsFilePreparator.h"

#include "os2.h"
#include "quor/GProgram.h"
#include "quor/gui/GDialogPanel.h"
#include "quor/gui/GProgressBar.h"
#include "quor/primitives/GVArgs.h"
#include "quor/util/GEnvironment.h"
#include "quor/util/GLog.h"
#include "vorn/panel/VornFileItem.h"
#include "vorn/panel/VornFilePanel.h"

namespace {

GString& PrivateDir()
{
  static GString dir;
  return dir;
}

GString NewPrivateDir(const GString& parent, const char* prefix)
{
  char buffer[CCHMAXPATH] = "";
  if (LxCreatePrivateDir(parent.cstring(), prefix, buffer, sizeof(buffer)) != NO_ERROR)
    return GString::Empty;
  return GString(buffer);
}

// A copy in a directory of its own: both go when the copy is deleted.
class PrivateCopy : public GVfs::File
{
private:
  GString directory;

public:
  PrivateCopy(const GString& virtualName, const GString& path, const GString& directory)
      : GVfs::File(virtualName, path, false, true), directory(directory)
  {}
  virtual ~PrivateCopy() override
  {
    (void)GFile::RemoveFile(physicalPath, false);
    // The base destructor runs after this body and must not go for a file that is already removed.
    // The file goes before the directory, which has to be empty to be removed.
    deleteOnDestroy = false;
    (void)GFile::RemoveDirectory(directory, false);
  }
};

}  // namespace

VornVfsFilePreparator::VornVfsFilePreparator(VornFilePanel& panel)
    : GWorkerThread("DlgVfsPrepareFile", MonitorMillis, nullptr, false, "WorkerThread%d"), panel(&panel),
      vfs(&panel.vfsStack.top())
{}

VornVfsFilePreparator::~VornVfsFilePreparator()
{
  delete result;
}

int VornVfsFilePreparator::ProgressPerMille(long long done, unsigned long long size)
{
  if (size == 0 || done <= 0)
    return 0;
  // The test above has dealt with negative counts, which would turn into huge values here.
  const unsigned long long d = static_cast<unsigned long long>(done);
  if (d >= size)
    return 1000;
  // Beyond this size d * 1000 would overflow.
  if (size > 0xFFFFFFFFFFFFFFFFULL / 1000)
    return static_cast<int>(d / (size / 1000));
  // For example, 1500 of 6000 bytes give 250.
  return static_cast<int>(d * 1000 / size);
}

GString VornVfsFilePreparator::SafeCopyName(const GString& memberName)
{
  // Both separators count: "docs/a\b.txt" gives "b.txt", while "docs/" leaves nothing and is
  // answered with the empty string.
  int start = 0;
  for (int i = 0; i < memberName.length(); i++)
    if (memberName[i] == '/' || memberName[i] == '\\')
      start = i + 1;
  GString name = memberName.substring(start);
  if (name.isEmpty() || name == "." || name == "..")
    return GString::Empty;
  return name;
}

GString VornVfsFilePreparator::GetPrivateDirectory()
{
  GString& dir = PrivateDir();
  if (dir.isEmpty()) {
    // The copies of the run go where the file system put them at first, so
    // that moving them is a rename on one file system.
    const GString parent = GFile::GetTemporaryDirectory();
    // A failed attempt leaves dir empty, so the next call tries again.
    if (!parent.isEmpty())
      dir = NewPrivateDir(parent, "tarvo-");
  }
  return dir;
}

void VornVfsFilePreparator::RemovePrivateDirectory()
{
  GString& dir = PrivateDir();
  if (dir.isEmpty())
    return;
  // Each copy removes itself and its directory with its panel item; what
  // is left is the empty directory.
  (void)GFile::RemoveDirectory(dir, false);
  dir.clear();
}

GVfs::File* VornVfsFilePreparator::prepareCurItem(GWindow& owner)
{
  VornFileItem* item = panel->getCurItem();
  if (item == nullptr)
    return nullptr;
  if (item->getPreparedFile() != nullptr)
    return item->getPreparedFile();
  // Name and size are set before the worker starts, because prepare() and the progress callback
  // read them.
  itemSize = item->size;
  itemName = item->getFileName();
  GVfs::File* file = nullptr;
  if (vfs->needsPhysicalFilePreparation()) {
    (void)workModal(owner, DialogDelayMillis);
    file = moveToPrivateDirectory(result);
    // The item takes over the file below; a pointer left here would be deleted a second time by
    // the destructor.
    result = nullptr;
  } else {
    file = prepare();
  }
  item->setPreparedFile(file);
  return file;
}

GVfs::File* VornVfsFilePreparator::prepare()
{
  return vfs->preparePhysicalFile(itemName, workStatus, "vn-");
}

GVfs::File* VornVfsFilePreparator::moveToPrivateDirectory(GVfs::File* file) const
{
  // Null, directories and files that are not ours to delete, such as a local file itself, pass
  // through unmoved.
  if (file == nullptr || !file->deleteOnDestroy || file->isDirectory)
    return file;
  const GString name = SafeCopyName(file->virtualName);
  const GString root = GetPrivateDirectory();
  if (name.isEmpty() || root.isEmpty())
    return file;
  // A directory for each copy lets members with equal last names, such as a/readme and b/readme,
  // exist side by side.
  const GString dir = NewPrivateDir(root, "m");
  if (dir.isEmpty())
    return file;
  const GString target = dir + "\\" + name;
  const APIRET rc = GFile::MoveFile(file->physicalPath, target, true);
  if (rc != NO_ERROR) {
    GTRACE_(GLog::PROD,
            GString("Could not move %s to %s: %d", GVArgs(file->physicalPath).add(target).add(static_cast<int>(rc))));
    (void)GFile::RemoveDirectory(dir, false);
    return file;
  }
  auto* copy = new PrivateCopy(file->virtualName, target, dir);
  // The old object must not remove the file it no longer names.
  file->deleteOnDestroy = false;
  delete file;
  return copy;
}

void VornVfsFilePreparator::runTheWorkerThread(GWorkerThread&)
{
  result = prepare();
}

void VornVfsFilePreparator::onWorkerThreadInitDialog(GWorkerThread&, GDialogPanel& monitor)
{
  if (auto* bar = dynamic_cast<GProgressBar*>(&monitor.getComponentByID("ProgBar"))) {
    bar->setMinValue(0);
    bar->setMaxValue(1000);
    bar->setCurrentValue(0);
  }
}

void VornVfsFilePreparator::onWorkerThreadUpdateMonitor(GWorkerThread&, GDialogPanel& monitor)
{
  if (auto* bar = dynamic_cast<GProgressBar*>(&monitor.getComponentByID("ProgBar")))
    bar->setCurrentValue(ProgressPerMille(workStatus.getProgress(), itemSize));
}

void VornVfsFilePreparator::onWorkerThreadCommand(GWorkerThread&, GDialogPanel& monitor, const GString& cmdID)
{
  if (cmdID != "DLG_CANCEL")
    return;
  // This is a request and does not stop the thread; the disabled button shows that it was taken.
  workStatus.requestCancel();
  monitor.setComponentEnabled("DLG_CANCEL", false);
}
