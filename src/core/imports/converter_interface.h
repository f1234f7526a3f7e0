#pragma once

// The entry point every deal converter plugin exports, a plain C function so
// that a converter can be built apart from the program:
//
//   extern "C" int ImportFiles(const char* const* files, int fileCount,
//                              const char* const* params, int paramCount,
//                              char* errorText, int errorTextSize);
//
// files    full paths of the deal files to convert (UTF-8); fileCount may be 0
// params   "name=value" items (UTF-8): DataPath, TblsPath, CompPath, ImpPath,
//          LogPath, ImportCSVPath, DealFileKeyAddend, DealFileKey and, in debug
//          mode, DebugMode=DEBUG
// result   the number of deals appended to "FBuffer.txt" in CompPath, or -1
//          when a file could not be converted; errorText (NUL-terminated, at
//          most errorTextSize bytes) then says why.
extern "C" {
typedef int (*RazImportFilesFunction)(const char* const* files, int fileCount, const char* const* params,
                                      int paramCount, char* errorText, int errorTextSize);
}
