#pragma once
// The words of the layer's messages (velk/db/error.h): the actions that
// failed, for Fail and DataSet::FailOp, and causes said in several places.
#include <string>
#include <string_view>

namespace velk::db::detail {

namespace action {
inline constexpr char kOpen[] = "abrir a";
inline constexpr char kCreate[] = "criar a";
inline constexpr char kPack[] = "compactar a";
inline constexpr char kRead[] = "ler os registros da";
inline constexpr char kMove[] = "ir a um registro da";
inline constexpr char kSearch[] = "pesquisar na";
inline constexpr char kUseField[] = "usar um campo da";
inline constexpr char kEdit[] = "alterar um registro da";
inline constexpr char kAppend[] = "incluir um registro na";
inline constexpr char kPost[] = "gravar o registro na";
inline constexpr char kDelete[] = "excluir o registro da";

inline constexpr char kReadOnly[] = "ela é somente para leitura";
inline constexpr char kIsOpen[] = "ela está aberta; feche-a antes";
inline constexpr char kNotEditing[] = "não há inclusão nem alteração de registro em andamento";
}  // namespace action

// "ler o campo "Nome" da", "alterar o campo "Nome" da"
std::string ReadFieldAction(std::string_view field);
std::string SetFieldAction(std::string_view field);

// The table's file is not in the folder.
std::string NoTableFile(std::string_view folder);

// The folder takes no new file (a table's journal, a new table file);
// `detail` is the system's text.
std::string FolderNotWritable(std::string_view folder, std::string_view detail);

std::string BlobNotSearched(std::string_view field);
std::string NotANumber(std::string_view field, std::string_view value);

}  // namespace velk::db::detail
