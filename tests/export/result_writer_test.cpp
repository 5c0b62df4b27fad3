/*
 * Exercises ResultWriter against real files in a temporary directory made for each test. Each test
 * reads the bytes back in binary mode and compares them exactly. The cases cover CR LF line ends,
 * emptying an old file, both encodings, output far past the 64 KiB buffer, a file that cannot be
 * created, a full disk, reuse, moving, destruction and the numbered file names.
 */
#include "export/result_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sonvera {
namespace {

namespace fs = std::filesystem;

class ResultWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep the directories of parallel runs and of different tests
    // apart; leftovers from an earlier run are removed first.
    dir_ = fs::temp_directory_path() / ("sonvera-writer-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string contents(const std::string& file) {
    // Binary mode, so CR LF comes back as two bytes.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

TEST_F(ResultWriterTest, LinesEndInCrLf) {
  ResultWriter w;
  ASSERT_TRUE(w.create(path("a.csv")));
  w.write("N;");
  w.endLine();
  w.writeLine("1;12,5;");
  w.write("two\nlines\n");
  w.write("kept\r\n");  // as in text mode, a CR of the text stays
  EXPECT_TRUE(w.ok());
  EXPECT_TRUE(w.close());
  // The CR before the last break stays, so that line ends in CR CR LF.
  EXPECT_EQ(contents(path("a.csv")), "N;\r\n1;12,5;\r\ntwo\r\nlines\r\nkept\r\r\n");
}

TEST_F(ResultWriterTest, EmptiesAnExistingFileAndKeepsBytes) {
  {
    std::ofstream old(path("b.txt"), std::ios::binary);
    // These contents are longer than the new ones, so a leftover tail would show.
    old << "old contents that are longer";
  }
  ResultWriter w;
  ASSERT_TRUE(w.create(path("b.txt")));
  // The explicit length of four keeps the zero byte, which must be written like any other byte.
  w.write(std::string("\xC4\xE0\0x", 4));
  ASSERT_TRUE(w.close());
  EXPECT_EQ(contents(path("b.txt")), std::string("\xC4\xE0\0x", 4));
}

// Names go out in the file's code page, line breaks as CR LF, without a
// copy: the same bytes as writing the converted text.
TEST_F(ResultWriterTest, EncodedTextInEitherEncoding) {
  // Mixes Cyrillic with bytes Windows-1251 cannot hold; the last check expects those as question
  // marks.
  const std::string text = "Общ,Leq\nполоса x\xF0\x9F\x98\x80\xD0;\xFF\n";
  for (const TextEncoding encoding : {TextEncoding::Windows1251, TextEncoding::Utf8WithBom}) {
    ResultWriter direct, copied;
    ASSERT_TRUE(direct.create(path("direct.csv"), encoding));
    ASSERT_TRUE(copied.create(path("copied.csv"), encoding));
    direct.writeEncoded(text);
    copied.write(copied.encoded(text));
    ASSERT_TRUE(direct.close() && copied.close());
    EXPECT_EQ(contents(path("direct.csv")), contents(path("copied.csv")));
  }
  // substr(3) drops the byte-order mark; apart from CR LF, the UTF-8 bytes pass unchanged.
  EXPECT_EQ(contents(path("direct.csv")).substr(3), "Общ,Leq\r\nполоса x\xF0\x9F\x98\x80\xD0;\xFF\r\n");
  ResultWriter w;
  // The default encoding is Windows-1251.
  ASSERT_TRUE(w.create(path("ansi.csv")));
  w.writeEncoded(text);
  ASSERT_TRUE(w.close());
  EXPECT_EQ(contents(path("ansi.csv")), "\xCE\xE1\xF9,Leq\r\n\xEF\xEE\xEB\xEE\xF1\xE0 x??;?\r\n");
}

TEST_F(ResultWriterTest, LargeOutputArrivesWhole) {
  ResultWriter w;
  ASSERT_TRUE(w.create(path("big.csv")));
  std::string expected;
  // About half a megabyte of lines forces many flushes while writing.
  for (int i = 0; i < 50000; ++i) {
    const std::string line = std::to_string(i) + ";" + std::string(static_cast<std::size_t>(i % 7), 'x') + ";";
    w.writeLine(line);
    expected += line + "\r\n";
  }
  // This single run of 200000 bytes is bigger than the buffer, so room must grow it.
  w.write(std::string(200000, 'y'));
  expected += std::string(200000, 'y');
  ASSERT_TRUE(w.close());
  EXPECT_EQ(contents(path("big.csv")), expected);
}

TEST_F(ResultWriterTest, FileThatCannotBeCreated) {
  ResultWriter w;
  // The parent directories do not exist, so create fails and later writes are only recorded as
  // failed.
  EXPECT_FALSE(w.create(path("missing/dir/a.csv")));
  EXPECT_FALSE(w.isOpen());
  w.writeLine("x");
  EXPECT_FALSE(w.ok());
  EXPECT_FALSE(w.close());
}

TEST_F(ResultWriterTest, FullDiskIsReported) {
  // /dev/full opens fine, but every write to it fails.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    ResultWriter small;
    ASSERT_TRUE(small.create("/dev/full"));
    small.writeLine("short");
    EXPECT_TRUE(small.ok());  // still in the buffer
    // The buffered line is written on close, which fails; the second close repeats that answer.
    EXPECT_FALSE(small.close());
    EXPECT_FALSE(small.close());
  }
  ResultWriter big;
  ASSERT_TRUE(big.create("/dev/full"));
  // These 240000 bytes pass 64 KiB, so a flush fails while writing and ok() turns false before
  // close.
  for (int i = 0; i < 10000; ++i) big.writeLine("0123456789;0123456789;");
  EXPECT_FALSE(big.ok());
  EXPECT_FALSE(big.close());
}

TEST_F(ResultWriterTest, ReusedAndMovedWriters) {
  ResultWriter w;
  ASSERT_TRUE(w.create(path("1.csv")));
  w.writeLine("one");
  ASSERT_TRUE(w.create(path("2.csv")));  // closes the first
  w.writeLine("two");
  // The moved-to writer takes the open second file and its buffered line.
  ResultWriter moved = std::move(w);
  EXPECT_FALSE(w.isOpen());
  EXPECT_TRUE(moved.close());
  EXPECT_EQ(contents(path("1.csv")), "one\r\n");
  EXPECT_EQ(contents(path("2.csv")), "two\r\n");
  {
    ResultWriter unclosed;
    ASSERT_TRUE(unclosed.create(path("3.csv")));
    // Never closed: the destructor flushes and closes the file.
    unclosed.write("flushed on destruction");
  }
  EXPECT_EQ(contents(path("3.csv")), "flushed on destruction");
}

TEST(ResultFileNames, PlainAndNumbered) {
  // Numbers are padded to four digits but never cut, an empty extension leaves the name bare, and
  // unsplit names ignore the number.
  EXPECT_EQ(dataFileName("/r/out", ".csv", false, 1), "/r/out.csv");
  EXPECT_EQ(dataFileName("/r/out", ".csv", true, 1), "/r/out_0001.csv");
  EXPECT_EQ(dataFileName("/r/out", ".csv", true, 42), "/r/out_0042.csv");
  EXPECT_EQ(dataFileName("/r/out", ".csv", true, 10000), "/r/out_10000.csv");
  EXPECT_EQ(dataFileName("/r/out", "", true, 2), "/r/out_0002");
  EXPECT_EQ(informationFileName("/r/out", false, 3), "/r/out.info");
  EXPECT_EQ(informationFileName("/r/out", true, 3), "/r/out_0003.info");
}

}  // namespace
}  // namespace sonvera
