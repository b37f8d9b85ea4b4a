/* Our stand-in for the database engine's installer library, for tests of
 * the engine installer: each call appends one line to the file named by
 * VELK_IDAPINST_LOG; MergeCfg writes the result file (a copy of the new
 * configuration with the old one's name appended) and returns 0, or the
 * number in VELK_IDAPINST_MERGE. Exported undecorated, stdcall. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

/* Read from the process's environment as it is now (the C library's copy
 * is taken when the process starts). */
static int Variable(const char* name, char* value, DWORD size) {
  DWORD n = GetEnvironmentVariableA(name, value, size);
  return n > 0 && n < size;
}

static void Log(const char* format, ...) {
  char line[1200], path[MAX_PATH];
  va_list args;
  FILE* f;
  if (!Variable("VELK_IDAPINST_LOG", path, sizeof path)) return;
  va_start(args, format);
  _vsnprintf(line, sizeof line - 1, format, args);
  line[sizeof line - 1] = 0;
  va_end(args);
  f = fopen(path, "ab");
  if (!f) return;
  fprintf(f, "%s\r\n", line);
  fclose(f);
}

int __stdcall MergeCfg(const char* newFile, const char* oldFile, const char* resultFile, int one, int for16Bit,
                       const char* language) {
  char result[32];
  Log("MergeCfg(%s,%s,%s,%d,%d,%s)", newFile, oldFile, resultFile, one, for16Bit, language);
  if (Variable("VELK_IDAPINST_MERGE", result, sizeof result) && atoi(result) != 0) return atoi(result);
  if (!CopyFileA(newFile, resultFile, FALSE)) return 2;
  return 0;
}

int __stdcall IntlConfig(const char* newFile, int for16Bit, const char* language) {
  Log("IntlConfig(%s,%d,%s)", newFile, for16Bit, language);
  return 0;
}

int __stdcall FixMerge(const char* resultFile, int differs, int for16Bit, const char* language) {
  Log("FixMerge(%s,%d,%d,%s)", resultFile, differs, for16Bit, language);
  return 0;
}

void __stdcall IncrementIDAPIUseCount(void) { Log("IncrementIDAPIUseCount"); }
