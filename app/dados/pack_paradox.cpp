// Packing a table: no command of the main window calls it; it stays for
// maintenance of the table files.
#include "dados/modulo_de_dados.h"

void TModuloDeDados::PackParadox(velk::db::Table& tabela) {
  if (!tabela.Active()) tabela.Open();
  const std::string pasta = tabela.DatabaseFolder();
  tabela.Close();
  velk::db::PackTable(Session1, pasta, tabela.TableName());
  tabela.Close();
}
