// The layer pieces the main form stands on: the UDP client (loopback only), the string
// grid and the single-instance lock.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "InChild.h"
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
    // The port stays zero, so the system picks a free one and tests running side by side do not
    // collide; getsockname then tells which it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Goes in as the size of the buffer and comes back as the size of the address, so it needs a
    // variable.
    socklen_t length = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    // The caller owns the descriptor and closes it.
    return fd;
}

// Waits up to two seconds. The text "<nothing>" marks a datagram that never came, which keeps it
// apart from an empty one, returned as "".
std::string ReceiveOne(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) != 1) return "<nothing>";
    char buffer[512];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Built with the length, so zero bytes inside the datagram survive.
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
    // The s suffix keeps the zero byte; a plain literal would end after "B[". The six bytes
    // between the brackets are 00 11 22 33 44 55, the escaped quote being 22.
    client.Send("B[\0\x11\"3DU]EJKE02"s);
    EXPECT_EQ(ReceiveOne(fd), "B[\0\x11\"3DU]EJKE02"s);
    client.SetActive(false);
    EXPECT_FALSE(client.Active());
    // A send on a closed client opens it; SendTo names its own target.
    client.SetHost("127.0.0.0");
    client.SendTo(address, port, "");
    // An empty text still goes out as a datagram of length zero and is not dropped.
    EXPECT_EQ(ReceiveOne(fd), "");
    EXPECT_TRUE(client.Active());
    ::close(fd);
}

TEST(UdpClient, HostThatIsNoAddressRaisesWithoutSending)
{
    TIdUDPClient client(nullptr);
    EXPECT_THROW(client.SendTo("printer.invalid", 3000, "B[]G"), EIdSocketError);
    EXPECT_THROW(client.SendTo("", 3000, "B[]G"), EIdSocketError);
    // Although a send opens a closed client, one that fails on its host leaves it closed.
    EXPECT_FALSE(client.Active());
}

TEST(StringGrid, HeaderRowIsPartOfCellsAndTheCurrentRowStartsAtOne)
{
    TStringGrid grid(nullptr);
    grid.SetColCount(3);
    // The count includes the header row. Six rows here are five in the Qt table, and row 5 of
    // Cells is row 4 for item(), as the checks below show.
    grid.SetRowCount(6);
    grid.SetCell(1, 0, "Name");
    grid.SetCell(1, 5, "last\0row"s);
    EXPECT_EQ(grid.Cells(1, 0), "Name");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Name");
    EXPECT_EQ(grid.Cells(1, 5), "last\0row"s);
    EXPECT_EQ(grid.item(4, 1)->text().toStdString(), "last"s + '\0' + "row");
    // Column 3 is one past the last. Reading outside the grid gives an empty text, and writing
    // outside it, below, changes nothing and raises nothing.
    EXPECT_EQ(grid.Cells(3, 1), "");
    grid.SetCell(9, 9, "ignored");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.rowCount(), 5);
    // Columns added later must join the selection of the current row, which was made when there
    // were three.
    grid.SetColCount(8);
    EXPECT_EQ(grid.selectedItems().size(), 8) << "the current row is selected across every column";
}

TEST(StringGrid, ClickSelectsAWholeRowUnlessSelectCellRefuses)
{
    TStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(6);
    grid.resize(300, 200);
    // Shown so that the table is laid out; the click needs a real cell rectangle.
    grid.show();
    auto clickRow = [&](int row) {
        // Turns the grid's row into Qt's, 3 into 2, and aims at the last column, so that a
        // selection of three items proves the whole row was taken.
        const QRect cell = grid.visualItemRect(grid.item(row - 1, 2));
        // Sent to the viewport, the child widget in which a Qt item view receives its mouse
        // events.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickRow(3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.selectedItems().size(), 3);

    std::vector<int> asked;
    // Set after the first click, which thus shows that selection works without a handler.
    grid.OnSelectCell = [&](TObject*, int, int ARow, bool& CanSelect) {
        asked.push_back(ARow);
        CanSelect = ARow != 4;
    };
    clickRow(4);
    // The refused click leaves the earlier row current.
    EXPECT_EQ(grid.Row(), 3);
    clickRow(5);
    EXPECT_EQ(grid.Row(), 5);
    // One question per click, also for the refused one; a second question for the same click would
    // show here.
    EXPECT_EQ(asked, (std::vector<int>{4, 5}));
}

class InstanceLock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name into this array, so it cannot be a literal. The folder is made
        // with mode 0700, which the lock needs: a later test shows that one others can write to is
        // not used.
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
    // Spaces become underscores while the dot stays. The slash in the second name is replaced as
    // well, so it cannot lead into a subfolder.
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/QM_Ethernet_Printer_Config_Tool_V1.1.lock"));
    EXPECT_FALSE(TakeInstanceLock("QM Ethernet Printer Config Tool V1.1"));
    EXPECT_TRUE(TakeInstanceLock("another/name"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/another_name.lock"));
}

TEST_F(InstanceLock, RuntimeDirectoryOthersCanWriteIsNotUsed)
{
    ::chmod(dir_.c_str(), 0777);
    // Both takes succeed because no lock is held at all: the program is allowed to run rather than
    // refused when the folder is unsuitable.
    EXPECT_TRUE(TakeInstanceLock("shared"));
    EXPECT_TRUE(TakeInstanceLock("shared"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/shared.lock"));
}

TEST_F(InstanceLock, RuntimeDirectoryOfAnotherUserIsNotUsed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "giving a directory to another user needs root";
    // The mode is still 0700, so the owner alone is what makes the folder unsuitable here.
    ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(TakeInstanceLock("theirs"));
    EXPECT_TRUE(TakeInstanceLock("theirs"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/theirs.lock"));
}

// Runs f in a child process whose /tmp and home are fresh, empty file systems of its own,
// so what a test plants there and the lock folder it makes touch nothing of the machine's.
// Returns what f returned, or a text starting "skip: " where that cannot be set up.
std::string WithPrivateTmpAndHome(const std::function<std::string(const std::string& home)>& f)
{
    const passwd* user = ::getpwuid(::geteuid());
    if (!user || !user->pw_dir || user->pw_dir[0] != '/') return "skip: no home in the password database";
    // Copied, because getpwuid returns storage that a later call may overwrite.
    const std::string home = user->pw_dir;
    // The new mount namespace belongs to the child alone; the test process keeps its view of /tmp
    // and the home, and the mounts vanish with the child.
    return InChild([&] {
        // The steps stop at the first failure, so errno belongs to that step. Making the tree
        // private has to come before the two tmpfs mounts, which could otherwise spread to the
        // machine's own mount namespace.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0 ||
            ::mount("tmpfs", home.c_str(), "tmpfs", 0, "mode=0700") != 0)
            return "skip: no private mount namespace (needs root): " + std::string(std::strerror(errno));
        return f(home);
    });
}

// What two takes of one lock and the folders give, in one line.
std::string TakeTwice(const std::string& home, const std::string& name)
{
    // Both results are kept: "second refused" shows a lock that works, "second taken" a program
    // running without one.
    const bool first = TakeInstanceLock(name);
    const bool second = TakeInstanceLock(name);
    std::string line = std::string(first ? "first taken" : "first refused") + (second ? ", second taken" : ", second refused");
    const std::string folder = home + "/.local/state/instance-locks";
    // From the outermost folder inwards. One that does not exist adds nothing, so the line also
    // shows how far the folders were made.
    for (const std::string& path : {home + "/.local", home + "/.local/state", folder}) {
        struct stat st {};
        // lstat does not follow links, so a symbolic link in place of a folder is not listed. The
        // mode is written as three octal digits: 0700 gives 7, 0 and 0.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            line += ", " + path.substr(home.size() + 1) + (st.st_uid == ::geteuid() ? " ours " : " not ours ") +
                    std::to_string((st.st_mode >> 6) & 7) + std::to_string((st.st_mode >> 3) & 7) +
                    std::to_string(st.st_mode & 7);
    }
    std::error_code error;
    // With an error code, a folder that is missing or cannot be read gives the end iterator
    // instead of an exception, and counts as empty.
    if (std::filesystem::directory_iterator(folder, error) != std::filesystem::directory_iterator())
        line += ", lock in the home";
    return line;
}

// Stands for someone else when folders are given away; that takes root, as the private mounts do.
const uid_t OtherUser = 65534;

// Without a runtime directory the lock lives in a folder of the user's own in the home, so
// whatever another user put at /tmp/instance-locks-UID first changes nothing.
TEST_F(InstanceLock, WithoutARuntimeDirectoryAFolderInTheHomeHoldsItWhateverIsPlantedInTmp)
{
    const struct {
        const char* name;
        std::function<void(const std::string& planted)> plant;
    } cases[] = {
        {"nothing planted", [](const std::string&) {}},
        {"a folder of another user",
         [](const std::string& planted) {
             ::mkdir(planted.c_str(), 0777);
             ::chown(planted.c_str(), OtherUser, OtherUser);
         }},
        {"a symbolic link to a folder of another user",
         [](const std::string& planted) {
             ::mkdir("/tmp/theirs", 0777);
             ::chown("/tmp/theirs", OtherUser, OtherUser);
             ::symlink("/tmp/theirs", planted.c_str());
         }},
        {"a symbolic link to a private folder of ours",
         [](const std::string& planted) {
             ::mkdir("/tmp/ours", 0700);
             ::symlink("/tmp/ours", planted.c_str());
         }},
    };
    for (const auto& c : cases) {
        const std::string result = WithPrivateTmpAndHome([&](const std::string& home) {
            ::unsetenv("XDG_RUNTIME_DIR");
            // Ends in the user's number, so for root it is /tmp/instance-locks-0. It must be
            // planted before the first take.
            const std::string planted = "/tmp/instance-locks-" + std::to_string(::geteuid());
            c.plant(planted);
            std::string line = TakeTwice(home, "QM Ethernet Printer Config Tool V1.1");
            std::error_code error;
            // The iterator follows symbolic links, so for the two link cases this looks into the
            // folder the link leads to.
            if (std::filesystem::directory_iterator(planted, error) != std::filesystem::directory_iterator())
                line += ", something in the planted folder";
            return line;
        });
        if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result;
        // One expected line for all cases: what was planted must make no difference, down to the
        // modes of the folders.
        EXPECT_EQ(result,
                  "first taken, second refused, .local ours 700, .local/state ours 700, "
                  ".local/state/instance-locks ours 700, lock in the home")
            << c.name;
    }
}

// The folder in the home is used only where no one else can change it; where it cannot be,
// the program runs without a lock, and nothing is made in the folder.
TEST_F(InstanceLock, TheFolderInTheHomeIsUsedOnlyWhereNoOneElseCanChangeIt)
{
    const struct {
        const char* name;
        std::function<void(const std::string& home)> shape;
        // Where the folder may not be used, the line ends without "lock in the home" and both
        // takes succeed.
        const char* result;
    } cases[] = {
        {"the state folder there already, open to read", [](const std::string& home) {
             ::mkdir((home + "/.local").c_str(), 0755);
             ::mkdir((home + "/.local/state").c_str(), 0755);
         },
         "first taken, second refused, .local ours 755, .local/state ours 755, .local/state/instance-locks ours 700, "
         "lock in the home"},
        {"the lock folder open to others", [](const std::string& home) {
             // Made with the umask set below, 022, so the folders come out as 0755. The chmod then
             // fixes the mode of the last one without depending on the umask.
             std::filesystem::create_directories(home + "/.local/state/instance-locks");
             ::chmod((home + "/.local/state/instance-locks").c_str(), 0755);
         },
         "first taken, second taken, .local ours 755, .local/state ours 755, .local/state/instance-locks ours 755"},
        {"the lock folder a symbolic link to a private folder of ours", [](const std::string& home) {
             // The link's target is private and ours, yet it is refused: the lock folder has to be
             // a real folder itself.
             std::filesystem::create_directories(home + "/.local/state");
             ::mkdir((home + "/elsewhere").c_str(), 0700);
             ::symlink((home + "/elsewhere").c_str(), (home + "/.local/state/instance-locks").c_str());
         },
         "first taken, second taken, .local ours 755, .local/state ours 755"},
        {"a part of another user", [](const std::string& home) {
             ::mkdir((home + "/.local").c_str(), 0755);
             ::chown((home + "/.local").c_str(), OtherUser, OtherUser);
         },
         "first taken, second taken, .local not ours 755"},
        {"a home that others can write to", [](const std::string& home) { ::chmod(home.c_str(), 0777); },
         "first taken, second taken"},
    };
    for (const auto& c : cases) {
        // The environment, the umask and the shaped folders all belong to the child, so each case
        // starts from an empty home.
        const std::string result = WithPrivateTmpAndHome([&](const std::string& home) {
            ::unsetenv("XDG_RUNTIME_DIR");
            ::umask(022);
            c.shape(home);
            return TakeTwice(home, "theirs");
        });
        if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result;
        EXPECT_EQ(result, c.result) << c.name;
    }
}

}  // namespace
