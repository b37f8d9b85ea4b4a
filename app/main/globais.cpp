/*
 * Defines the five quick-search flags, each starting cleared.
 */
#include "main/globais.h"

bool TBBuscaRapidaAtiva = false;
bool DRBuscaRapidaAtiva = false;
bool DZBuscaRapidaAtiva = false;
bool BDRBuscaRapidaAtiva = false;
bool BuscaRapidaOSAtiva = false;
