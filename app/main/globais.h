#pragma once
// Globals of the workbench that every area reads.
#include "dados/programa.h"

// One per quick-search edit: its change handler acts only while the flag is
// set; code that writes the edit's text itself clears the flag around it.
extern bool TBBuscaRapidaAtiva;
extern bool DRBuscaRapidaAtiva;
extern bool DZBuscaRapidaAtiva;
extern bool BDRBuscaRapidaAtiva;
extern bool BuscaRapidaOSAtiva;
