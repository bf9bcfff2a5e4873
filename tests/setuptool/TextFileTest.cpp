#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
            return String();
        });
    }
    void TearDown() override
    {
        SetDeviceNameResolver(nullptr);
        ::unlink(device.c_str());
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

}  // namespace
