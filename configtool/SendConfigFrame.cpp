#include "SendConfigFrame.h"

#include "UdpClient.h"

void SendConfigFrame(TIdUDPClient* client, const String& frame, unsigned pauseBefore, unsigned pauseAfter)
{
    client->SetActive(false);
    client->SetPort(3000);
    client->SetActive(true);
    Sleep(pauseBefore);
    client->SendTo("255.255.255.255", 3000, frame);
    Sleep(pauseAfter);
    client->SetActive(false);
}
