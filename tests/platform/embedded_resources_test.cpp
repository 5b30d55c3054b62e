/*
 * Checks the embedded resource registry and the incbin:: streams opened over it. Names must match
 * exactly and the first registration of a name is kept. The scheme prefix matches in any case, and
 * such streams open only for reading.
 */
#include <gtest/gtest.h>

#include "platform/embedded_resources.h"
#include "platform/stream.h"

namespace {

const uint8_t kFirst[] = {0xD2, 0x04, 0x00, 0x00, 0x07};
const uint8_t kSecond[] = {1, 2, 3};

}  // namespace

TEST(EmbeddedResources, FirstRegistrationWinsAndNamesAreExact) {
  EXPECT_EQ(RegisterEmbeddedResource("res_test_blob.bin", kFirst, sizeof kFirst), 1);
  // A second registration under the same name returns 0 and leaves the first data in place.
  EXPECT_EQ(RegisterEmbeddedResource("res_test_blob.bin", kSecond, sizeof kSecond), 0);
  EXPECT_EQ(EmbeddedResourceData("res_test_blob.bin"), kFirst) << "no copy, first data kept";
  EXPECT_EQ(EmbeddedResourceSize("res_test_blob.bin"), 5);
  EXPECT_EQ(EmbeddedResourceData("RES_TEST_BLOB.bin"), nullptr);
  EXPECT_EQ(EmbeddedResourceSize("res_test_blob.bi"), 0);
  EXPECT_EQ(EmbeddedResourceData("res_test_blob.bin "), nullptr);
}

TEST(EmbeddedResources, IncbinOpensForReadingOnly) {
  RegisterEmbeddedResource("res_test_open.bin", kFirst, sizeof kFirst);
  for (const char* url :
       {"incbin::res_test_open.bin", "Incbin::res_test_open.bin", "INCBIN::res_test_open.bin"}) {
    auto s = OpenStream(url, 1, 0);
    ASSERT_NE(s, nullptr) << url;
    EXPECT_EQ(s->Size(), 5);
    EXPECT_EQ(s->ReadInt(), 1234);
    EXPECT_EQ(s->ReadInt(), 7) << "the short tail reads quietly";
    EXPECT_TRUE(s->Eof());
    // Writing to a resource stream throws rather than changing the registered bytes; the next line
    // confirms the first byte is unchanged.
    EXPECT_THROW(s->WriteByte(0), TStreamWriteException);
    EXPECT_EQ(kFirst[0], 0xD2);
  }
  EXPECT_EQ(OpenStream("incbin::RES_TEST_OPEN.bin", 1, 0), nullptr);
  // Any request that includes writing, with or without reading, gets no stream.
  EXPECT_EQ(OpenStream("incbin::res_test_open.bin", 0, 1), nullptr);
  EXPECT_EQ(OpenStream("incbin::res_test_open.bin", 1, 1), nullptr);
  EXPECT_EQ(WriteStream("incbin::res_test_open.bin"), nullptr);
  // A scheme that only starts with "incbin" is not treated as one.
  EXPECT_EQ(OpenStream("incbinx::res_test_open.bin", 1, 0), nullptr);
  EXPECT_NE(ReadStream("incbin::res_test_open.bin"), nullptr);
}
