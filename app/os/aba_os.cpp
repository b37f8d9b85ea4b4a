// The service-orders tab. NOT BUILT YET: GeraHTMLOS (the order sheet, which
// comes with the HTML viewer) and ExibeOS (the order table's scroll handler,
// which comes with the service orders) do nothing; the grid, the part combo
// and the start-up's loading of the first order are built.
#include "os/aba_os.h"

#include "dados/modulo_de_dados.h"
#include "velk/lines.h"

using namespace velk::ui;
using comum::NovoRotulo;

AbaOS::AbaOS(Form& form, TabSheet& pesquisa, TabSheet& nova) {
  DBGridOS1 = comum::NovaGrade(form, pesquisa, "DBGridOS1", 8, 8, 112,
                               {{"Serie", 90, {"Nr. de Série"}}, {"Cliente", 240, {"Cliente"}}, {"Data", 80, {"Data"}}},
                               true);
  NovoRotulo(form, nova, "Mão de Obra:", 8, 12);
  MaoDeObraOS = comum::NovoEdit(form, nova, "MaoDeObraOS", 90, 8, 80, 10);
  MaoDeObraOS->SetText("0,00");
  NovoRotulo(form, nova, "Componente:", 8, 40);
  CBComponenteOS = new ComboBox(&form, &nova, ComboStyle::DropDown, true);
  CBComponenteOS->SetName("CBComponenteOS");
  CBComponenteOS->SetBounds(90, 36, 160, 21);
  ComponentesOS = comum::NovoMemo(form, nova, "ComponentesOS", 8, 72, 120, 60);
  QuantidadesOS = comum::NovoMemo(form, nova, "QuantidadesOS", 136, 72, 60, 60);
  PrecosOS = comum::NovoMemo(form, nova, "PrecosOS", 204, 72, 80, 60);
  for (Memo* lista : {ComponentesOS, QuantidadesOS, PrecosOS}) lista->Hide();
}

void AbaOS::LigaAosDados(TModuloDeDados& dados) { DBGridOS1->SetDataSource(dados.FonteDeDadosTabelaOS); }

void AbaOS::PreencheComponentes(TModuloDeDados& dados) {
  velk::db::Table& estoque = dados.TabelaEstoque;
  estoque.First();
  while (!estoque.Eof()) {
    CBComponenteOS->Items().Add(estoque.FieldByName("Codigo").AsString());
    estoque.Next();
  }
  estoque.First();
}

void AbaOS::ReconstroiComponentes(TModuloDeDados& dados) {
  CBComponenteOS->Items().Clear();
  PreencheComponentes(dados);
}

namespace {

// A memo field's lines into a list memo, one item per line.
void CarregaLinhas(Memo& lista, const velk::db::Field& campo) { lista.SetText(velk::CrLfLines(campo.AsBytes())); }

}  // namespace

void AbaOS::CarregaPrimeiraOS(TModuloDeDados& dados) {
  velk::db::Table& os = dados.TabelaOS;
  os.First();
  MaoDeObraOS->SetText(os.FieldByName("MaoDeObra").AsString());
  CarregaLinhas(*ComponentesOS, os.FieldByName("Peca"));
  CarregaLinhas(*QuantidadesOS, os.FieldByName("Quantidade"));
  CarregaLinhas(*PrecosOS, os.FieldByName("Valor"));
}

void AbaOS::GeraHTMLOS() {}

void AbaOS::ExibeOS() {}
