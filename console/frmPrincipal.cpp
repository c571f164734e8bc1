#include "frmPrincipal.h"

#include "EstadoPrograma.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmPrincipal::frmPrincipal(EstadoPrograma& estado, QWidget* padre)
    : QMainWindow(padre), m_estado(estado), m_lblProximoProceso(new QLabel), m_txtDirQuorvik(new QLineEdit)
{
    setWindowTitle(QStringLiteral("Interfaz VELTRA - ZK."));

    m_lblProximoProceso->setObjectName(QStringLiteral("lblProximoProceso"));
    m_lblProximoProceso->setAlignment(Qt::AlignCenter);
    m_txtDirQuorvik->setObjectName(QStringLiteral("txtDirQuorvik"));

    auto* centro = new QWidget(this);
    auto* columna = new QVBoxLayout(centro);
    columna->addWidget(m_txtDirQuorvik);
    columna->addWidget(m_lblProximoProceso);
    columna->addStretch();
    setCentralWidget(centro);

    // The box is the setting: every change, typed or set by the program, is kept.
    connect(m_txtDirQuorvik, &QLineEdit::textChanged, this,
            [this](const QString& texto) { m_estado.cfg.DirQuorvikBD = texto; });
}

void frmPrincipal::EscribeDirQuorvik(const QString& ruta)
{
    m_txtDirQuorvik->setText(ruta);
}

void frmPrincipal::EscribeProximoProceso(const QString& texto)
{
    m_lblProximoProceso->setText(texto);
}

void frmPrincipal::MuestraModal()
{
    // Hiding the window (into the tray) does not end this; unloading does.
    QEventLoop bucle;
    connect(this, &frmPrincipal::Descargada, &bucle, &QEventLoop::quit);
    show();
    bucle.exec();
}

void frmPrincipal::closeEvent(QCloseEvent* e)
{
    QMainWindow::closeEvent(e);
    if (e->isAccepted())
        emit Descargada();
}
