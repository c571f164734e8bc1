#pragma once

#include <QString>
#include <sys/types.h>

// Which file a path or an open descriptor is, by device and inode: the same
// path may name another file once a copy or a restore has been renamed onto
// it. Every check of "is this still the file we wrote" goes through here.
struct IdentidadArchivo
{
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    bool valida = false; // false: there was no file to ask

    friend bool operator==(const IdentidadArchivo& a, const IdentidadArchivo& b)
    {
        return a.valida && b.valida && a.dispositivo == b.dispositivo && a.nodo == b.nodo;
    }

    // The file the path names now, following links.
    static IdentidadArchivo DeRuta(const QString& ruta);
    // The file an open descriptor has open, wherever its path points now.
    static IdentidadArchivo DeDescriptor(int fd);
};
