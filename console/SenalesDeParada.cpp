#include "SenalesDeParada.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kSenales[] = {SIGTERM, SIGINT, SIGHUP};

int g_tubo[2] = {-1, -1};
volatile sig_atomic_t g_tomada = 0;
struct sigaction g_previas[std::size(kSenales)];

// Only what is safe in a handler: one write, or the default action again.
void AlRecibir(int senal)
{
    if (g_tomada) {
        ::signal(senal, SIG_DFL);
        ::raise(senal);
        return;
    }
    g_tomada = 1;
    const int errnoPrevio = errno;
    const unsigned char numero = static_cast<unsigned char>(senal);
    if (::write(g_tubo[1], &numero, 1) < 0) {
        // Nothing more can be done from here.
    }
    errno = errnoPrevio;
}

QString Nombre(int senal)
{
    switch (senal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("senal %1").arg(senal);
    }
}

} // namespace

SenalesDeParada::SenalesDeParada()
{
    if (::pipe2(g_tubo, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_tomada = 0;
    m_aviso = new QSocketNotifier(g_tubo[0], QSocketNotifier::Read, this);
    connect(m_aviso, &QSocketNotifier::activated, this, &SenalesDeParada::Lee);
    struct sigaction accion
    {
    };
    accion.sa_handler = AlRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSenales); ++i)
        ::sigaction(kSenales[i], &accion, &g_previas[i]);
}

SenalesDeParada::~SenalesDeParada()
{
    if (!m_aviso)
        return;
    for (size_t i = 0; i < std::size(kSenales); ++i)
        ::sigaction(kSenales[i], &g_previas[i], nullptr);
    delete m_aviso;
    ::close(g_tubo[0]);
    ::close(g_tubo[1]);
    g_tubo[0] = g_tubo[1] = -1;
}

void SenalesDeParada::Lee()
{
    unsigned char numero = 0;
    if (::read(g_tubo[0], &numero, 1) != 1 || !m_senal.isEmpty())
        return;
    m_senal = Nombre(numero);
    emit Pedida();
}
