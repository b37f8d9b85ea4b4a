#pragma once
// What a semiconductor tab shows of its search, whether its controls are
// made or not. Its page is made on its first show; until then the start-up
// and the tables' scroll handlers write here what the controls would have
// shown (the quick search's text, the percentage combos' first choice, the
// two package pictures), and the controls, once made, take it over: from
// then on every read and write goes to them. The criteria's check boxes are
// made ticked, so until they exist every criterion applies.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velk/imaging/image.h"
#include "velk/ui/form.h"
#include "velk/ui/image.h"
#include "velk/ui/std_controls.h"

class TModuloDeDados;

namespace semicondutores {

class Vista {
 public:
  enum class Figura { Original, Equivalente };  // the reference part's package, the equivalent's

  // `nomeDaBusca`: the quick-search edit's name; `aoMudar`: what a change
  // of its text runs (the edit's change handler, which acts only while the
  // tab's quick-search flag is set).
  Vista(std::string nomeDaBusca, std::function<void()> aoMudar);
  Vista(const Vista&) = delete;
  Vista& operator=(const Vista&) = delete;

  // The controls, just made (check boxes and combos are found on `form` by
  // the criteria's names): they take what was kept, the quick-search text
  // going in with `ativa` (the tab's flag) clear.
  void Liga(velk::ui::Form& form, velk::ui::Edit& buscaRapida, const std::vector<velk::ui::ComboBox*>& percentuais,
            velk::ui::PictureBox& original, velk::ui::PictureBox& equivalente, bool& ativa);
  bool Feita() const { return buscaRapida_ != nullptr; }

  const std::string& NomeDaBusca() const { return nomeDaBusca_; }
  std::string TextoDaBusca() const;
  // The program writes the quick search's text; a new text runs the
  // change handler, as the edit's change notification does.
  void EscreveBusca(const std::string& texto);

  // The start-up's choice of the first item of every percentage combo.
  void SelecionaPercentuaisIniciais();
  // The criteria as the equivalence search reads them.
  bool Marcado(const char* caixa) const;
  int Percentual(const char* combo) const;

  // The package picture `nome` (TModuloDeDados::ExibeImagem: none clears
  // the box), or an empty box.
  void ExibeFigura(TModuloDeDados& dados, Figura qual, const std::string& nome);
  void LimpaFigura(Figura qual);

 private:
  std::string nomeDaBusca_;
  std::function<void()> aoMudar_;
  // Until the controls are made.
  std::string texto_;
  bool percentuaisIniciais_ = false;
  std::optional<velk::imaging::Image> figuras_[2];
  // Once they are.
  velk::ui::Form* form_ = nullptr;
  velk::ui::Edit* buscaRapida_ = nullptr;
  std::vector<velk::ui::ComboBox*> percentuais_;
  velk::ui::PictureBox* caixas_[2] = {};
};

// The whole number of a percentage combo's item text; 0 for any other text.
int Percentual(const std::string& texto);

}  // namespace semicondutores
