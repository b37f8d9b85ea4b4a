// The loader's messages, as the user reads them in its message boxes.
#include <string>

#include "velk/loader/loader_core.h"

namespace velk::loader::text {

namespace {
// Every message except FreeSpace starts with this prefix. FreeSpace's text starts directly with
// the sentence about free space.
const std::string kPrefix = "Carregador: ";
}

std::string ExecutableMissing(const std::string& path) {
  return kPrefix + "Não foi possível localizar o arquivo executável,\n" + path;
}
std::string ExecutableUnreadable(const std::string& path) {
  return kPrefix + "Não foi possível abrir\n" + path + "\npara leitura.";
}
std::string ArchiveMissing(const std::string& path) {
  return kPrefix + "Não foi possível abrir o arquivo,\n" + path;
}
std::string ArchiveUnreadable(const std::string& path) {
  return kPrefix + "Não foi possível abrir o arquivo\n" + path + "\npara leitura.";
}
std::string Setup1Missing(const std::string& folder) {
  return kPrefix + "Setup.1 deve estar no mesmo diretório que o programa carregador. O diretório é\n" + folder;
}
std::string DownloadDamaged(const std::string& path) {
  return kPrefix + "O arquivo de instalação\n" + path +
         "\nestá danificado ou incompleto. Por favor, baixe-o novamente.";
}
std::string Setup1Unreadable(const std::string& path) {
  return kPrefix + "O arquivo\n" + path + "\nnão pode ser aberto para leitura.";
}
std::string NoTempFolder() {
  return kPrefix + "Não foi possível localizar o diretório temporário neste computador.";
}
// The figure is printed by std::to_string with no digit separators, so kMinFreeBytes shows as
// "8000000".
std::string FreeSpace(std::int64_t needed, const std::string& folder) {
  return "Você precisa ter pelo menos " + std::to_string(needed) + " bytes livres no diretório temporário,\n" +
         folder +
         "\nem seu disco rígido. Por favor libere espaço em disco suficiente e rode o programa de "
         "instalação novamente.";
}
// ReadEntries raises this when the first four bytes of the archive cannot all be read.
std::string CountUnreadable() { return kPrefix + "Não foi possível ler o número de arquivos em SETUP.1"; }
std::string TooManyFiles() {
  // The text speaks of 49 files because kMaxFiles (50) also counts the installer. ReadEntries
  // raises this for any count above 50, before it even reads the flag byte.
  return kPrefix +
         "Desculpe... Você pode ter apenas 49 arquivos na propriedade PresetupFiles em TInstall. Se "
         "precisar de mais você pode modificar a constante MaxFiles no projeto QuorvelLoadProgram no "
         "diretório Quorvel.";
}
std::string FlagUnreadable() {
  return kPrefix + "Não foi possível ler o flag multi-partição no arquivo SETUP.1";
}
std::string HeaderUnreadable() { return kPrefix + "Não foi possível ler o cabeçalho no arquivo SETUP.1"; }
// ReadEntries raises this for a count of zero or below, and only after the flag byte was read.
std::string NoFiles() {
  return kPrefix +
         "Não há arquivos em SETUP.1. Deve haver pelo menos o executável de seu projeto de instalação.";
}
std::string CannotCreate(const std::string& path) {
  return kPrefix + "Não foi possível criar o seguinte arquivo,\n" + path;
}
std::string InstallerMissing(const std::string& path) {
  return kPrefix + "Não foi possível localizar o executável de instalação no diretório temporário:\n" + path;
}
// Only the codes 2, 3 and 11 get a reason of their own; any other code is shown with "Unknown".
// The command stands on its own line, and the code follows in decimal.
std::string CannotRun(const std::string& command, int code) {
  const char* reason = code == 2    ? "O arquivo especificado não foi localizado."
                       : code == 3  ? "O caminho especificado não foi localizado."
                       : code == 11 ? "O arquivo .EXE é inválido."
                                    : "Unknown";
  return kPrefix + "Não foi possível rodar o arquivo executável de instalação\n" + command +
         "\nWinExec retornou " + std::to_string(code) + " - " + reason;
}
// This is raised on any short read inside the archive, both by ArchiveWindow and while UnpackEntry
// reads its input chunks.
std::string DiskUnreadable() {
  return kPrefix +
         "Não foi possível ler a partir deste disco. O disco provavelmente está defeituoso. Por favor, "
         "use outro disco quando montar os arquivos de distribuição";
}
// UnpackEntry raises this when the sink writes less than a whole block; `path` is the target file.
std::string DiskFull(const std::string& path) {
  return kPrefix + "Não foi possível escrever no arquivo\n" + path + "\nProvavelmente o disco está cheio.";
}
// `name` is the bare file-name part of the entry, with no folder, so it stays inline within the
// sentence.
std::string EntryDamaged(const std::string& name) {
  return kPrefix + "O arquivo " + name +
         " está danificado no pacote de instalação. Por favor, obtenha uma nova cópia do programa de "
         "instalação.";
}

}  // namespace velk::loader::text
