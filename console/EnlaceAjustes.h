#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QRadioButton;

// Ties a panel's controls to their handlers, and most of them to one setting
// each. A handler runs on the signal its control has always answered: a box's
// textChanged, a check box's toggled, an option's toggled once it is chosen, a
// list's currentTextChanged. A value set from the program runs the handler as
// an operator's change would, even when the control held that value already:
// the load relies on it to copy every shown value into the settings.
class EnlaceAjustes
{
public:
    // The connections end with `contexto`, the panel whose handlers they run.
    explicit EnlaceAjustes(QObject* contexto) : m_contexto(contexto) {}

    void Conecta(QLineEdit* c, std::function<void()> manejador);
    void Conecta(QCheckBox* c, std::function<void()> manejador);
    void Conecta(QRadioButton* c, std::function<void()> manejador);
    void Conecta(QComboBox* c, std::function<void()> manejador);

    // This control writes that setting, and does nothing else: a box its text,
    // a check box 1 or 0, an option its value once it is chosen.
    void Escribe(QLineEdit* c, QString& ajuste);
    void Escribe(QCheckBox* c, qint16& ajuste);
    void Escribe(QRadioButton* c, qint16& ajuste, qint16 valor);

    // Set from the program; the handler runs even when the value was already there.
    void FijaTexto(QLineEdit* c, const QString& texto) const;
    void FijaTexto(QComboBox* c, const QString& texto) const;
    void Marca(QAbstractButton* c, bool marcado) const;

private:
    void Ejecuta(const QObject* c) const;

    QObject* m_contexto;
    QHash<const QObject*, std::function<void()>> m_manejadores;
};
