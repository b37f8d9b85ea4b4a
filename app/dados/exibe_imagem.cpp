#include <string>

#include "dados/modulo_de_dados.h"
#include "velk/imaging/jpeg.h"

void TModuloDeDados::ExibeImagem(const std::string& nome, velk::ui::PictureBox* imagem, SemImagem semImagem) {
  if (!TabelaGraficos.FindKey({nome})) {
    if (semImagem == SemImagem::Limpa) imagem->Clear();
    return;
  }
  try {
    imagem->SetPicture(velk::imaging::DecodeJpeg(TabelaGraficos.FieldByName("Figura").AsBytes()));
  } catch (const velk::imaging::JpegError& erro) {
    if (semImagem == SemImagem::Limpa) imagem->Clear();
    throw velk::imaging::JpegError("Não foi possível exibir a figura \"" + nome + "\": " + erro.what());
  }
}
