// ZIP reading: an archive of 100,000 entries and one 100 MB member is
// opened and its root listed, and the big member extracted, beside
// `unzip -l` and `unzip -p` of the same archive. The archive is made by
// Python's zipfile. Each side does the whole work: unzip is a process that
// reads the directory, so ours builds the archive object, reads the
// directory and destroys the object again; our extraction also writes its
// temporary file, where `unzip -p` writes to /dev/null. The methods run
// interleaved, a round of each at a time, and the medians are compared.
// The listing's goal is at most 0.8 times `unzip -l`.
//
// Usage: zip_bench [entries] [member-megabytes] [rounds]
#include <os2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "quor/exceptions/GException.h"
#include "quor/util/GLog.h"
#include "quor/vfs/GVfsZip.h"

namespace fs = std::filesystem;

namespace {

constexpr double ListingGoal = 0.8;

double Seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs a shell command and answers its wall time, or a negative value when
// it failed.
double TimeCommand(const std::string& command)
{
  auto start = std::chrono::steady_clock::now();
  int rc = std::system(command.c_str());
  double t = Seconds(start);
  return rc == 0 ? t : -1.0;
}

// A failed command counts as never finishing.
double Median(std::vector<double> times)
{
  if (times.empty())
    return 0.0;
  for (double& t : times) {
    if (t < 0)
      t = 1e9;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::string Os2Path(const fs::path& native)
{
  char buffer[4096];
  if (LxFromNativePath(native.c_str(), buffer, sizeof buffer) != NO_ERROR) {
    std::fprintf(stderr, "cannot map %s\n", native.c_str());
    std::exit(1);
  }
  return buffer;
}

}  // namespace

int main(int argc, char** argv)
{
  const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int megabytes = argc > 2 ? std::atoi(argv[2]) : 100;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
  GLog::SetFilterLevel(GLog::LOGGING_MAX);

  fs::path dir = fs::temp_directory_path() / ("tarvo-zipbench-" + std::to_string(::getpid()));
  fs::create_directories(dir / "tmp");
  const fs::path archive = dir / "bench.zip";
  {
    // The small entries go in shuffled order, as real archives hold them.
    std::ofstream script(dir / "make.py");
    script << "import zipfile,random,sys\n"
              "n,mb,path=int(sys.argv[1]),int(sys.argv[2]),sys.argv[3]\n"
              "names=['f%06d.txt'%i for i in range(n)]\n"
              "random.seed(1); random.shuffle(names)\n"
              "z=zipfile.ZipFile(path,'w',zipfile.ZIP_DEFLATED)\n"
              "for name in names: z.writestr(name,'entry '+name)\n"
              "random.seed(2); block=bytes(random.getrandbits(8) for _ in range(4096))\n"
              "text=b''.join(block[i:]+block[:i] for i in range(0,4096,16))\n"
              "with z.open('big.bin','w',force_zip64=False) as f:\n"
              "  left=mb*1024*1024\n"
              "  while left>0:\n"
              "    part=text[:left]; f.write(part); left-=len(part)\n"
              "z.close()\n";
  }
  std::printf("making %s: %d entries and a %d MB member...\n", archive.c_str(), entries, megabytes);
  const std::string make = "python3 '" + (dir / "make.py").string() + "' " + std::to_string(entries) + " " +
                           std::to_string(megabytes) + " '" + archive.string() + "'";
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "python3 could not make the archive\n");
    fs::remove_all(dir);
    return 1;
  }
  std::printf("archive: %.1f MB\n", static_cast<double>(fs::file_size(archive)) / (1024.0 * 1024.0));

  const std::string archivePath = Os2Path(archive);
  // The layer takes the Linux environment in OS/2 form when it is first
  // read, so TMP is set in Linux form.
  setenv("TMP", (dir / "tmp").c_str(), 1);
  const bool haveUnzip = std::system("command -v unzip >/dev/null 2>&1") == 0;
  if (!haveUnzip)
    std::printf("unzip is not installed: the comparison is skipped\n");

  std::vector<double> ourList, ourExtract, unzipList, unzipExtract;
  long listed = 0;
  try {
    for (int r = 0; r < rounds; r++) {
      auto start = std::chrono::steady_clock::now();
      {
        GVfsZip zip(archivePath.c_str());
        GFileItem item;
        listed = 0;
        int handle = zip.findFirst(item);
        if (handle != 0) {
          do
            listed++;
          while (zip.findNext(handle, item));
          zip.findClose(handle);
        }
      }
      ourList.push_back(Seconds(start));

      if (haveUnzip)
        unzipList.push_back(TimeCommand("unzip -l '" + archive.string() + "' >/dev/null"));

      start = std::chrono::steady_clock::now();
      long long extracted = 0;
      {
        GVfsZip zip(archivePath.c_str());
        GFileItem item;
        zip.findClose(zip.findFirst(item));
        GVfs::WorkStatus status;
        std::unique_ptr<GVfs::File> file(zip.preparePhysicalFile("big.bin", status, "bnch"));
        extracted = file ? status.getProgress() : -1;
      }
      ourExtract.push_back(Seconds(start));
      if (extracted != static_cast<long long>(megabytes) * 1024 * 1024) {
        std::fprintf(stderr, "extraction gave %lld bytes\n", extracted);
        fs::remove_all(dir);
        return 1;
      }

      if (haveUnzip)
        unzipExtract.push_back(TimeCommand("unzip -p '" + archive.string() + "' big.bin >/dev/null"));
    }
  } catch (GException& e) {
    std::fprintf(stderr, "%s\n", e.what());
    fs::remove_all(dir);
    return 1;
  }

  std::printf("median of %d interleaved rounds; each side opens, reads the directory and closes\n", rounds);
  std::printf("list root (%ld items):   GVfsZip %8.3f s", listed, Median(ourList));
  if (haveUnzip)
    std::printf("   unzip -l %8.3f s   ratio %.2f (goal at most %.2f)", Median(unzipList),
                Median(ourList) / Median(unzipList), ListingGoal);
  std::printf("\n");
  std::printf("extract %d MB:           GVfsZip %8.3f s", megabytes, Median(ourExtract));
  if (haveUnzip)
    std::printf("   unzip -p %8.3f s   ratio %.2f", Median(unzipExtract), Median(ourExtract) / Median(unzipExtract));
  std::printf("\n");
  fs::remove_all(dir);
  return 0;
}
