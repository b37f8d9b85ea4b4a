#include <functional>
#include <new>
#include <set>
#include <utility>
#include <string>

#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "velk/imaging/jpeg.h"
#include "velk/ui/application.h"
#include "velk/ui/image.h"

namespace {

// Reads and decodes the picture `nome`: hands it to `mostra`, or calls
// `limpa` when there is no such picture or it cannot be shown. A failure is
// raised as ErroDeFigura, except during the start-up: there each picture's
// error is reported once and the start-up goes on.
void CarregaImagem(velk::db::Table& graficos, std::set<std::string>& informadas, const std::string& nome,
                   const std::function<void(velk::imaging::Image&&)>& mostra, const std::function<void()>& limpa) {
  std::string motivo;
  try {
    // The key search and the picture's bytes in one read of the file.
    const velk::db::ScopedRead leitura(graficos);
    if (!graficos.FindKey({nome})) {
      limpa();
      return;
    }
    // The picture is moved on, never copied.
    mostra(velk::imaging::DecodeJpeg(graficos.FieldByName("Figura").AsBytes()));
    return;
  } catch (const std::bad_alloc&) {
    motivo = "memória insuficiente";
  } catch (const std::exception& erro) {
    motivo = erro.what();
  }
  // Whatever failed, a package box shows no picture rather than the previous part's.
  limpa();
  const ErroDeFigura erro("Não foi possível exibir a figura \"" + nome + "\": " + motivo);
  if (!SistemaInicializando) throw erro;
  // The start-up shows one picture in several boxes (the quick search, both
  // package boxes): its error is told once, and the start-up goes on.
  if (informadas.insert(nome).second) velk::ui::Application.HandleException(erro);
}

}  // namespace

void TModuloDeDados::ExibeImagem(const std::string& nome, velk::ui::PictureBox* imagem, SemImagem semImagem) {
  CarregaImagem(
      TabelaGraficos, figurasInformadas_, nome,
      [imagem](velk::imaging::Image&& figura) { imagem->SetPicture(std::move(figura)); },
      [imagem, semImagem] {
        if (semImagem == SemImagem::Limpa) imagem->Clear();
      });
}

bool TModuloDeDados::LeImagem(const std::string& nome, velk::imaging::Image& imagem) {
  bool lida = false;
  CarregaImagem(
      TabelaGraficos, figurasInformadas_, nome,
      [&](velk::imaging::Image&& figura) {
        imagem = std::move(figura);
        lida = true;
      },
      [] {});
  return lida;
}
