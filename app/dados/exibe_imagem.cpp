#include <new>
#include <string>

#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "velk/imaging/jpeg.h"
#include "velk/ui/application.h"
#include "velk/ui/image.h"

void TModuloDeDados::ExibeImagem(const std::string& nome, velk::ui::PictureBox* imagem, SemImagem semImagem) {
  std::string motivo;
  try {
    // The key search and the picture's bytes in one read of the file.
    const velk::db::ScopedRead leitura(TabelaGraficos);
    if (!TabelaGraficos.FindKey({nome})) {
      if (semImagem == SemImagem::Limpa) imagem->Clear();
      return;
    }
    // The box keeps the decoded picture itself: no copy is made on the way.
    imagem->SetPicture(velk::imaging::DecodeJpeg(TabelaGraficos.FieldByName("Figura").AsBytes()));
    return;
  } catch (const std::bad_alloc&) {
    motivo = "memória insuficiente";
  } catch (const std::exception& erro) {
    motivo = erro.what();
  }
  // Whatever failed, a package box shows no picture rather than the previous part's.
  if (semImagem == SemImagem::Limpa) imagem->Clear();
  const ErroDeFigura erro("Não foi possível exibir a figura \"" + nome + "\": " + motivo);
  if (!SistemaInicializando) throw erro;
  // The start-up shows one picture in several boxes (the quick search, both
  // package boxes): its error is told once, and the start-up goes on.
  if (figurasInformadas_.insert(nome).second) velk::ui::Application.HandleException(erro);
}
