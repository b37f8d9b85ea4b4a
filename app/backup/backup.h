#pragma once
// Backup and restore of the tables the user maintains (repair cases, stock,
// service orders, cross-reference): the backup copies their files into
// "dados\backup"; the restore merges a copy into the live tables record by
// record, appending the records whose key the live table lacks.
#include <string>

#include <windows.h>
// The copy routine below carries the system's own name; Windows' macro of
// the same name would turn it into CopyFileA.
#ifdef CopyFile
#undef CopyFile
#endif

// Copies `origem` to `destino` in blocks of 8192 bytes, the source opened
// with writes by others denied. A source or destination that cannot be
// opened is told in a message box (`nomeDoDestino` names the destination
// there; empty: `destino`). Every write and the close are checked; on any
// failure the destination is removed and false returned.
bool CopyFile(const std::string& origem, const std::string& destino, const std::string& nomeDoDestino = "");

class TModuloDeDados;

// The backup of the data module's tables into DiretorioDoPrograma +
// "\dados\backup".
void BackupGeral(TModuloDeDados& dados);
// The restore from the copies in `pasta` into the data module's tables;
// whether it put back all of them.
bool RecuperaBackupGeral(TModuloDeDados& dados, const std::string& pasta);

// Tests only: when this environment variable names a file (letter case
// ignored), copying it fails at its first write, as on a full disk.
inline constexpr char kFalhaDeEscritaSimulada[] = "VELK_FALHA_DE_ESCRITA";
