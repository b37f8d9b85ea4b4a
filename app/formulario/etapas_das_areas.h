#pragma once
// Steps of the main window's creation, start-up and close that belong to the
// areas of the workbench (editor, data module, searches, repair base, stock,
// service orders). Each stays empty until its area is built; the start-up
// (inicializa_sistema.cpp) calls them in their fixed order.
namespace etapas {

// Creation (FormCreate): the editor's document name "Sem nome" and its
// status panel "Editando: Sem nome".
void DefineNomeDoDocumento();

// Start-up (InicializaSistema), in order.
void PreparaEditor();                       // line/column, text-changed, paste, ruler, selection
void EntraNaCadeiaDaAreaDeTransferencia();  // clipboard viewer chain; keeps the next viewer
void DefineDiretorioDoEditor();             // open dialog starts in "\biblioteca"
void SelecionaPrimeirosItensDosCombos();    // percentage and colour combos
void AbreBancosDeDados();                   // the data module opens the tables
void ExibeImagensFixas();                   // "abertura", "cap_poli", "resistor"
void PreencheReparo();                      // repair-case edits from the current record
void PreencheEstoque();                     // stock edits from the current record
void PreencheComponentesOS();               // stock codes into the order's part combo
void CarregaPrimeiraOS();                   // first service order into its edits
void GeraFolhaDaOS();                       // the order sheet
void PreencheBuscasRapidas();               // quick-search edits from the current records
void PesquisaEquivalentes();                // transistors, rectifiers, Zeners
void ExibeEncapsulamentos();                // package pictures of the current parts
void RedimensionaGrades();                  // grids to 110 then 112 pixels
void PreparaPaginaDoEditor();               // indents, margins, page size
// Leaving (FormDestroy): the clipboard viewer chain.
void SaiDaCadeiaDaAreaDeTransferencia();

// Close (FormClose): every data set closed in order, passwords forgotten.
void FechaConjuntosDeDados();

}  // namespace etapas
