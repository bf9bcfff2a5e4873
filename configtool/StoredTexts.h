#pragma once
// Texts the main form keeps only in scrambled form, each with its own key; they become
// plain text (UnscrambleText) at the moment they are used.
#include "SysUtils.h"

struct StoredText {
    const char* scrambled;
    const char* key;
};

// "Mornelix Receipt Printers"
inline constexpr StoredText kLabel5Text = {
    "A3819C808B828796CEBC8B8D8B879E9ACEBE9C87809A8B9C9D", "Kq7#pL"};
// "QM Ethernet Printer Config Tool " (the caption goes on with "V1.1")
inline constexpr StoredText kCaptionText = {
    "475B3653627E73647873623646647F7862736436557978707F71364279797A36", "v2Xm9R"};
// "http://www.mornelix.example/", opened by "Visit Official Website"
inline constexpr StoredText kButton18Address = {
    "F5E9E9EDA7B2B2EAEAEAB3F0F2EFF3F8F1F4E5B3F8E5FCF0EDF1F8B2", "W8e!tZ"};
// "http://www.mornelix.example/", opened by the web-address label
inline constexpr StoredText kLabel6Address = {
    "E4F8F8FCB6A3A3FBFBFBA2E1E3FEE2E9E0E5F4A2E9F4EDE1FCE0E9A3", "s3Jd#Q"};
