/*
 * Tests the in-memory streams and the stream layer above them, using two local doubles.
 * StallingStream hands out a fixed number of bytes and then returns 0, which drives the typed
 * reads and writes into their error paths. RecordingFactory remembers the protocol and path it was
 * last asked for and answers only its own protocol, so the URL test can see how OpenStream splits
 * a name and in which order it asks the registered factories.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory_stream.h"
#include "platform/stream.h"

namespace {

// A stream that gives up partway: Read returns nothing before the end.
class StallingStream : public TStream {
 public:
  // good is how many bytes Read gives in all before it stalls; Size claims 100, so the stall comes
  // before the end.
  explicit StallingStream(int good) : good_(good) {}
  int Pos() override { return pos_; }
  int Size() override { return 100; }
  int Read(void* buf, int count) override {
    int n = std::min(count, good_ - pos_);
    if (n <= 0) return 0;
    std::memset(buf, 0x11, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }
  // Moves one byte when asked for more than one and none for a single byte, so each write ends on
  // a call that moves nothing.
  int Write(const void*, int count) override { return count > 1 ? 1 : 0; }

 private:
  int good_;
  int pos_ = 0;
};

class RecordingFactory : public TStreamFactory {
 public:
  RecordingFactory(std::string protocol, uint8_t tag) : protocol_(std::move(protocol)), tag_(tag) {}
  std::shared_ptr<TStream> CreateStream(const std::string&, const std::string& protocol,
                                        const std::string& path, int, int) override {
    seen_protocol = protocol;
    seen_path = path;
    // Records the request before checking the protocol, so even a factory that declines shows what
    // it was asked.
    if (protocol != protocol_) return nullptr;
    return TBankStream::Create({tag_});
  }
  std::string seen_protocol;
  std::string seen_path;

 private:
  std::string protocol_;
  uint8_t tag_;
};

}  // namespace

TEST(StreamMemory, TransferFailuresRaiseTheirErrors) {
  StallingStream s(2);
  try {
    // With good 2, the four-byte read gets 2 bytes and then 0, which must throw.
    s.ReadInt();
    FAIL() << "no exception";
  } catch (const TStreamReadException& e) {
    EXPECT_STREQ(e.what(), "Error reading from stream");
  }
  // Partial writes are retried until a write moves nothing.
  StallingStream w(0);
  // Four bytes go out as 1 + 1 + 1, then the last single byte moves nothing and the write throws.
  EXPECT_THROW(w.WriteInt(1), TStreamWriteException);
  EXPECT_THROW(TStream().WriteByte(1), TStreamWriteException);
}

TEST(StreamMemory, RamStreamIsBoundedByItsBuffer) {
  const uint8_t bytes[] = {1, 0, 0, 0, 2, 0};
  auto s = TRamStream::Create(bytes, sizeof bytes, 1, 0);
  EXPECT_EQ(s->ReadInt(), 1);
  EXPECT_EQ(s->ReadInt(), 2) << "short tail reads quietly";
  EXPECT_TRUE(s->Eof());
  // Seeking is clamped to the buffer: 100 lands on 6 and -3 lands on 0.
  EXPECT_EQ(s->Seek(100), 6);
  EXPECT_EQ(s->Seek(-3), 0);
  EXPECT_THROW(s->WriteInt(5), TStreamWriteException) << "read-only";

  uint8_t buf[4] = {};
  auto w = TRamStream::Create(buf, sizeof buf, 0, 1);
  w->WriteShort(0xBEEF);
  w->WriteShort(0x0102);
  EXPECT_EQ(buf[0], 0xEF);
  // Shorts are little-endian: 0xBEEF puts 0xEF in buf[0], and 0x0102 puts 0x01 in buf[3].
  EXPECT_EQ(buf[3], 0x01);
  EXPECT_THROW(w->WriteByte(9), TStreamWriteException) << "never grows";
}

TEST(StreamMemory, BankStreamTypedRoundTrip) {
  auto s = TBankStream::Create();
  s->WriteByte(0x1FF);
  s->WriteShort(-2);
  s->WriteLong(-5);
  s->WriteFloat(1.5f);
  s->WriteDouble(-0.25);
  s->WriteLine("first");
  s->WriteString("second\r\nthird");
  s->Seek(0);
  EXPECT_EQ(s->ReadByte(), 0xFF);
  // -2 written as a short reads back as the unsigned 0xFFFE.
  EXPECT_EQ(s->ReadShort(), 0xFFFE);
  EXPECT_EQ(s->ReadLong(), -5);
  EXPECT_EQ(s->ReadFloat(), 1.5f);
  EXPECT_EQ(s->ReadDouble(), -0.25);
  EXPECT_EQ(s->ReadLine(), "first");
  EXPECT_EQ(s->ReadLine(), "second");
  EXPECT_EQ(s->ReadLine(), "third");
  EXPECT_EQ(s->ReadLine(), "");
  EXPECT_EQ(s->SkipBytes(10), 0);
}

TEST(StreamMemory, WrapperCloseLeavesTheStreamOpen) {
  auto inner = TBankStream::Create({7, 0, 0, 0, 8, 0, 0, 0});
  auto outer = OpenStream(inner, 1, 0);
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->ReadInt(), 7);
  outer->Close();
  EXPECT_EQ(inner->ReadInt(), 8) << "inner stream untouched by the wrapper's Close";
  EXPECT_EQ(OpenStream(std::shared_ptr<TStream>(), 1, 0), nullptr);
}

TEST(StreamMemory, UrlsSplitAtTheFirstSeparatorAndAskFactoriesNewestFirst) {
  auto older = std::make_shared<RecordingFactory>("qkunit", 1);
  auto newer = std::make_shared<RecordingFactory>("qkunit", 2);
  auto other = std::make_shared<RecordingFactory>("qkother", 3);
  RegisterStreamFactory(older);
  RegisterStreamFactory(newer);
  RegisterStreamFactory(other);

  // The protocol is lowercased and split off at the first "::" only, so the path keeps its own
  // "::".
  auto s = OpenStream("QkUnit::dir::file.bin", 1, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ReadByte(), 2);
  EXPECT_EQ(other->seen_protocol, "qkunit");
  EXPECT_EQ(other->seen_path, "dir::file.bin");
  // Factories are asked newest first: other declines, newer answers with tag 2, and older is never
  // reached.
  EXPECT_EQ(older->seen_protocol, "") << "never asked once the newer one answered";

  EXPECT_EQ(OpenStream("nobody::x", 1, 0), nullptr);
  EXPECT_EQ(newer->seen_protocol, "nobody");
  EXPECT_EQ(OpenStream("", 1, 0), nullptr);
  EXPECT_EQ(newer->seen_path, "");
  // The head of the factory list is the most recently registered factory.
  EXPECT_EQ(StreamFactories(), other);
}
