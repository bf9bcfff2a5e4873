#include "ConfigFrames.h"

TMacBytes MacTextToBytes(const String& macText)
{
    String digits;
    for (char c : macText)
        if (c != ' ') digits += c;

    TMacBytes mac{};
    for (size_t k = 0; k < mac.size(); ++k) {
        const String pair = 2 * k < digits.size() ? digits.substr(2 * k, 2) : String();
        mac[k] = static_cast<Byte>(StrToInt("$" + pair));
    }
    return mac;
}

String VendorField(bool mornelix) { return mornelix ? "MORNELIX" : "ZELKZELK"; }

String ModelField(bool mornelix) { return mornelix ? "QM" : "ZK"; }

Byte DhcpTimeoutByte(int seconds) { return static_cast<Byte>(seconds & 0xFF); }

String SetParameterCommand(bool mornelix, const String& commandLetter, const String& value)
{
    return "]YJKE02" + VendorField(mornelix) + ModelField(mornelix) + commandLetter + value;
}

String RebootCommand() { return "]EJKE02"; }

String ConfigFrame(const TMacBytes& mac, const String& commandBody)
{
    String frame = "B[";
    for (Byte b : mac) frame += static_cast<char>(b);
    return frame + commandBody;
}

bool PrinterAddressAccepted(const String& ipString)
{
    const size_t firstDot = ipString.find('.');
    const size_t lastDot = ipString.rfind('.');
    const int first = StrToInt(ipString.substr(0, firstDot));
    const int fourth = StrToInt(lastDot == String::npos ? String() : ipString.substr(lastDot + 1));
    return first >= 1 && first <= 223 && fourth >= 2 && fourth <= 254;
}
