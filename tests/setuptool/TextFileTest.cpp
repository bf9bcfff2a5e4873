#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "DeviceNames.h"
#include "TextFile.h"

namespace {

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lpt-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        device = dir + "/lp0";
        std::ofstream(device) << "an earlier, longer content of the device file";
        SetDeviceNameResolver([this](const String& name) -> String {
            if (name == "LPT1") return device;
            if (name == "LPT2") return dir + "/lp1";  // a port this computer lacks
            if (name == "PIPE") return pipePath;
            if (name == "FIFO") return dir + "/fifo";
            return String();
        });
    }
    void TearDown() override
    {
        SetDeviceNameResolver(nullptr);
        ::unlink(device.c_str());
        ::unlink((dir + "/fifo").c_str());
        ::rmdir(dir.c_str());
    }
    std::string Contents() const
    {
        std::ifstream f(device, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::string dir, device, pipePath;
};

TEST_F(TextFileTest, WritesTheBytesUnchangedAndReplacesWhatWasThere)
{
    TTextFile f;
    f.AssignFile("LPT1");
    f.Rewrite();
    const String bytes("\x1B\x40line\r\n\x00\n\x1B\x40", 12);
    f.Write(bytes);
    f.CloseFile();
    EXPECT_EQ(Contents(), bytes);
}

TEST_F(TextFileTest, AMissingPortOrAnEmptyNameFailsAtTheOpeningAndCreatesNothing)
{
    for (const char* name : {"LPT2", ""}) {
        TTextFile f;
        f.AssignFile(name);
        try {
            f.Rewrite();
            ADD_FAILURE() << "no error for '" << name << "'";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, 2);
            EXPECT_EQ(e.Message(), "I/O error 2: No such file or directory");
        }
    }
    struct stat st;
    EXPECT_NE(::stat((dir + "/lp1").c_str(), &st), 0) << "the missing port was created as a file";
}

TEST_F(TextFileTest, AWriteToAPipeWithoutReaderFailsWithoutEndingTheProgram)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    pipePath = "/proc/self/fd/" + std::to_string(ends[1]);
    TTextFile f;
    f.AssignFile("PIPE");
    f.Rewrite();
    ::close(ends[0]);
    try {
        f.Write("abc");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, EPIPE);
    }
    ::close(ends[1]);
}

TEST_F(TextFileTest, ADeviceThatTakesNothingFailsWithinItsBoundAndIsClosed)
{
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        // Nobody reads: the opening fails at once instead of waiting for a reader.
        TTextFile f;
        f.AssignFile("FIFO");
        try {
            f.Rewrite();
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), "I/O error 6: No such device or address");
        }
    }
    // A reader that has stopped reading, and a buffer that is full already.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);

    TTextFile f;
    f.AssignFile("FIFO");
    f.Rewrite();
    const auto start = std::chrono::steady_clock::now();
    try {
        f.Write("abcd");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ETIMEDOUT);
        EXPECT_EQ(e.Message(), "I/O error 110: Connection timed out");
    }
    // 1000 ms plus 100 ms per byte.
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 1400);
    EXPECT_LT(waited, 2000);

    // Once the reader has emptied the buffer it sees the end: no writer holds the FIFO any more.
    char buffer[65536];
    ssize_t n;
    size_t read = 0;
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0) read += static_cast<size_t>(n);
    EXPECT_EQ(n, 0) << "the device was left open";
    EXPECT_EQ(read % block.size(), 0u) << "a part of the failed write went in";
    ::close(reader);
}

}  // namespace
