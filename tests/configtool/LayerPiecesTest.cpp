// The layer pieces the main form stands on: the UDP client (loopback only), the string
// grid and the single-instance lock.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "InstanceLock.h"
#include "PrinterSimProcess.h"
#include "StringGrid.h"
#include "UdpClient.h"

namespace {

using namespace std::string_literals;

// A UDP socket on the test's own loopback address; returns its port.
int Receiver(const std::string& address, int& port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    return fd;
}

std::string ReceiveOne(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) != 1) return "<nothing>";
    char buffer[512];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

TEST(UdpClient, SendsEachTextAsOneDatagramZeroBytesIncluded)
{
    const std::string address = OwnLoopbackAddress();
    int port = 0;
    const int fd = Receiver(address, port);
    TIdUDPClient client(nullptr);
    client.SetHost(address);
    client.SetPort(port);
    client.SetBroadcastEnabled(true);
    EXPECT_FALSE(client.Active());
    client.SetActive(true);
    EXPECT_TRUE(client.Active());
    client.Send("B[\0\x11\"3DU]EJKE02"s);
    EXPECT_EQ(ReceiveOne(fd), "B[\0\x11\"3DU]EJKE02"s);
    client.SetActive(false);
    EXPECT_FALSE(client.Active());
    // A send on a closed client opens it; SendTo names its own target.
    client.SetHost("127.0.0.0");
    client.SendTo(address, port, "");
    EXPECT_EQ(ReceiveOne(fd), "");
    EXPECT_TRUE(client.Active());
    ::close(fd);
}

TEST(UdpClient, HostThatIsNoAddressRaisesWithoutSending)
{
    TIdUDPClient client(nullptr);
    EXPECT_THROW(client.SendTo("printer.invalid", 3000, "B[]G"), EIdSocketError);
    EXPECT_THROW(client.SendTo("", 3000, "B[]G"), EIdSocketError);
    EXPECT_FALSE(client.Active());
}

TEST(StringGrid, HeaderRowIsPartOfCellsAndTheCurrentRowStartsAtOne)
{
    TStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(6);
    grid.SetCell(1, 0, "Name");
    grid.SetCell(1, 5, "last\0row"s);
    EXPECT_EQ(grid.Cells(1, 0), "Name");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Name");
    EXPECT_EQ(grid.Cells(1, 5), "last\0row"s);
    EXPECT_EQ(grid.item(4, 1)->text().toStdString(), "last"s + '\0' + "row");
    EXPECT_EQ(grid.Cells(3, 1), "");
    grid.SetCell(9, 9, "ignored");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.rowCount(), 5);
    grid.SetColCount(8);
    EXPECT_EQ(grid.selectedItems().size(), 8) << "the current row is selected across every column";
}

TEST(StringGrid, ClickSelectsAWholeRowUnlessSelectCellRefuses)
{
    TStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(6);
    grid.resize(300, 200);
    grid.show();
    auto clickRow = [&](int row) {
        const QRect cell = grid.visualItemRect(grid.item(row - 1, 2));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickRow(3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.selectedItems().size(), 3);

    std::vector<int> asked;
    grid.OnSelectCell = [&](TObject*, int, int ARow, bool& CanSelect) {
        asked.push_back(ARow);
        CanSelect = ARow != 4;
    };
    clickRow(4);
    EXPECT_EQ(grid.Row(), 3);
    clickRow(5);
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(asked, (std::vector<int>{4, 5}));
}

class InstanceLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/instance-lock-test-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

// flock belongs to the open file, so a second take in this process stands for a second copy.
TEST_F(InstanceLock, SecondTakeOfTheSameNameFails)
{
    EXPECT_TRUE(TakeInstanceLock("QM Ethernet Printer Config Tool V1.1"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/QM_Ethernet_Printer_Config_Tool_V1.1.lock"));
    EXPECT_FALSE(TakeInstanceLock("QM Ethernet Printer Config Tool V1.1"));
    EXPECT_TRUE(TakeInstanceLock("another/name"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/another_name.lock"));
}

TEST_F(InstanceLock, RuntimeDirectoryOthersCanWriteIsNotUsed)
{
    ::chmod(dir_.c_str(), 0777);
    EXPECT_TRUE(TakeInstanceLock("shared"));
    EXPECT_TRUE(TakeInstanceLock("shared"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/shared.lock"));
}

TEST_F(InstanceLock, RuntimeDirectoryOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
    ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(TakeInstanceLock("theirs"));
    EXPECT_TRUE(TakeInstanceLock("theirs"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/theirs.lock"));
}

// Without a runtime directory the lock lives in a directory of the user's own, mode 0700.
TEST_F(InstanceLock, WithoutARuntimeDirectoryAPrivateDirectoryOfTheUserHoldsIt)
{
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string name = "instance-lock-test-" + std::to_string(::getpid());
    EXPECT_TRUE(TakeInstanceLock(name));
    EXPECT_FALSE(TakeInstanceLock(name));
    const std::string directory = "/tmp/instance-locks-" + std::to_string(::geteuid());
    struct stat st {};
    ASSERT_EQ(::lstat(directory.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::remove(directory + "/" + name + ".lock"));
}

}  // namespace
