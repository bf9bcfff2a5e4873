// What an unprivileged user could build and name to a Qt program as its platform plugin:
// once loaded it tries to open a packet socket and writes the outcome beside itself
// (<plugin file>.outcome): "uid N", "socket opened" or "socket <error text>", CapEff.
#include <QObject>
#include <QtPlugin>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <linux/if_ether.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string CapEffLine()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("CapEff:", 0) == 0) return line;
    return "CapEff: unknown";
}

// Runs when the library is loaded, before Qt looks at what it holds.
struct Probe {
    Probe()
    {
        Dl_info self{};
        if (!::dladdr(this, &self) || !self.dli_fname) return;
        const int s = ::socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ALL));
        const std::string outcome = s >= 0 ? "opened" : std::strerror(errno);
        if (s >= 0) ::close(s);
        std::ofstream(std::string(self.dli_fname) + ".outcome")
            << "uid " << ::getuid() << "\nsocket " << outcome << "\n" << CapEffLine() << "\n";
    }
} probe;

}  // namespace

class PacketProbe : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "PacketProbe.json")
};

#include "PacketProbe.moc"
