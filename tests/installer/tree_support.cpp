/*
 * Turns one broadcast into a single log line: the code, then the fields of the parameter object,
 * chosen by its kind. Kinds are tried in a fixed order (file status, message, download status,
 * list, container) and the first match wins. A null object gives the code alone, and an object of
 * any other kind adds nothing after the code.
 */
#include "tree_support.h"

#include <sstream>

namespace velk::installer::testing {

std::string DescribeCall(int code, TKitObject* po) {
  std::ostringstream out;
  out << code;
  if (!po) return out.str();
  if (auto* status = PoAs<TFileStatusParameter>(po)) {
    out << " " << status->FileName << " bytes=" << status->Bytes << " file=" << status->FilePercent
        << " total=" << status->RunningTotal << " overall=" << status->OverallPercent;
  } else if (auto* message = PoAs<TMessageParameter>(po)) {
    out << " text=" << message->Text;
  } else if (auto* download = PoAs<TDownloadStatusParameter>(po)) {
    out << " " << download->FileName << " total=" << download->TotalBytes << "/" << download->FileSize;
  } else if (auto* list = PoAs<TList>(po)) {
    out << " list";
    for (TKitObject* item : list->Items) {
      // Each list item is tested both as an install file and as a disk parameter, so one item can
      // add a name, a disk part, both or nothing.
      if (auto* file = PoAsInstallFile(item)) out << " " << file->FileName;
      if (auto* disk = PoAs<TDiskParameter>(item)) out << " disk=" << disk->DiskNumber << " path=" << disk->Path;
    }
  } else if (auto* container = PoAsContainer(po)) {
    out << " " << container->Name();
  }
  return out.str();
}

}  // namespace velk::installer::testing
