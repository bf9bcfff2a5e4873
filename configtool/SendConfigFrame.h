#pragma once
// Sends one configuration frame through the main form's UDP client: the client opened
// anew, a pause, the frame as one datagram to 255.255.255.255 port 3000, a pause, the
// client closed. The pauses are plain sleeps, the protocol's only pacing.
#include "SysUtils.h"

class TIdUDPClient;

void SendConfigFrame(TIdUDPClient* client, const String& frame, unsigned pauseBefore, unsigned pauseAfter);
