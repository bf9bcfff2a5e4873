#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cerrno>
#include <memory>

#include "ClientSocket.h"
#include "ModalBox.h"
#include "TcpConnectAttempt.h"

namespace {

// A listening peer on loopback that keeps every connection and what arrived on it.
class Peer {
public:
    Peer()
    {
        EXPECT_TRUE(server_.listen(QHostAddress("127.0.0.1")));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* c = server_.nextPendingConnection()) {
                connections_.push_back(c);
                received_.emplace_back();
                const size_t i = received_.size() - 1;
                QObject::connect(c, &QTcpSocket::readyRead, [this, c, i] { received_[i] += c->readAll(); });
                QObject::connect(c, &QTcpSocket::disconnected, [this, i] { closed_.push_back(i); });
            }
        });
    }
    int Port() const { return server_.serverPort(); }
    std::vector<QTcpSocket*> connections_;
    std::vector<QByteArray> received_;
    std::vector<size_t> closed_;

private:
    QTcpServer server_;
};

// A loopback port where nothing listens.
int ClosedPort()
{
    QTcpServer s;
    s.listen(QHostAddress("127.0.0.1"));
    return s.serverPort();
}

// A loopback listener that never accepts, its queue filled by one connection of its own:
// the system drops every further SYN, so an attempt to it gets no answer at all.
class SilentPeer {
public:
    SilentPeer()
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(listener_, 0), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(filler_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~SilentPeer()
    {
        ::close(filler_);
        ::close(listener_);
    }
    int Port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

const char* EventName(TErrorEvent e)
{
    switch (e) {
    case eeConnect: return "connect";
    case eeLookup: return "lookup";
    case eeReceive: return "receive";
    case eeDisconnect: return "disconnect";
    default: return "other";
    }
}

struct Events {
    explicit Events(TClientSocket& socket)
    {
        socket.OnConnect = [this](TObject*, TCustomWinSocket*) { log += "connect;"; };
        socket.OnRead = [this](TObject*, TCustomWinSocket* s) { log += "read " + s->ReceiveText() + ";"; };
        socket.OnError = [this](TObject*, TCustomWinSocket*, TErrorEvent e, int& code) {
            log += std::string("error ") + EventName(e) + (code != 0 ? " coded;" : " uncoded;");
            code = 0;
        };
    }
    std::string log;
};

// A socket whose events are logged, and a peer for it on loopback.
class ClientSocketToPeer : public ::testing::Test {
protected:
    void Connect()
    {
        socket.SetHost("127.0.0.1");
        socket.SetPort(peer.Port());
        socket.SetActive(true);
    }
    Peer peer;
    TClientSocket socket{nullptr};
    Events events{socket};
};

TEST_F(ClientSocketToPeer, ConnectsSendsAndReadsWithEventsFromTheEventLoop)
{
    Connect();
    EXPECT_TRUE(socket.Active());
    EXPECT_EQ(events.log, "");  // nothing inside the call that started the connection

    ASSERT_TRUE(WaitUntil([&] { return events.log == "connect;" && !peer.connections_.empty(); }));
    const String command("\x1D\x28\x41\x02\x00\x00\x02", 7);
    EXPECT_EQ(socket.Socket()->SendText(command), 7);
    ASSERT_TRUE(WaitUntil([&] { return peer.received_[0].size() == 7; }));
    EXPECT_EQ(peer.received_[0], QByteArray(command.data(), 7));

    peer.connections_[0]->write(QByteArray("\x00\x12\x00\x0f", 4));
    ASSERT_TRUE(WaitUntil([&] { return events.log.size() > 8; }));
    EXPECT_EQ(events.log, "connect;read " + String("\x00\x12\x00\x0f", 4) + ";");
}

TEST_F(ClientSocketToPeer, BytesSentRightBeforeDeactivatingStillArrive)
{
    socket.OnConnect = [&](TObject*, TCustomWinSocket* s) {
        s->SendText(String("\x1D\x28\x41\x02\x00\x00\x02", 7));
        socket.SetActive(false);
    };
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return !peer.closed_.empty(); }));
    EXPECT_FALSE(socket.Active());
    EXPECT_EQ(peer.received_[0], QByteArray("\x1D\x28\x41\x02\x00\x00\x02", 7));
}

TEST(ClientSocket, FailuresArriveAsErrorEventsAndEndTheConnection)
{
    const struct {
        const char* name;
        String host;
        int port;
        const char* log;
    } cases[] = {
        {"refused", "127.0.0.1", ClosedPort(), "error connect coded;"},
        {"empty host", "", 4000, "error lookup coded;"},
        {"a name is never looked up", "localhost", 4000, "error lookup coded;"},
    };
    for (const auto& c : cases) {
        TClientSocket socket(nullptr);
        Events events(socket);
        socket.SetHost(c.host);
        socket.SetPort(c.port);
        socket.SetActive(true);
        EXPECT_EQ(events.log, "") << c.name;
        ASSERT_TRUE(WaitUntil([&] { return !events.log.empty(); })) << c.name;
        EXPECT_EQ(events.log, c.log) << c.name;
        EXPECT_FALSE(socket.Active()) << c.name;
    }
}

TEST(TcpConnectAttempt, OneAttemptWhoseOutcomeComesFromTheEventLoop)
{
    Peer peer;
    SilentPeer silent;
    const struct {
        const char* name;
        int port;
        int limitMs;
        bool connects;
        int error;
    } cases[] = {
        {"accepted", peer.Port(), 5000, true, 0},
        {"refused", ClosedPort(), 5000, false, ECONNREFUSED},
        {"unanswered until the time limit", silent.Port(), 300, false, ETIMEDOUT},
    };
    for (const auto& c : cases) {
        int calls = 0, descriptor = -1, error = -1;
        QElapsedTimer clock;
        clock.start();
        TcpConnectAttempt attempt(QHostAddress("127.0.0.1"), static_cast<quint16>(c.port), c.limitMs,
                                  [&](int d, int e) {
                                      ++calls;
                                      descriptor = d;
                                      error = e;
                                  },
                                  nullptr);
        EXPECT_EQ(calls, 0) << c.name;
        ASSERT_TRUE(WaitUntil([&] { return calls > 0; })) << c.name;
        WaitUntil([] { return false; }, 50);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(descriptor >= 0, c.connects) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (c.error == ETIMEDOUT) {
            EXPECT_GE(clock.elapsed(), c.limitMs) << c.name;
        }
        if (descriptor >= 0) ::close(descriptor);
    }
    EXPECT_EQ(peer.connections_.size(), 1u);
}

TEST(TcpConnectAttempt, AnAttemptEndedEarlyReportsNothing)
{
    Peer peer;
    int calls = 0;
    {
        TcpConnectAttempt attempt(QHostAddress("127.0.0.1"), static_cast<quint16>(peer.Port()), 5000,
                                  [&](int, int) { ++calls; }, nullptr);
    }
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(calls, 0);
}

TEST(ClientSocket, AnErrorLeftUnhandledIsRaisedToTheDefaultHandler)
{
    ModalBoxes boxes;
    TClientSocket socket(nullptr);
    socket.SetHost("127.0.0.1");
    socket.SetPort(ClosedPort());
    socket.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Seen().empty(); }));
    EXPECT_EQ(boxes.Texts()[0].rfind("Socket error ", 0), 0u) << boxes.Texts()[0];
}

TEST_F(ClientSocketToPeer, NoEventOfAnEndedConnectionArrivesLater)
{
    Connect();
    socket.SetActive(false);
    socket.SetHost("");
    socket.SetActive(true);
    socket.SetActive(false);
    ASSERT_TRUE(WaitUntil([&] { return !peer.connections_.empty(); }));
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(events.log, "");
}

TEST_F(ClientSocketToPeer, APeerThatClosesAfterAnsweringDeliversItsBytesAndNoError)
{
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return !peer.connections_.empty(); }));
    peer.connections_[0]->write("abcd");
    peer.connections_[0]->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return !socket.Active(); }));
    WaitUntil([] { return false; }, 100);
    EXPECT_EQ(events.log, "connect;read abcd;");
}

// Qt takes a reset for an orderly close; the component must not: the connection failed.
TEST_F(ClientSocketToPeer, APeerThatResetsTheConnectionIsAnErrorAfterItsBytes)
{
    Connect();
    ASSERT_TRUE(WaitUntil([&] { return events.log == "connect;"; }));
    QTcpSocket* c = peer.connections_[0];
    c->write("ab");
    c->flush();
    ASSERT_TRUE(WaitUntil([&] { return events.log == "connect;read ab;"; }));
    const linger resetOnClose{1, 0};
    ::setsockopt(static_cast<int>(c->socketDescriptor()), SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
    c->abort();
    ASSERT_TRUE(WaitUntil([&] { return !socket.Active(); }));
    EXPECT_EQ(events.log, "connect;read ab;error disconnect coded;");
}

}  // namespace
