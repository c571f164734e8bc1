#pragma once

#include <QString>

// Whether two path texts name the same file: equal texts, a relative path, a
// path with "." or "..", a symbolic link or a hard link to it. A file that does
// not exist yet is compared by its folder's real path and its name.
bool MismoArchivo(const QString& a, const QString& b);
