#pragma once

#include <QString>

// The run log as the writers see it. The run owns the file; the local store and
// the text writer only add their error lines while it is open. It lives among
// the shared basics so that the writers and the clock list reach it without
// depending on the run.
class LogCorrida
{
public:
    virtual ~LogCorrida() = default;
    // The general date-time text immediately followed by the text.
    virtual void LineaFechada(const QString& texto) = 0;
    // The text alone.
    virtual void LineaSimple(const QString& texto) = 0;
};
