#pragma once

#include <QIODevice>

class QFile;
class QSaveFile;

// Files the program makes hold punches, persons, fingerprint templates and the
// sealed password: other accounts get no access to them. The owner reads and
// writes; the group keeps what the umask leaves it, for an office that shares
// the folder through a group. A file that exists keeps the mode it has.

// Opens the file, creating it for owner and group when it is missing (the
// umask masks that further, as for any new file).
bool AbreArchivoPropio(QFile& archivo, QIODevice::OpenMode modo);

// Opens a file that is written aside and moved over its name. QSaveFile gives
// a file that existed its old mode, and a new one the system's default: that
// one loses the access of others.
bool AbreArchivoPropio(QSaveFile& archivo);
