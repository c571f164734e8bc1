// libFuzzer target for everything that decodes what a clock sends: the stream
// reassembler, frames, records, status counters, and the session's handling of
// replies (chunked reads, data answers), fed through a link of our own.
#include "reloj/EnlaceZk.h"
#include "reloj/ProtocoloZk.h"
#include "reloj/ReensambladorTcp.h"
#include "reloj/RegistrosZk.h"
#include "reloj/SesionZk.h"

#include <cstddef>
#include <cstdint>

using namespace ProtocoloZk;
using namespace RegistrosZk;

namespace {

// Hands out the fuzz input's frames as the clock's replies, stamped with the
// reply number of the last command so the session takes them.
class EnlaceDeEntrada final : public EnlaceZk
{
public:
    EnlaceDeEntrada(QList<QByteArray> cargas, bool datagramas, bool sumaOriginal)
        : m_cargas(std::move(cargas)), m_datagramas(datagramas), m_sumaOriginal(sumaOriginal)
    {
    }
    bool Envia(const QByteArray& carga, QString&) override
    {
        m_respuesta = LeeU16(carga, 6);
        return true;
    }
    bool Recibe(QByteArray& carga, int, QString& error) override
    {
        if (m_cargas.isEmpty()) {
            error = QStringLiteral("fin");
            return false;
        }
        carga = m_cargas.takeFirst();
        if (carga.size() >= TamanoCabecera) {
            PoneU16(carga, 6, m_respuesta);
            if (!m_sumaOriginal)
                PoneU16(carga, 2, Suma(carga));
        }
        return true;
    }
    bool EsDatagrama() const override { return m_datagramas; }

private:
    QList<QByteArray> m_cargas;
    bool m_datagramas;
    bool m_sumaOriginal;
    quint16 m_respuesta = 0;
};

void Registros(const QByteArray& b)
{
    for (int tamano : {8, 16, 40, 49}) {
        QList<FichadaZk> f;
        DecodificaFichadas(b.left(b.size() - b.size() % tamano), tamano, f);
        for (const FichadaZk& x : f)
            (void)x.momento.Texto();
    }
    for (int tamano : {28, 72}) {
        QList<UsuarioZk> u;
        DecodificaUsuarios(b.left(b.size() - b.size() % tamano), tamano, u);
    }
    qint32 v = 0;
    for (int c = 0; c <= 13; ++c)
        ContadorEstado(b, c, v);
    TamanoRegistro(LeeU32(b, 0), qint32(LeeU32(b, 4)), {8, 16, 40});
    const FechaHoraZk h = DecodificaHora(LeeU32(b, 0));
    (void)h.Texto();
    (void)h.EsValida();
    ClaveCoincide(b, LeeU32(b, 4), LeeU16(b, 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    if (tamano < 1)
        return 0;
    const quint8 modo = datos[0];
    const QByteArray b(reinterpret_cast<const char*>(datos + 1), qsizetype(tamano - 1));

    // The stream, cut in two where the mode says.
    ReensambladorTcp r;
    const qsizetype corte = b.isEmpty() ? 0 : qsizetype(modo) % (b.size() + 1);
    r.Agrega(b.left(corte));
    QList<QByteArray> cargas;
    QByteArray carga;
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        while (r.Siguiente(carga) == ReensambladorTcp::Completa) {
            Trama t;
            if (LeeCarga(carga, t))
                Registros(t.datos);
            SumaValida(carga);
            cargas.append(carga);
        }
        r.Agrega(b.mid(corte));
    }
    Registros(b);

    // The session's reply handling over the reassembled frames.
    SesionZk sesion(std::make_unique<EnlaceDeEntrada>(cargas, modo & 1, modo & 2), 0);
    QByteArray salida;
    bool hay = false;
    switch ((modo >> 2) % 4) {
    case 0:
        if (sesion.LeeConjunto(ConjuntoFichadas, salida))
            Registros(salida.mid(4));
        break;
    case 1:
        sesion.OrdenConDatos(CmdPlantillaLee, U16(1) + char(0), salida, hay);
        break;
    case 2:
        sesion.Conecta(LeeU32(b, 0));
        break;
    default:
        sesion.EnviaDatos(b.left(3000));
        break;
    }
    return 0;
}
