#pragma once
#include <QImage>

// The maker's logo: a two-colour picture of 413 x 38 pixels.
QImage MakerLogo();
