// Builds ZIP archives byte by byte for the tests: stored and deflated
// members, directories, comments, DOS times, and the damaged forms the
// reader must refuse. Deflating uses zlib, in the tests only.
#ifndef TESTS_QUOR_VFS_ZIPBUILDER_H
#define TESTS_QUOR_VFS_ZIPBUILDER_H

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ziptest {

struct Entry {
  std::string name{};
  std::string data{};
  uint16_t method = 8;  // 0 stored, 8 deflated, anything else stored as is
  uint16_t flags = 0;
  uint16_t dosTime = (13 << 11) | (45 << 5) | (30 / 2);     // 13:45:30
  uint16_t dosDate = ((2004 - 1980) << 9) | (7 << 5) | 15;  // 2004-07-15
  std::string extra{};                                      // the extra field, in both headers
  // Damage and special forms.
  bool dataDescriptor = false;      // sizes and CRC in a descriptor after the data
  bool corruptData = false;         // flips a byte in the middle of the stored bytes
  bool wrongCrc = false;            // records a CRC that does not match
  long long recordedSizeDelta = 0;  // added to the recorded uncompressed size
};

inline void Put16(std::string& out, uint32_t v)
{
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, uint32_t v)
{
  Put16(out, v & 0xFFFF);
  Put16(out, (v >> 16) & 0xFFFF);
}

inline std::string RawDeflate(const std::string& data, int level = Z_DEFAULT_COMPRESSION)
{
  z_stream s{};
  if (deflateInit2(&s, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2");
  std::string out(deflateBound(&s, static_cast<uLong>(data.size())) + 16, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  if (deflate(&s, Z_FINISH) != Z_STREAM_END)
    throw std::runtime_error("deflate");
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

inline uint32_t Crc(const std::string& data)
{
  return static_cast<uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// The Unicode-path extra field: a UTF-8 name and the CRC-32 of the name it
// belongs to.
inline std::string UnicodePathField(const std::string& utf8Name, const std::string& forName)
{
  std::string field;
  Put16(field, 0x7075);
  Put16(field, static_cast<uint32_t>(5 + utf8Name.size()));
  field += '\x01';
  Put32(field, Crc(forName));
  field += utf8Name;
  return field;
}

// The archive's bytes: local headers with data, the central directory, the
// end record with the comment.
inline std::string Build(const std::vector<Entry>& entries, const std::string& comment = "")
{
  std::string out;
  std::string central;
  for (const Entry& e : entries) {
    std::string payload = e.method == 8 ? RawDeflate(e.data) : e.data;
    if (e.corruptData && !payload.empty())
      payload[payload.size() / 2] = static_cast<char>(payload[payload.size() / 2] ^ 0x5A);
    uint32_t crc = Crc(e.data);
    if (e.wrongCrc)
      crc ^= 0x1234;
    const uint32_t recordedSize = static_cast<uint32_t>(static_cast<long long>(e.data.size()) + e.recordedSizeDelta);
    const uint16_t flags = static_cast<uint16_t>(e.flags | (e.dataDescriptor ? 0x0008 : 0));
    const uint32_t offset = static_cast<uint32_t>(out.size());

    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, flags);
    Put16(out, e.method);
    Put16(out, e.dosTime);
    Put16(out, e.dosDate);
    Put32(out, e.dataDescriptor ? 0 : crc);
    Put32(out, e.dataDescriptor ? 0 : static_cast<uint32_t>(payload.size()));
    Put32(out, e.dataDescriptor ? 0 : recordedSize);
    Put16(out, static_cast<uint32_t>(e.name.size()));
    Put16(out, static_cast<uint32_t>(e.extra.size()));
    out += e.name;
    out += e.extra;
    out += payload;
    if (e.dataDescriptor) {
      Put32(out, 0x08074b50);
      Put32(out, crc);
      Put32(out, static_cast<uint32_t>(payload.size()));
      Put32(out, recordedSize);
    }

    Put32(central, 0x02014b50);
    Put16(central, 20);
    Put16(central, 20);
    Put16(central, flags);
    Put16(central, e.method);
    Put16(central, e.dosTime);
    Put16(central, e.dosDate);
    Put32(central, crc);
    Put32(central, static_cast<uint32_t>(payload.size()));
    Put32(central, recordedSize);
    Put16(central, static_cast<uint32_t>(e.name.size()));
    Put16(central, static_cast<uint32_t>(e.extra.size()));
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, 0);
    Put32(central, offset);
    central += e.name;
    central += e.extra;
  }
  const uint32_t centralOffset = static_cast<uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put16(out, static_cast<uint32_t>(entries.size()));
  Put32(out, static_cast<uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, static_cast<uint32_t>(comment.size() & 0xFFFF));
  out += comment;
  return out;
}

}  // namespace ziptest

#endif
