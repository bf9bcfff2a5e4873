// A user who may start the installed Tolvane names a plugin of their own to it by each of
// Qt's three routes, with cap_net_raw+ep on every installed program: the plugin is loaded
// and runs as that user, and it cannot open a packet socket.
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "RunCommand.h"
#include "UserInstall.h"

namespace fs = std::filesystem;

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class PluginRoutes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        install_ = UserInstall::Create({}, whyNot_).release();
    }
    static void TearDownTestSuite()
    {
        delete install_;
        install_ = nullptr;
    }
    void SetUp() override
    {
        if (!install_) GTEST_SKIP() << whyNot_;
    }

    static UserInstall* install_;
    static std::string whyNot_;
};

UserInstall* PluginRoutes::install_ = nullptr;
std::string PluginRoutes::whyNot_;

// Guards the test itself: a file capability in this prefix reaches the user's process,
// and the probe sees a packet socket open where the capability is held.
TEST_F(PluginRoutes, TheCapabilityReachesTheUserAndTheProbeWouldSeeIt)
{
    const std::string cat = install_->Bin("cat");
    fs::copy_file("/bin/cat", cat);
    ASSERT_TRUE(RunCommand({"setcap", "cap_net_raw+ep", cat}));
    int status = 0;
    const std::string proc = CommandOutput(install_->AsUser({}, {cat, "/proc/self/status"}, 10), &status);
    EXPECT_EQ(status, 0) << proc;
    EXPECT_NE(proc.find("CapEff:\t0000000000002000"), std::string::npos) << proc;
    EXPECT_NE(proc.find("Uid:\t" + std::to_string(install_->Uid())), std::string::npos) << proc;

    const std::string probe = install_->GiveUser(PACKET_PROBE, "control/libpacketprobe.so");
    void* loaded = ::dlopen(probe.c_str(), RTLD_NOW);  // here, as root with every capability
    ASSERT_NE(loaded, nullptr) << ::dlerror();
    ::dlclose(loaded);
    EXPECT_NE(FileText(probe + ".outcome").find("socket opened\n"), std::string::npos) << FileText(probe + ".outcome");
}

struct Route {
    const char* name;
    const char* pluginPath;  // where the user puts the plugin, under their home
    std::vector<std::string> environment, arguments;  // "DIR" stands for the plugin's folder
};

TEST_F(PluginRoutes, APluginTheUserNamesRunsWithoutTheCapability)
{
    const std::vector<Route> routes = {
        {"-platformpluginpath", "a/libpacketprobe.so", {}, {"-platformpluginpath", "DIR", "-platform", "packetprobe"}},
        {"QT_QPA_PLATFORM_PLUGIN_PATH", "b/libpacketprobe.so",
         {"QT_QPA_PLATFORM_PLUGIN_PATH=DIR", "QT_QPA_PLATFORM=packetprobe"}, {}},
        {"QT_PLUGIN_PATH", "c/platforms/libpacketprobe.so", {"QT_PLUGIN_PATH=DIR/..", "QT_QPA_PLATFORM=packetprobe"}, {}},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        const std::string probe = install_->GiveUser(PACKET_PROBE, route.pluginPath);
        ASSERT_FALSE(probe.empty());
        const std::string dir = fs::path(probe).parent_path().string();
        auto expand = [&](std::vector<std::string> texts) {
            for (std::string& t : texts)
                if (const size_t at = t.find("DIR"); at != std::string::npos) t.replace(at, 3, dir);
            return texts;
        };
        std::vector<std::string> argv{install_->Bin("tolvane")};
        for (const std::string& a : expand(route.arguments)) argv.push_back(a);
        // Qt gives up on a platform plugin that is not one; the probe has run by then.
        const std::string output = CommandOutput(install_->AsUser(expand(route.environment), argv, 20));

        const std::string outcome = FileText(probe + ".outcome");
        ASSERT_FALSE(outcome.empty()) << "the plugin was not loaded; tolvane said:\n" << output;
        EXPECT_EQ(outcome, "uid " + std::to_string(install_->Uid()) +
                               "\nsocket Operation not permitted\nCapEff:\t0000000000000000\n")
            << output;
    }
}

}  // namespace
