#pragma once

#include <QApplication>

// The program's application object. Every event, and so every slot a window
// runs, passes through notify: a failure that escapes one is caught here and
// logged, instead of ending the program with a punch half delivered. It
// also gives Qt's own texts in Spanish, for both editions.
class AplicacionQuorvik : public QApplication
{
public:
    AplicacionQuorvik(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};
