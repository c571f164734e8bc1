/*
 * Loads Qt's translation on construction, where a missing one costs only a warning, and wraps
 * event delivery so that an escaped exception is logged.
 */
#include "AplicacionQuorvik.h"

#include "TraduccionQt.h"

#include <QtDebug>
#include <exception>

AplicacionQuorvik::AplicacionQuorvik(int& argc, char** argv) : QApplication(argc, argv)
{
    if (!CargaTraduccionQt(*this))
        qWarning("quorvik: no se encontro la traduccion de Qt al castellano");
}

bool AplicacionQuorvik::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        qWarning("quorvik: fallo no atendido: %s", e.what());
    } catch (...) {
        qWarning("quorvik: fallo no atendido");
    }
    // Reached only after an exception: the event is reported as unhandled.
    return false;
}
