/*
 * Money text with two decimals and the regional separators.
 */
#include "comum/formatos.h"

#include "velk/number_text.h"

std::string FormataDinheiro(double valor) { return velk::FormatDecimal(valor, 2, velk::RegionalSeparators()); }

std::string DinheiroZero() { return FormataDinheiro(0); }
