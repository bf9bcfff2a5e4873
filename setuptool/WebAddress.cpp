/*
 * Holds the scrambled web address and the key that unscrambles it.
 */
#include "WebAddress.h"

const String WebAddressScrambled = "8498989CD6C3C39B9B9BC281839E8289808594C289948D819C8089C3";
const String WebAddressKey = "bQr5#k";
