#pragma once
// The brand logo of the main form, drawn in code.
#include <QImage>

QImage MornelixLogo();  // 133 x 39
