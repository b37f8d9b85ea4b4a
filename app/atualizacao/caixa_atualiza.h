#pragma once
// TCaixaAtualiza: the dialog "Verificar atualizações". It fetches the
// version text from the update address (optionally through a proxy),
// compares the published versions with the current ones and says so; a
// second button opens the download page in the user's browser.
#include <memory>

#include "conexao/winsock.h"
#include "velk/http/http.h"
#include "velk/ui/form.h"
#include "velk/ui/std_controls.h"

class TCaixaAtualiza : public velk::ui::Form {
 public:
  explicit TCaixaAtualiza(velk::ui::Component* owner);
  ~TCaixaAtualiza() override;
  const char* ClassName() const override { return "TCaixaAtualiza"; }

  velk::ui::ComboBox* Servidor;
  velk::ui::CheckBox* UsarProxy;
  velk::ui::Edit* Proxy;
  velk::ui::CheckBox* CacheProxy;
  velk::ui::Memo* Dados;
  velk::ui::Label* VersaoCorrente;
  velk::ui::Label* VersaoDisponivel;
  velk::ui::Label* VersaoCorrenteBD;
  velk::ui::Label* VersaoDisponivelBD;
  velk::ui::Button* VerificarAtualizacoes;
  velk::ui::Button* IrAoSiteDaWeb;
  velk::ui::Button* Fechar;
  // In the place of VerificarAtualizacoes while a check runs: ends it.
  velk::ui::Button* Cancelar;
  SocketsWindows Sockets;
  velk::http::T_HTTP BuscaAtualizacao{Sockets};

  void FormCreate(velk::ui::Component* Sender);
  void VerificarAtualizacoesClick(velk::ui::Component* Sender);
  void IrAoSiteDaWebClick(velk::ui::Component* Sender);
  void FecharClick(velk::ui::Component* Sender);
  void CancelarClick(velk::ui::Component* Sender);

 private:
  // The verdict on the version text received.
  void MostraVeredito();
  bool verificando_ = false;
  bool cancelado_ = false;
  // Closed while a check ran: closes once it has ended.
  bool fecharAoTerminar_ = false;
};

// The whole check's deadline, both requests together: VELK_PRAZO_ATUALIZACAO
// (milliseconds, for the tests) or a minute.
int PrazoDaVerificacaoMs();

// The most bytes of version text the check takes.
inline constexpr std::size_t kLimiteDoTextoDeVersao = 1 << 20;
