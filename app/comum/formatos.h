#pragma once
// Numbers as the forms show them, with the user's regional separators.
#include <string>

// "###,##0.00": money in the edits (velk::FormatDecimal; empty for a value
// that is no number).
std::string FormataDinheiro(double valor);
// The money zero as the edits show it ("0,00" under Portuguese settings).
std::string DinheiroZero();
