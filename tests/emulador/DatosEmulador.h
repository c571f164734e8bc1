#pragma once

#include "RegistrosZk.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>

// The switches of the emulated clock. Tests change them between calls.
struct OpcionesEmulador
{
    quint32 clave = 0;            // 0: the clock asks for no key
    bool troceado = false;        // bulk replies chunk by chunk instead of one DATA frame
    bool tramasSeparadas = false; // TCP: one write per frame, with a pause between them
    int fragmento = 0;            // TCP: write in pieces of this many bytes (partial frames)
    int tamanoFichada = 40;       // 8, 16 or 40
    int tamanoUsuario = 72;       // 28 or 72
    bool estricto = true;         // frames with a bad checksum get no answer
    QString modelo = QStringLiteral("Emulador Quorvik");
    // Faults.
    bool cortaEnLectura = false; // drop the link in the middle of the next bulk read (fires once)
    bool sumaErronea = false;    // DATA frames of bulk reads carry a wrong checksum
    int demoraMs = 0;            // wait this long before every answer
    // A punch that comes in while a client works (each fires once): stored just
    // after the next status answer, or just after the next punch read was answered.
    bool llegaTrasEstado = false;
    bool llegaTrasLectura = false;
    RegistrosZk::FichadaZk llegada;
};

// What the emulated clock holds, shared by its sessions under one lock.
struct DatosEmulador
{
    QMutex cerrojo;
    OpcionesEmulador opciones;
    QList<RegistrosZk::UsuarioZk> usuarios;
    QMap<QPair<quint16, int>, QByteArray> plantillas; // (uid, finger)
    QList<RegistrosZk::FichadaZk> fichadas;
    quint32 horaFijada = 0;
    bool habilitado = true;
    quint32 segundosDeshabilitado = 0; // the timeout the last DISABLE carried
    // What came in, for tests to look at.
    int sumasErroneas = 0;
    QList<quint16> ordenes;
    qint64 bytesRecibidos = 0;
    qint64 bytesEnviados = 0;
};
