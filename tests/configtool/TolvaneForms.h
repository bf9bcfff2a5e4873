#pragma once
// The program's three forms, created as start-up creates them, once per test process.
#include <string>

void CreateTolvaneForms();

// Puts a printer's address (and optionally its other cells) in a grid row and selects it.
void PutPrinterInRow(int row, const std::string& address, const std::string& mac = "001122334455;");
void SelectRow(int row);

// The status form's lamps as the screen shows them, row 1 first: G green, R red, - grey;
// X where not exactly one of the row's three pictures is visible.
std::string LampsOnScreen();

// A hex text of bytes, upper case: what the printer simulator records.
std::string HexOf(const std::string& bytes);
