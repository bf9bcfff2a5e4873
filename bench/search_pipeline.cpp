// The search's whole path for one captured packet in the real main form: decoding, the
// form's filter, the hidden log, the grid reading and the cells written to the widget. The
// bare decoding of the same packets is the limit it is measured against. (The capture's
// read of the socket is not part of it.)
#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <QtGlobal>
#include <vector>

#include "Application.h"
#include "PacketDecoding.h"
#include "Tolvaneu.h"

namespace {

// A captured IPv4/UDP packet from port 3000: 20-byte header, 8-byte UDP header, the text.
std::vector<Byte> UdpPacket(const String& payload)
{
    std::vector<Byte> p(28 + payload.size(), 0);
    p[0] = 0x45;
    const uint16_t total = htons(static_cast<uint16_t>(p.size()));
    std::memcpy(&p[2], &total, 2);
    p[8] = 64;
    p[9] = 17;
    const Byte from[4] = {192, 168, 123, 100}, to[4] = {192, 168, 123, 10};
    std::memcpy(&p[12], from, 4);
    std::memcpy(&p[16], to, 4);
    p[20] = 3000 >> 8, p[21] = 3000 & 255, p[22] = 51000 >> 8, p[23] = 51000 & 255;
    std::memcpy(&p[28], payload.data(), payload.size());
    return p;
}

// Mostly other traffic of the computer, now and then a printer's answer.
std::vector<std::vector<Byte>> Packets(int count)
{
    std::vector<std::vector<Byte>> packets;
    for (int i = 0; i < count; ++i)
        packets.push_back(UdpPacket(
            i % 40 == 0 ? "ID:" + IntToStr(i / 40) + ";DEVICENAME:POS-80;MAC:001122334455;IP:192.168.123." +
                              IntToStr(i % 250) + ";SUBNETWORK:255.255.255.0;GATEWAY:192.168.123.1;DHCP:OFF;DTIMEOUT:90;"
                        : "GET /status?id=" + IntToStr(i) + " HTTP/1.1 Host: 10.0.0." + IntToStr(i % 250) + " Accept: */*"));
    return packets;
}

TForm1* MainForm()
{
    if (!Form1) {
        Application->CreateForm(Form1);
        Form1->Show();
        Form1->FilterText = "includeSourse port3000";  // what every search builds
    }
    return Form1;
}

void Handle(TForm1* form, const std::vector<Byte>& packet)
{
    const std::optional<DecodedPacket> p = DecodePacket(packet.data(), static_cast<int>(packet.size()));
    form->cap_ip1Cap("192.168.123.10", p->proto, p->sourceIP, p->destIP, p->SourcePort, p->DestPort, packet.data(),
                     p->header_size, packet.data() + p->header_size, p->data_size);
}

constexpr int kStream = 4096;

void BM_DecodeOnly(benchmark::State& state)
{
    const auto packets = Packets(kStream);
    size_t i = 0;
    for (auto _ : state) {
        const std::vector<Byte>& packet = packets[i++ % packets.size()];
        benchmark::DoNotOptimize(DecodePacket(packet.data(), static_cast<int>(packet.size())));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeOnly);

// Per packet, with range(0) lines already in the log; each run adds 20,000 more.
void BM_SearchPipeline(benchmark::State& state)
{
    TForm1* form = MainForm();
    const int lines = static_cast<int>(state.range(0));
    const auto packets = Packets(kStream);
    form->Memo1->Lines()->Clear();
    for (int i = 0; i < lines; ++i) Handle(form, packets[size_t(i) % packets.size()]);
    size_t i = 0;
    for (auto _ : state) Handle(form, packets[i++ % packets.size()]);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(IntToStr(lines) + " lines in the log before");
}
BENCHMARK(BM_SearchPipeline)->Arg(0)->Arg(10000)->Arg(100000)->Iterations(20000);

}  // namespace

// The application lives on main's stack, so the forms go before Qt's own statics do.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
