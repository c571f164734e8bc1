#include "EnlaceAjustes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

void EnlaceAjustes::Conecta(QLineEdit* c, std::function<void()> manejador)
{
    m_manejadores.insert(c, manejador);
    QObject::connect(c, &QLineEdit::textChanged, m_contexto, [manejador] { manejador(); });
}

void EnlaceAjustes::Conecta(QCheckBox* c, std::function<void()> manejador)
{
    m_manejadores.insert(c, manejador);
    QObject::connect(c, &QCheckBox::toggled, m_contexto, [manejador] { manejador(); });
}

void EnlaceAjustes::Conecta(QRadioButton* c, std::function<void()> manejador)
{
    m_manejadores.insert(c, manejador);
    // The option left behind signals too; only the chosen one has something to say.
    QObject::connect(c, &QRadioButton::toggled, m_contexto, [manejador](bool elegida) {
        if (elegida)
            manejador();
    });
}

void EnlaceAjustes::Conecta(QComboBox* c, std::function<void()> manejador)
{
    m_manejadores.insert(c, manejador);
    QObject::connect(c, &QComboBox::currentTextChanged, m_contexto, [manejador] { manejador(); });
}

void EnlaceAjustes::Escribe(QLineEdit* c, QString& ajuste)
{
    Conecta(c, [c, &ajuste] { ajuste = c->text(); });
}

void EnlaceAjustes::Escribe(QCheckBox* c, qint16& ajuste)
{
    Conecta(c, [c, &ajuste] { ajuste = c->isChecked() ? 1 : 0; });
}

void EnlaceAjustes::Escribe(QRadioButton* c, qint16& ajuste, qint16 valor)
{
    Conecta(c, [&ajuste, valor] { ajuste = valor; });
}

void EnlaceAjustes::Ejecuta(const QObject* c) const
{
    const auto m = m_manejadores.constFind(c);
    Q_ASSERT(m != m_manejadores.cend());
    if (m != m_manejadores.cend())
        (*m)();
}

void EnlaceAjustes::FijaTexto(QLineEdit* c, const QString& texto) const
{
    // Qt signals only a real change; the handlers must run either way.
    if (c->text() == texto)
        Ejecuta(c);
    else
        c->setText(texto);
}

void EnlaceAjustes::FijaTexto(QComboBox* c, const QString& texto) const
{
    if (c->currentText() == texto)
        Ejecuta(c);
    else
        c->setCurrentText(texto);
}

void EnlaceAjustes::Marca(QAbstractButton* c, bool marcado) const
{
    if (c->isChecked() == marcado)
        Ejecuta(c);
    else
        c->setChecked(marcado);
}
