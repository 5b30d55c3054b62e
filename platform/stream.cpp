// Base transfers and the typed reads and writes built on them.
#include "platform/stream.h"

#include <cstring>

int TIO::Eof() {
  // With the base Pos and Size both 0, a bare TIO is always at its end.
  return Pos() == Size() ? 1 : 0;
}
int TIO::Pos() {
  return 0;
}
int TIO::Size() {
  return 0;
}
int TIO::Seek(int) {
  // The base cannot move, so the requested position is ignored and the current one reported.
  return Pos();
}
int TIO::Flush() {
  return 0;
}
int TIO::Close() {
  return 0;
}
int TIO::Read(void*, int) {
  return 0;
}
int TIO::Write(const void*, int) {
  return 0;
}

int TStream::ReadBytes(void* buf, int count) {
  auto* p = static_cast<uint8_t*>(buf);
  int left = count;
  // Stopping at Eof leaves the tail of buf untouched while still reporting count; the typed reads
  // depend on their zeroed buffers for this.
  while (left > 0 && !Eof()) {
    int n = Read(p, left);
    // Before the end, a Read of 0 or less makes no progress and would loop forever, so it throws.
    if (n <= 0) throw TStreamReadException();
    p += n;
    left -= n;
  }
  return count;
}

int TStream::WriteBytes(const void* buf, int count) {
  const auto* p = static_cast<const uint8_t*>(buf);
  int left = count;
  // There is no end test here: writing extends the data, so every byte must go out or the call
  // throws.
  while (left > 0) {
    int n = Write(p, left);
    if (n <= 0) throw TStreamWriteException();
    p += n;
    left -= n;
  }
  return count;
}

int TStream::SkipBytes(int count) {
  uint8_t scratch[4096];
  int left = count;
  while (left > 0 && !Eof()) {
    // Reads in pieces of at most 4096 bytes; skipping 10000 bytes takes 4096, 4096 and then 1808.
    int chunk = left < static_cast<int>(sizeof scratch) ? left : static_cast<int>(sizeof scratch);
    int n = Read(scratch, chunk);
    if (n <= 0) throw TStreamReadException();
    left -= n;
  }
  // Returns what was actually skipped, which is less than count when the end came first.
  return count - left;
}

namespace {

// Missing bytes stay zero, so a short file fills the low bytes only.
template <int N>
uint64_t ReadLittle(TStream& s) {
  uint8_t b[N] = {};
  s.ReadBytes(b, N);
  uint64_t v = 0;
  // Assembles the value from the last byte down, so the bytes 0x34 0x12 read as 0x1234.
  for (int i = N - 1; i >= 0; --i) v = (v << 8) | b[i];
  return v;
}

template <int N>
void WriteLittle(TStream& s, uint64_t v) {
  uint8_t b[N];
  for (int i = 0; i < N; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  s.WriteBytes(b, N);
}

}  // namespace

int TStream::ReadByte() {
  return static_cast<int>(ReadLittle<1>(*this));
}
void TStream::WriteByte(int value) {
  WriteLittle<1>(*this, static_cast<uint32_t>(value));
}
int TStream::ReadShort() {
  return static_cast<int>(ReadLittle<2>(*this));
}
void TStream::WriteShort(int value) {
  WriteLittle<2>(*this, static_cast<uint32_t>(value));
}
int32_t TStream::ReadInt() {
  // Going through uint32_t keeps the top bit as the sign: the bytes FF FF FF FF read as -1.
  return static_cast<int32_t>(static_cast<uint32_t>(ReadLittle<4>(*this)));
}
void TStream::WriteInt(int32_t value) {
  WriteLittle<4>(*this, static_cast<uint32_t>(value));
}
int64_t TStream::ReadLong() {
  return static_cast<int64_t>(ReadLittle<8>(*this));
}
void TStream::WriteLong(int64_t value) {
  WriteLittle<8>(*this, static_cast<uint64_t>(value));
}

float TStream::ReadFloat() {
  uint32_t bits = static_cast<uint32_t>(ReadLittle<4>(*this));
  float f;
  // memcpy takes over the raw bits without breaking aliasing rules; the float is stored as its bit
  // pattern in little-endian order.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void TStream::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteLittle<4>(*this, bits);
}

double TStream::ReadDouble() {
  uint64_t bits = ReadLittle<8>(*this);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void TStream::WriteDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteLittle<8>(*this, bits);
}

std::string TStream::ReadLine() {
  std::string line;
  while (!Eof()) {
    char c = 0;
    // A Read that fails before the end throws; a line cut short by the end is returned as far as
    // it was read.
    if (Read(&c, 1) != 1) throw TStreamReadException();
    if (c == '\n') break;
    line.push_back(c);
  }
  // Only one CR directly before the LF or the end is removed, so "a\r\n" gives "a".
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void TStream::WriteLine(std::string_view text) {
  WriteString(text);
  WriteBytes("\n", 1);
}

std::string TStream::ReadString(int length) {
  // A zero or negative length reads nothing.
  if (length <= 0) return {};
  std::string s(static_cast<size_t>(length), '\0');
  ReadBytes(s.data(), length);
  return s;
}

void TStream::WriteString(std::string_view text) {
  if (!text.empty()) WriteBytes(text.data(), static_cast<int>(text.size()));
}
