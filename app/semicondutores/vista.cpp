/*
 * Holds what a tab's search shows while its controls are not made yet, and forwards to the
 * controls once Liga connects them. Before Liga, the text, the pending package pictures and the
 * percentage preset live in members; Liga moves them into the controls and clears them. From then
 * on, reads and writes go to the controls, and check boxes and combos are looked up on the form by
 * name.
 */
#include "semicondutores/vista.h"

#include <stdexcept>
#include <utility>

#include "dados/modulo_de_dados.h"
#include "velk/app/equivalencias.h"
#include "velk/scope_guard.h"

using namespace velk::ui;

namespace semicondutores {

namespace {

template <class T>
T& Controle(const Form& form, const char* nome) {
  // Throws logic_error if no component has that name or if it is not of type T.
  auto* controle = dynamic_cast<T*>(form.FindComponent(nome));
  if (!controle) throw std::logic_error(std::string("o formulário não tem o controle ") + nome);
  return *controle;
}

size_t Indice(Vista::Figura qual) { return qual == Vista::Figura::Original ? 0 : 1; }

}  // namespace

// Reads up to six decimal digits and returns 0 for empty, longer or non-digit text: "15" gives 15,
// while "15%" and "1234567" give 0. The limit of six keeps the value within an int.
int Percentual(const std::string& texto) {
  if (texto.empty() || texto.size() > 6) return 0;
  int valor = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') return 0;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

Vista::Vista(std::string nomeDaBusca, std::function<void()> aoMudar)
    : nomeDaBusca_(std::move(nomeDaBusca)), aoMudar_(std::move(aoMudar)) {}

void Vista::Liga(Form& form, Edit& buscaRapida, const std::vector<ComboBox*>& percentuais, PictureBox& original,
                 PictureBox& equivalente, bool& ativa) {
  form_ = &form;
  percentuais_ = percentuais;
  // Applies a preset that SelecionaPercentuaisIniciais requested before the combos existed.
  if (percentuaisIniciais_)
    for (ComboBox* combo : percentuais_) combo->SetItemIndex(0);
  {
    // Flag held clear so that writing the kept text does not run the quick search.
    const auto suspensa = velk::Temporarily(ativa, false);
    buscaRapida.SetText(texto_);
  }
  buscaRapida_ = &buscaRapida;
  caixas_[0] = &original;
  caixas_[1] = &equivalente;
  // Only pictures that were actually read are moved; an empty slot leaves the box as it is.
  for (size_t i = 0; i < 2; ++i)
    if (figuras_[i]) caixas_[i]->SetPicture(std::move(*figuras_[i]));
  texto_.clear();
  figuras_[0].reset();
  figuras_[1].reset();
}

std::string Vista::TextoDaBusca() const { return buscaRapida_ ? buscaRapida_->Text() : texto_; }

void Vista::EscreveBusca(const std::string& texto) {
  if (buscaRapida_) {
    buscaRapida_->SetText(texto);  // its change notification runs the handler
    return;
  }
  // Unchanged text is ignored, so aoMudar_ runs only on a real change, as an edit's change event
  // would.
  if (texto == texto_) return;
  texto_ = texto;
  if (aoMudar_) aoMudar_();
}

void Vista::SelecionaPercentuaisIniciais() {
  percentuaisIniciais_ = true;
  for (ComboBox* combo : percentuais_) combo->SetItemIndex(0);
}

// Before Liga every criterion counts as ticked, matching boxes that start ticked.
bool Vista::Marcado(const char* caixa) const { return form_ ? Controle<CheckBox>(*form_, caixa).Checked() : true; }

int Vista::Percentual(const char* combo) const {
  if (form_) return semicondutores::Percentual(Controle<ComboBox>(*form_, combo).Text());
  // Before Liga it gives the first list item's value if the preset was requested, otherwise 0.
  return percentuaisIniciais_ ? semicondutores::Percentual(velk::app::ItensPercentuais().front()) : 0;
}

void Vista::ExibeFigura(TModuloDeDados& dados, Figura qual, const std::string& nome) {
  const size_t i = Indice(qual);
  if (caixas_[i]) {
    dados.ExibeImagem(nome, caixas_[i], SemImagem::Limpa);
    return;
  }
  // Whatever happens, the previous part's picture goes (as from a box).
  figuras_[i].reset();
  velk::imaging::Image figura;
  // The picture is kept only when LeImagem succeeds; otherwise the slot stays empty.
  if (dados.LeImagem(nome, figura)) figuras_[i] = std::move(figura);
}

void Vista::LimpaFigura(Figura qual) {
  const size_t i = Indice(qual);
  if (caixas_[i]) caixas_[i]->Clear();
  else figuras_[i].reset();
}

}  // namespace semicondutores
