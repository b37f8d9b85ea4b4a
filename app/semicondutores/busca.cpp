#include "semicondutores/busca.h"

#include <exception>
#include <stdexcept>

#include "comum/consultas.h"
#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "velk/app/sql_texto.h"
#include "velk/scope_guard.h"
#include "velk/trace.h"
#include "velk/ui/image.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;

namespace semicondutores {

namespace {

const char kNenhumCriterio[] = "Pelo menos um tipo de pesquisa deve estar selecionado.";

template <class T>
T& Controle(const Form& form, const char* nome) {
  auto* controle = dynamic_cast<T*>(form.FindComponent(nome));
  if (!controle) throw std::logic_error(std::string("o formulário não tem o controle ") + nome);
  return *controle;
}

}  // namespace

int Percentual(const ComboBox& combo) {
  const std::string texto = combo.Text();
  if (texto.empty() || texto.size() > 6) return 0;
  int valor = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') return 0;
    valor = valor * 10 + (c - '0');
  }
  return valor;
}

void BuscaEquivalentes(const Pesquisa& p) {
  velk::Trace("equivalencias", std::string("inicio ") + p.nomeDaConsulta);
  velk::db::Table& tabela = *p.tabela;
  if (!SistemaInicializando) {
    const auto suspensa = velk::Temporarily(*p.buscaRapidaAtiva, false);
    p.buscaRapida->SetText(tabela.FieldByName("Identificacao").AsString());
  }
  const Form& form = *p.form;
  const velk::app::EntradaBusca entrada{
      [&](const char* caixa) { return Controle<CheckBox>(form, caixa).Checked(); },
      [&](const char* combo) { return Percentual(Controle<ComboBox>(form, combo)); },
      [&](const char* campo) { return tabela.FieldByName(campo).AsFloat(); },
      [&](const char* campo) { return tabela.FieldByName(campo).AsString(); },
  };
  const std::optional<std::string> sql = velk::app::MontaSQLEquivalencia(p.tipo, entrada);
  if (!sql) {
    ShowMessageBox(kNenhumCriterio, MessageKind::Information);
    return;
  }
  comum::ReabreConsulta(*p.consulta, p.nomeDaConsulta, *sql, p.gradesEquivalentes);
  velk::Trace("equivalencias",
              std::string("fim ") + p.nomeDaConsulta + " " + std::to_string(p.consulta->RecordCount()));
}

void MostraNaBuscaRapida(const Pesquisa& p) {
  if (!*p.buscaRapidaAtiva) return;
  const auto suspensa = velk::Temporarily(*p.buscaRapidaAtiva, false);
  p.buscaRapida->SetText(p.tabela->FieldByName("Identificacao").AsString());
}

void BuscaRapida(const Pesquisa& p) {
  if (!*p.buscaRapidaAtiva) return;
  const long long inicio = velk::TraceMicros();
  const std::string texto = p.buscaRapida->Text();
  velk::Trace("busca-rapida", p.buscaRapida->Name() + " " + texto);
  // Every step runs even when one fails (a package picture that cannot be
  // decoded); the first error is raised at the end, once.
  std::exception_ptr erro;
  auto passo = [&](auto&& acao) {
    try {
      acao();
    } catch (...) {
      if (!erro) erro = std::current_exception();
    }
  };
  {
    // The flag is clear while the table moves, so its scroll handler leaves
    // the edit with the text being typed.
    const auto suspensa = velk::Temporarily(*p.buscaRapidaAtiva, false);
    passo([&] { p.tabela->FindNearest({velk::app::SemBrancos(texto)}); });
  }
  passo([&] {
    const std::string pacote = velk::app::SemBrancos(p.tabela->FieldByName("Encapsulamento").AsString());
    p.dados->ExibeImagem(pacote, p.imagemOriginal, SemImagem::Limpa);
  });
  p.imagemEquivalente->Clear();
  passo([&] { p.consulta->Close(); });
  // The time it took and when it began, in microseconds on the trace's clock
  // (its lines count milliseconds), so a measurement can find the repaints
  // that follow it.
  velk::Trace("busca-rapida-fim", p.buscaRapida->Name() + " " + std::to_string(velk::TraceMicros() - inicio) +
                                      " " + std::to_string(inicio));
  if (erro) std::rethrow_exception(erro);
}

}  // namespace semicondutores
