// The areas that own these steps are not built yet; each fills its step in.
#include "formulario/etapas_das_areas.h"

namespace etapas {

void DefineNomeDoDocumento() {}
void PreparaEditor() {}
void EntraNaCadeiaDaAreaDeTransferencia() {}
void DefineDiretorioDoEditor() {}
void SelecionaPrimeirosItensDosCombos() {}
void AbreBancosDeDados() {}
void ExibeImagensFixas() {}
void PreencheReparo() {}
void PreencheEstoque() {}
void PreencheComponentesOS() {}
void CarregaPrimeiraOS() {}
void GeraFolhaDaOS() {}
void PreencheBuscasRapidas() {}
void PesquisaEquivalentes() {}
void ExibeEncapsulamentos() {}
void RedimensionaGrades() {}
void PreparaPaginaDoEditor() {}
void SaiDaCadeiaDaAreaDeTransferencia() {}
void FechaConjuntosDeDados() {}

}  // namespace etapas
