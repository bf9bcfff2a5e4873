// The capture program on its own, started the way the component starts it, in a PC
// namespace of its own: hostile requests are refused without a crash and without opening
// anything, a good one opens its socket and leaves the program without any capability.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "CaptureProcess.h"
#include "CaptureProtocol.h"
#include "NetnsHarness.h"

namespace {

// A request as bytes: the count, then per entry the interface index and the address.
std::vector<Byte> Request(const std::vector<std::pair<uint32_t, const char*>>& entries, size_t count)
{
    // The count byte is taken from the caller and not from the entries, so that a case can
    // announce two entries and carry one.
    std::vector<Byte> bytes{Byte(count)};
    for (const auto& [index, address] : entries) {
        // The index goes out with its highest byte first: 300 becomes 00 00 01 2C.
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(Byte(index >> shift));
        in_addr a{};
        inet_pton(AF_INET, address, &a);
        // inet_pton leaves s_addr in network order already, so its bytes are copied as they lie in
        // memory and must not be swapped.
        const auto* at = reinterpret_cast<const Byte*>(&a.s_addr);
        bytes.insert(bytes.end(), at, at + 4);
    }
    return bytes;
}

// The program's descriptors above 3 (0 to 2 are /dev/null or stderr, 3 is its pair), each
// as "<number> -> <what it is>".
std::vector<std::string> ExtraDescriptors(pid_t pid)
{
    std::vector<std::string> found;
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = opendir(dir.c_str());
    // The failure is returned as if it were a descriptor, so a comparison with an empty list fails
    // and prints the reason.
    if (!d) return {"cannot read " + dir};
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || std::stoi(name) <= 3) continue;
        char target[256] = {};
        // readlink writes no terminating zero. The zeroed array and the one byte held back provide
        // it.
        readlink((dir + "/" + name).c_str(), target, sizeof target - 1);
        found.push_back(name + " -> " + target);
    }
    closedir(d);
    return found;
}

// A line's value of /proc/<pid>/status, e.g. "CapEff".
std::string Status(pid_t pid, const std::string& key)
{
    // The colon belongs to the match, so a key that is merely the beginning of a longer one does
    // not hit the wrong line. A missing key gives a text that can equal no capability mask.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key + ":", 0) == 0) return line.substr(line.find_first_not_of(" \t", key.size() + 1));
    return "no " + key;
}

// The waitpid status, or nothing when the program did not end within waitMs.
std::optional<int> WaitForEnd(pid_t pid, int waitMs)
{
    // A returned status means that the program has been reaped as well. The caller must forget the
    // pid then, since the system may give the number to another process.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

// The next message within waitMs; nothing when none came or the pair closed.
std::optional<std::vector<Byte>> Receive(int pair, int waitMs)
{
    pollfd p{pair, POLLIN, 0};
    if (poll(&p, 1, waitMs) != 1) return std::nullopt;
    std::vector<Byte> message(MaxCaptureMessageSize);
    // poll also reports a closed pair as ready. recv then returns 0, which ends in "nothing" just
    // like a timeout.
    const ssize_t n = recv(pair, message.data(), message.size(), MSG_DONTWAIT);
    if (n <= 0) return std::nullopt;
    message.resize(size_t(n));
    return message;
}

// Runs one capture program per test and holds the test's end of its socket pair. A pid of 0 and a
// pair of -1 mean that nothing is left to clean up; ExpectEndsOnClose sets both, so TearDown
// neither closes nor reaps a second time.
class CaptureProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        net = NetnsHarness::Create(0, why);
        if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
        net->EnterPc();
        pcIndex = if_nametoindex(net->PcInterface().c_str());
        // Index 0 would mean that the lookup failed, and 1 is the loopback interface, which the
        // hostile cases use as the wrong interface for the PC's address.
        ASSERT_GT(pcIndex, 1u);
        ASSERT_EQ(StartCaptureProgram(CaptureProgramPath(), pid, pair), 0) << CaptureProgramPath();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or failed SetUp, hence the two checks. The pair is
        // closed first, which gives the program its reason to end before it is waited for.
        if (pair >= 0) close(pair);
        if (pid > 0) ReapCaptureProgram(pid, 2000);
    }
    void Send(const std::vector<Byte>& bytes)
    {
        // Without MSG_NOSIGNAL a program that has already gone would end the whole test run by
        // SIGPIPE instead of failing this check with EPIPE.
        ASSERT_EQ(send(pair, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())) << strerror(errno);
    }
    // Closes the pair; the program must end by itself, with exit status `code`.
    void ExpectEndsOnClose(int code)
    {
        close(pair);
        pair = -1;
        const std::optional<int> status = WaitForEnd(pid, 2000);
        ASSERT_TRUE(status) << "still running 2 s after its pair closed";
        // WaitForEnd has reaped the program, so TearDown must not wait for this pid again.
        pid = 0;
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), code);
    }
    void ExpectNoCapability()
    {
        // Each set is printed as 16 hex digits, so this text is the empty 64-bit mask. The
        // inheritable and ambient sets are checked too, because they play a part in what a program
        // started from this one would get.
        for (const char* set : {"CapEff", "CapPrm", "CapInh", "CapAmb"})
            EXPECT_EQ(Status(pid, set), "0000000000000000") << set;
    }

    std::unique_ptr<NetnsHarness> net;
    uint32_t pcIndex = 0;
    pid_t pid = 0;
    int pair = -1;
};

// The request is built by a function because the PC's interface index is known only once SetUp has
// made the namespace.
struct HostileCase {
    const char* name;
    std::function<std::vector<Byte>(uint32_t pc)> request;
    int error;
};

// Malformed requests expect EINVAL; well-formed ones that name an address or interface not
// belonging together on this PC expect EADDRNOTAVAIL. The PC's own address is 10.77.0.1. A case
// that is to reach the address check therefore has to be flawless in its form.
const HostileCase kHostile[] = {
    {"empty message", [](uint32_t) { return std::vector<Byte>{}; }, EINVAL},
    {"count 0", [](uint32_t) { return std::vector<Byte>{0}; }, EINVAL},
    {"entry cut short",
     [](uint32_t pc) {
         std::vector<Byte> r = Request({{pc, "10.77.0.1"}}, 1);
         r.pop_back();
         return r;
     },
     EINVAL},
    {"byte after the entry",
     [](uint32_t pc) {
         std::vector<Byte> r = Request({{pc, "10.77.0.1"}}, 1);
         r.push_back(0);
         return r;
     },
     EINVAL},
    {"count says two, one entry", [](uint32_t pc) { return Request({{pc, "10.77.0.1"}}, 2); }, EINVAL},
    {"twenty-one entries",
     [](uint32_t pc) {
         std::vector<std::pair<uint32_t, const char*>> e;
         // The indexes all differ, so the request breaks the limit of twenty and not the rule
         // against naming one interface twice.
         for (uint32_t i = 0; i < 21; ++i) e.push_back({pc + 100 * i, "10.77.0.1"});
         return Request(e, 21);
     },
     EINVAL},
    {"far larger than any request", [](uint32_t) { return std::vector<Byte>(4096, 1); }, EINVAL},
    {"one interface twice", [](uint32_t pc) { return Request({{pc, "10.77.0.1"}, {pc, "10.77.0.1"}}, 2); }, EINVAL},
    {"interface index 0", [](uint32_t) { return Request({{0, "10.77.0.1"}}, 1); }, EINVAL},
    {"another host's address", [](uint32_t pc) { return Request({{pc, "10.77.0.10"}}, 1); }, EADDRNOTAVAIL},
    {"own address on the loopback interface", [](uint32_t) { return Request({{1, "10.77.0.1"}}, 1); },
     EADDRNOTAVAIL},
    {"loopback", [](uint32_t) { return Request({{1, "127.0.0.1"}}, 1); }, EADDRNOTAVAIL},
    {"interface that does not exist", [](uint32_t) { return Request({{9999, "10.77.0.1"}}, 1); }, EADDRNOTAVAIL},
    {"own address, then a foreign one",
     [](uint32_t pc) { return Request({{pc, "10.77.0.1"}, {1, "10.77.0.10"}}, 2); }, EADDRNOTAVAIL},
};

// GoogleTest finds this by its name and prints the case with it; otherwise a failure would show
// the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileRequest : public CaptureProgram, public ::testing::WithParamInterface<HostileCase> {};

}  // namespace

TEST_P(HostileRequest, IsRefusedWithoutOpeningAnything)
{
    Send(GetParam().request(pcIndex));
    // Three seconds is less than the five after which a silent peer is refused, so an answer that
    // arrives here is the answer to the request.
    const std::optional<std::vector<Byte>> answer = Receive(pair, 3000);
    ASSERT_TRUE(answer) << "no answer";
    const std::optional<OpenAnswer> parsed = ParseOpenAnswer(answer->data(), answer->size(), 1);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->refused);
    EXPECT_EQ(parsed->refusalError, GetParam().error) << strerror(parsed->refusalError);
    // It waits for the pair to close, so what it holds can be seen now.
    EXPECT_EQ(ExtraDescriptors(pid), std::vector<std::string>{});
    ExpectNoCapability();
    ExpectEndsOnClose(1);
}

INSTANTIATE_TEST_SUITE_P(CaptureProgram, HostileRequest, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileCase>& row) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "count 0" becomes "count0". Two case names must still differ once
                             // their other characters are gone.
                             std::string name;
                             for (const char* c = row.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

TEST_F(CaptureProgram, GoodRequestOpensOnePacketSocketAndKeepsNoCapability)
{
    Send(Request({{pcIndex, "10.77.0.1"}}, 1));
    const std::optional<std::vector<Byte>> answer = Receive(pair, 3000);
    ASSERT_TRUE(answer);
    const std::optional<OpenAnswer> parsed = ParseOpenAnswer(answer->data(), answer->size(), 1);
    ASSERT_TRUE(parsed);
    ASSERT_FALSE(parsed->refused) << strerror(parsed->refusalError);
    // One value-initialised result: the single entry was opened without an error number.
    EXPECT_EQ(parsed->results, std::vector<EntryOpenResult>(1));

    const std::vector<std::string> held = ExtraDescriptors(pid);
    ASSERT_EQ(held.size(), 1u);
    const size_t open = held[0].find("socket:[");
    ASSERT_NE(open, std::string::npos) << held[0];
    // In "4 -> socket:[12345]" the match is at 5. The number starts 8 further on, at 13, and 19 -
    // 5 - 9 = 5 characters remain without the closing bracket.
    const std::string inode = held[0].substr(open + 8, held[0].size() - open - 9);
    // This table lists the packet sockets of the program's network namespace by inode. The space
    // put before the number keeps it from matching the tail of a longer one.
    std::ifstream packet("/proc/" + std::to_string(pid) + "/net/packet");
    std::string table((std::istreambuf_iterator<char>(packet)), std::istreambuf_iterator<char>());
    EXPECT_NE(table.find(" " + inode), std::string::npos) << "not a packet socket:\n" << table;
    ExpectNoCapability();
    ExpectEndsOnClose(0);
}

TEST_F(CaptureProgram, PeerThatClosesBeforeItsRequestEndsIt)
{
    ExpectEndsOnClose(1);
}

TEST_F(CaptureProgram, PeerThatClosesRightAfterItsRequestEndsIt)
{
    Send(Request({{pcIndex, "10.77.0.1"}}, 1));
    // The answer is left unread. Whether the pair closes before or after the program writes it,
    // the accepted request makes the exit status 0.
    ExpectEndsOnClose(0);
}

TEST_F(CaptureProgram, SilentPeerIsRefusedAfterFiveSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    const std::optional<std::vector<Byte>> answer = Receive(pair, 8000);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, EncodeRefusal(ETIMEDOUT));
    // The program has been waiting since SetUp, a little before this clock started, so slightly
    // less than five seconds may be measured.
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_EQ(ExtraDescriptors(pid), std::vector<std::string>{});
    ExpectEndsOnClose(1);
}

TEST(CaptureProcess, MissingProgramIsAnErrorNumberAndLeavesNothingOpen)
{
    pid_t pid = 0;
    int pair = -1;
    const int probe = dup(0);  // the lowest free descriptor number now
    close(probe);
    EXPECT_EQ(StartCaptureProgram("/nonexistent/tolvane-capture", pid, pair), ENOENT);
    EXPECT_EQ(pair, -1);
    // dup hands out the lowest free number, so getting the same one as before shows that the
    // failed start did not keep it occupied.
    const int after = dup(0);
    EXPECT_EQ(after, probe) << "a descriptor was left open";
    close(after);
}

TEST(CaptureProcess, ProgramThatIgnoresItsClosedPairIsKilledAndReaped)
{
    // yes writes to its /dev/null forever, whatever happens to its descriptor 3.
    pid_t pid = 0;
    int pair = -1;
    ASSERT_EQ(StartCaptureProgram("/usr/bin/yes", pid, pair), 0);
    close(pair);
    const auto start = std::chrono::steady_clock::now();
    // yes never ends by itself, so the call can return only by killing it once the 100 ms of
    // patience are over.
    ReapCaptureProgram(pid, 100);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    int status = 0;
    // ECHILD says that this process has no such child any more: it was reaped and not left behind
    // as a zombie.
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(CaptureProcess, ProcessWithoutStdinAndStdoutStillHandsThePairOn)
{
    // The socket pair then takes descriptors 0 and 1.
    const int savedIn = fcntl(0, F_DUPFD_CLOEXEC, 10), savedOut = fcntl(1, F_DUPFD_CLOEXEC, 10);
    ASSERT_GE(savedIn, 0);
    ASSERT_GE(savedOut, 0);
    // The copies were made at 10 or above, so 0 and 1 are free now and are the lowest numbers the
    // system can hand out.
    close(0);
    close(1);
    pid_t pid = 0;
    int pair = -1;
    const int started = StartCaptureProgram(CaptureProgramPath(), pid, pair);
    if (started == 0) {
        // The test's end may itself be descriptor 0 or 1, which the dup2 calls below overwrite. It
        // is moved out of the way first.
        const int moved = fcntl(pair, F_DUPFD_CLOEXEC, 10);
        close(pair);
        pair = moved;
    }
    dup2(savedIn, 0);
    dup2(savedOut, 1);
    close(savedIn);
    close(savedOut);
    // Checked only now, because a return before the dup2 calls would leave the remaining tests
    // without their standard input and output.
    ASSERT_EQ(started, 0);
    // An empty message is a request too, a malformed one. The EINVAL it earns can come only from a
    // program that reads the pair.
    ASSERT_EQ(send(pair, "", 0, MSG_NOSIGNAL), 0);
    const std::optional<std::vector<Byte>> answer = Receive(pair, 3000);
    EXPECT_EQ(answer, EncodeRefusal(EINVAL)) << "the program did not get its pair as descriptor 3";
    close(pair);
    ReapCaptureProgram(pid, 2000);
}
