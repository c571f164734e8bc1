#pragma once

#include "reloj/RegistrosZk.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <atomic>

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
    bool mudo = false;           // take every frame, answer none
    // A clock that holds its client: these hit the answers to ordenFalla only,
    // or every answer when it is 0 (CONNECT's too, but for otraSesion).
    quint16 ordenFalla = 0;
    int goteoMs = 0;         // TCP and serial: the answer trickles out goteoBytes at a time, this far apart
    int goteoBytes = 1;      // bytes per drop of the trickle
    int viejasMs = 0;        // instead of the answer, the previous reply number again and again, this far apart
    bool otraSesion = false; // answers carry a session id that is not the client's
    // A punch that comes in while a client works (each fires once): stored just
    // after the next status answer, or just after the next punch read was answered.
    bool llegaTrasEstado = false;
    bool llegaTrasLectura = false;
    // Made while the answer to the first status request after a punch read
    // (the recount before a clear) is on its way. A disabled clock takes no
    // punch: this one then lands as soon as the clock is enabled again.
    bool llegaTrasRecuento = false;
    RegistrosZk::FichadaZk llegada;
    bool borraSinBorrar = false; // the clear is answered OK and every punch stays
};

// What the emulated clock holds, shared by its sessions under one lock.
struct DatosEmulador
{
    QMutex cerrojo;
    OpcionesEmulador opciones;
    std::atomic<bool> parando{false}; // ends an answer that is being held out
    QList<RegistrosZk::UsuarioZk> usuarios;
    QMap<QPair<quint16, int>, QByteArray> plantillas; // (uid, finger)
    QList<RegistrosZk::FichadaZk> fichadas;
    quint32 horaFijada = 0;
    bool habilitado = true;
    bool fichadasLeidas = false;             // a punch read has been answered
    QList<RegistrosZk::FichadaZk> esperando; // punches waiting for the clock to be enabled
    quint32 segundosDeshabilitado = 0;       // the timeout the last DISABLE carried
    // What came in, for tests to look at.
    int sumasErroneas = 0;
    QList<quint16> ordenes;
    qint64 bytesRecibidos = 0;
    qint64 bytesEnviados = 0;
};
