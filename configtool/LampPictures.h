#pragma once
// The status form's lamp pictures, drawn in code: a round, shaded lamp of 32 x 32
// pixels on a transparent background, one picture per colour.
#include <QImage>

#include "StatusReply.h"

QImage LampPicture(TLampColour colour);
