#include "EmuladorReloj.h"

#include "ServidorEmulado.h"

#include <QMetaObject>

using namespace RegistrosZk;

EmuladorReloj::EmuladorReloj()
{
    m_hilo.setObjectName(QStringLiteral("emulador de reloj"));
    m_servidor = new ServidorEmulado(m_datos);
    m_servidor->moveToThread(&m_hilo);
    // Deletes the server in the worker thread as it ends, where its sockets live.
    QObject::connect(&m_hilo, &QThread::finished, m_servidor, &QObject::deleteLater);
    m_hilo.start();
}

EmuladorReloj::~EmuladorReloj()
{
    m_datos.parando = true;
    QMetaObject::invokeMethod(
        m_servidor, [this] { m_servidor->Para(); }, Qt::BlockingQueuedConnection);
    m_hilo.quit();
    m_hilo.wait();
}

quint16 EmuladorReloj::EscuchaTcp(quint16 puerto)
{
    quint16 r = 0;
    QMetaObject::invokeMethod(
        m_servidor, [&] { r = m_servidor->EscuchaTcp(puerto); }, Qt::BlockingQueuedConnection);
    return r;
}

quint16 EmuladorReloj::EscuchaUdp(quint16 puerto)
{
    quint16 r = 0;
    QMetaObject::invokeMethod(
        m_servidor, [&] { r = m_servidor->EscuchaUdp(puerto); }, Qt::BlockingQueuedConnection);
    return r;
}

quint16 EmuladorReloj::EscuchaRed(quint16 puerto)
{
    // An ephemeral TCP port may be taken on UDP: try a few.
    for (int intento = 0; intento < 20; ++intento) {
        const quint16 p = EscuchaTcp(puerto);
        if (p == 0)
            return 0;
        if (EscuchaUdp(p) == p)
            return p;
        // Frees the TCP port before the next try. This also closes an open pseudo-terminal, so
        // call AbreSerie() after EscuchaRed().
        QMetaObject::invokeMethod(
            m_servidor, [this] { m_servidor->Para(); }, Qt::BlockingQueuedConnection);
        if (puerto != 0)
            return 0;
    }
    return 0;
}

QString EmuladorReloj::AbreSerie()
{
    QString r;
    QMetaObject::invokeMethod(
        m_servidor, [&] { r = m_servidor->AbreSerie(); }, Qt::BlockingQueuedConnection);
    return r;
}

void EmuladorReloj::Opciones(const OpcionesEmulador& o)
{
    // Replaces the whole set, which also rearms or clears the faults that fire once.
    Con([&](DatosEmulador& d) { d.opciones = o; });
}

OpcionesEmulador EmuladorReloj::Opciones()
{
    return Con([](DatosEmulador& d) { return d.opciones; });
}

void EmuladorReloj::AgregaUsuario(const UsuarioZk& u)
{
    Con([&](DatosEmulador& d) { d.usuarios.append(u); });
}

void EmuladorReloj::AgregaFichada(const FichadaZk& f)
{
    Con([&](DatosEmulador& d) { d.fichadas.append(f); });
}

void EmuladorReloj::AgregaFichadas(int n)
{
    Con([&](DatosEmulador& d) {
        const QDateTime inicio(QDate(2024, 3, 1), QTime(8, 0));
        for (int i = 0; i < n; ++i) {
            // With no users, i = 61 gives uid 12, enrolment "1012", time 09:01 and state 1.
            FichadaZk f;
            if (!d.usuarios.isEmpty()) {
                const UsuarioZk& u = d.usuarios[i % d.usuarios.size()];
                f.uid = u.uid;
                f.enrolamiento = u.enrolamiento;
            } else {
                f.uid = quint16(i % 50 + 1);
                f.enrolamiento = QString::number(1000 + f.uid);
            }
            const QDateTime t = inicio.addSecs(qint64(i) * 60);
            f.momento = {t.date().year(), t.date().month(),  t.date().day(),
                         t.time().hour(), t.time().minute(), t.time().second()};
            f.verificacion = 1;
            f.estado = i % 2;
            d.fichadas.append(f);
        }
    });
}

void EmuladorReloj::AgregaPlantilla(quint16 uid, int dedo, const QByteArray& plantilla)
{
    // A second template for the same uid and finger replaces the first.
    Con([&](DatosEmulador& d) { d.plantillas.insert({uid, dedo}, plantilla); });
}
