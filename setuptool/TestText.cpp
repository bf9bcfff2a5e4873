/*
 * Assembles the test page from a heading, the figure and a closing part. Each piece is a list of
 * lines without line ends; the loops in TestText add CR LF to every one, so a line can be changed
 * without touching its ending.
 */
#include "TestText.h"

namespace {

// The figure: a diamond of "/" centred on column 20, with a capital Q drawn in "*".
const char* const Figure[] = {
    "                   /",
    "                  ///",
    "                 /////",
    "                ///////",
    "               /////////",
    "              ///////////",
    "             ////*****////",
    "            ///**/////**///",
    "           ///**///////**///",
    "          ///**/////////**///",
    "         ////**/////////**////",
    "        /////**/////////**/////",
    "       //////**/////////**//////",
    "      ///////**/////////**///////",
    "       //////**///**////**//////",
    "        //////**///**//**//////",
    "         //////**///****//////",
    "          ///////*******/////",
    "           ////////////**///",
    "            ////////////*//",
    "             //////////*//",
    "              ///////////",
    "               /////////",
    "                ///////",
    "                 /////",
    "                  ///",
    "                   /",
};

}  // namespace

String TestText()
{
    // Fifteen blanks on both sides of the 11 characters of the start line make it 41 wide.
    const String blanks15(15, ' ');
    String lines[] = {
        "",
        "Printer Ethernet Interface Test:",
        String(4, ' '),
        blanks15 + "TEST  START" + blanks15,
        "",
        "",
    };
    String text;
    for (const String& line : lines) text += line + "\r\n";
    for (const char* line : Figure) text += String(line) + "\r\n";
    const String ending[] = {
        blanks15 + "TEST  COMPLETED" + String(10, ' '),
        String(12, ' '),
        String(9, ' '),
        "",
    };
    // The 6 heading lines, 27 figure lines and these 4 give the 37 that the header states; adding
    // a line anywhere changes that count and the byte total.
    for (const String& line : ending) text += line + "\r\n";
    return text;
}
