// DosGetMessage from a table of our own texts. OS/2 reads its messages from a
// message file; there is none here, so every return code the program can
// meet has its text in this table, phrased as a system message and ending in
// CR LF like one.

#include <cstring>

#include "os2/dosmisc.h"

namespace os2 {
namespace {

// Turns a message number into its text and writes it to the caller's buffer, with insertion texts
// filled in and CR LF at the end. DosGetMessage checks its arguments, gets the text from FindText
// by binary search in a constant table, and passes it piece by piece through an Output, which
// keeps the bounds and remembers whether anything was cut off. Nothing is kept between calls, so
// threads can use it at the same time with buffers of their own.
struct Message {
  ULONG number;
  const char* text;
};

// Sorted by number.
constexpr Message MessageTable[] = {
    {1, "The function is not valid for this device or file system."},
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file because too many files are open."},
    {5, "Access is denied."},
    {6, "The handle is not valid."},
    {8, "There is not enough memory to complete the operation."},
    {12, "The access code is not valid."},
    {13, "The data is not valid."},
    {15, "The system cannot find the drive specified."},
    {16, "The current directory of a drive cannot be removed."},
    {17, "The file cannot be moved to a different disk drive."},
    {18, "There are no more files."},
    {19, "The disk is write-protected."},
    {21, "The drive is not ready."},
    {23, "The data on the disk cannot be read correctly."},
    {25, "The drive cannot locate a specific area or track on the disk."},
    {26, "The disk cannot be accessed by this file system."},
    {29, "The system cannot write to the specified device."},
    {30, "The system cannot read from the specified device."},
    {31, "A device attached to the system is not working properly."},
    {32, "The file is in use by another process and cannot be shared."},
    {33, "A part of the file is locked by another process."},
    {36, "The sharing buffer has run out of space."},
    {38, "The end of the file has been reached."},
    {39, "The disk is full."},
    {50, "The request is not supported."},
    {53, "The network path was not found."},
    {65, "Network access is denied."},
    {80, "The file already exists."},
    {82, "The directory or file cannot be created."},
    {87, "A parameter is not correct."},
    {95, "The system call was interrupted."},
    {99, "The device is in use."},
    {100, "The system cannot create another semaphore."},
    {105, "The previous owner of the semaphore ended without releasing it."},
    {108, "The disk is in use or locked by another process."},
    {109, "The pipe has been ended."},
    {110, "The system cannot open the device or file specified."},
    {111, "The file name is too long for the buffer."},
    {112, "There is not enough space on the disk."},
    {113, "No more search handles are available."},
    {117, "The category of the device control request is not correct."},
    {122, "The data area passed to the system call is too small."},
    {123, "The file name, directory name or volume label syntax is not correct."},
    {124, "The system call level is not correct."},
    {128, "There are no child processes to wait for."},
    {129, "The child process has not ended yet."},
    {131, "An attempt was made to move the file pointer before the beginning of the file."},
    {132, "The file pointer cannot be set on the specified device or file."},
    {145, "The directory is not empty."},
    {161, "The path name is not valid."},
    {164, "No more threads can be created in the system."},
    {170, "The requested resource is in use."},
    {183, "A file or directory with that name already exists."},
    {187, "The semaphore name cannot be found."},
    {190, "The program file was built for a different mode of operation."},
    {191, "The program cannot be run on this system."},
    {192, "The program file is not a valid executable file."},
    {193, "The file is not a valid program."},
    {206, "The file name or extension is too long."},
    {230, "The pipe state is not valid."},
    {231, "All instances of the pipe are busy."},
    {232, "No process is on the other end of the pipe."},
    {233, "The pipe is not connected."},
    {234, "More data is waiting to be read."},
    {250, "A directory cannot be copied or moved into itself."},
    {254, "The extended attribute name is not valid."},
    {255, "The extended attributes are not consistent."},
    {267, "The directory name is not valid."},
    {275, "The extended attributes did not fit in the buffer or on the file system."},
    {282, "The file system does not support extended attributes."},
    {284, "Too many semaphores are already open."},
    {285, "A semaphore with that name already exists."},
    {287, "The system cannot find the semaphore specified."},
    {288, "The calling thread does not own the semaphore."},
    {290, "Too many threads have opened the semaphore."},
    {291, "The semaphore has been requested too many times."},
    {298, "The semaphore has been posted too many times."},
    {299, "The semaphore is already posted."},
    {300, "The semaphore is already reset."},
    {301, "The semaphore is in use."},
    {303, "The process identifier is not valid."},
    {304, "The priority delta is not valid."},
    {305, "The process is not a descendant of the calling process."},
    {307, "The flag parameter is not valid."},
    {309, "The thread identifier is not valid."},
    {316, "The message is too long for the buffer."},
    {317, "The system cannot find the message number in the message file."},
    {318, "The message file cannot be found or read."},
    {320, "Too many insertion texts were given for the message."},
    {487, "The address is not valid."},
    {640, "The time-out period has expired."},
};

// The search relies on the ascending order of MessageTable: an entry added out of order could hide
// itself or others. A number without a text gives a null pointer.
[[nodiscard]] const char* FindText(ULONG number)
{
  size_t low = 0;
  size_t high = sizeof(MessageTable) / sizeof(MessageTable[0]);
  // Narrows [low, high) to the first entry whose number is not below the one wanted. For 7 it
  // stops at the entry for 8.
  while (low < high) {
    size_t mid = low + (high - low) / 2;
    if (MessageTable[mid].number < number)
      low = mid + 1;
    else
      high = mid;
  }
  // The bound is tested first, because a number above the last one, such as 641, leaves low at the
  // end of the table. The comparison then rejects a neighbour: 7 stops at 8 and has no text.
  if (low < sizeof(MessageTable) / sizeof(MessageTable[0]) && MessageTable[low].number == number)
    return MessageTable[low].text;
  return nullptr;
}

// Appends bytes to the caller's buffer, as many as fit.
class Output
{
public:
  // Keeps the caller's pointer without copying, so the buffer must outlive the object.
  Output(PCHAR buf, ULONG size) : buf(buf), size(size) {}

  void put(const char* data, size_t n)
  {
    for (size_t i = 0; i < n; ++i) {
      // Set only when a byte finds no room, so a message that fills the buffer exactly is not cut
      // off. With size 0 the first byte already sets it, and buf is not written.
      if (used >= size) {
        truncated = true;
        return;
      }
      buf[used++] = data[i];
    }
  }

  ULONG length() const { return used; }
  bool wasTruncated() const { return truncated; }

private:
  PCHAR buf;
  ULONG size;
  // Never exceeds size, and counts only the bytes really stored.
  ULONG used = 0;
  // Once set it stays set, and later calls to put() store nothing more, so the buffer holds an
  // unbroken beginning of the message.
  bool truncated = false;
};

}  // namespace
}  // namespace os2

// The buffer gets no terminating zero; the caller must go by *pcbMsg. For message 5 the text has
// 17 characters, so *pcbMsg becomes 19 with CR LF. With a cbBuf of 10 the buffer holds the first
// 10 characters, *pcbMsg is 10 and the result is ERROR_MR_MSG_TOO_LONG.
APIRET DosGetMessage(PCHAR* table, ULONG cTable, PCHAR buf, ULONG cbBuf, ULONG msgNumber, PSZ file, PULONG pcbMsg)
{
  (void)file;
  // A null table is fine as long as cTable is 0.
  if (buf == nullptr || pcbMsg == nullptr || (cTable > 0 && table == nullptr))
    return ERROR_INVALID_PARAMETER;
  *pcbMsg = 0;
  // A reference has a single digit, so more than nine texts could not be addressed.
  if (cTable > 9)
    return ERROR_MR_INV_IVCOUNT;
  const char* text = os2::FindText(msgNumber);
  if (text == nullptr)
    return ERROR_MR_MID_NOT_FOUND;

  os2::Output out(buf, cbBuf);
  for (const char* p = text; *p != '\0'; ++p) {
    // %1 to %9 take the insertion texts; a reference without a text stays.
    if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
      // The digits count from 1 and the table from 0, so %3 takes table[2].
      ULONG index = static_cast<ULONG>(p[1] - '1');
      if (index < cTable && table[index] != nullptr) {
        // The text goes straight to the output and is not scanned again, so a %1 inside an
        // insertion text stays as it is.
        out.put(table[index], std::strlen(table[index]));
        // Steps onto the digit; the loop's own increment then steps past it.
        ++p;
        continue;
      }
    }
    // For a reference without a text this copies the percent sign, and the next pass copies the
    // digit.
    out.put(p, 1);
  }
  // Goes through the same bounds check, so a buffer with room for the text alone still reports the
  // message as too long.
  out.put("\r\n", 2);
  *pcbMsg = out.length();
  return out.wasTruncated() ? ERROR_MR_MSG_TOO_LONG : NO_ERROR;
}
