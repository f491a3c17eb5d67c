#pragma once
// What the picture programs of the main window share (they are not tests):
// letting the window settle, saving numbered pictures, and sample readings
// over the open exam's window following the time of day.
#include "exameamostra.h"

#include "exam/examemrpa.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>
#include <cmath>

namespace capturas {

inline void Espera(int ms = 0)
{
    QElapsedTimer t;
    t.start();
    do
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    while (t.elapsed() < ms);
}

// The output folder given on the command line, made when missing; empty
// (with the usage on stderr) when none was given.
inline QString PastaSaida(int argc, char** argv, const char* programa)
{
    if (argc < 2) {
        QTextStream(stderr) << "uso: " << programa << " <pasta de saída>\n";
        return {};
    }
    const QString pasta = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(pasta);
    return pasta;
}

// Saves 'w' as <pasta>/<nn>_<nome>.png, numbered in order of calls.
class TCapturas {
public:
    explicit TCapturas(QString pasta) : m_pasta(std::move(pasta)) {}
    void operator()(QWidget* w, const QString& nome)
    {
        Espera();
        Salva(w->grab(), nome);
    }
    void Salva(const QPixmap& figura, const QString& nome)
    {
        const QString arquivo =
            m_pasta + QStringLiteral("/%1_%2.png").arg(++m_numero, 2, 10, QLatin1Char('0')).arg(nome);
        figura.save(arquivo);
        QTextStream(stdout) << arquivo << "\n";
    }

private:
    QString m_pasta;
    int m_numero = 0;
};

// 18 home readings (three days, six a morning) or 80 ambulatory ones every
// 18 minutes; with 'comExcluidas' every 23rd from the sixth leaves the
// statistics.
inline void LeiturasDeAmostra(TExameMRPA& exame, bool domiciliar, bool comExcluidas)
{
    const TDateTime inicio = exame.PegaDataExame();
    const int n = domiciliar ? 18 : 80;
    for (int i = 0; i < n; ++i) {
        const TDateTime t = domiciliar ? inicio + (i / 6) + (8.0 + (i % 6) * 0.5) / 24.0 : inicio + (i + 1) * 18.0 / 1440;
        const double fase = std::sin(i * 0.25);
        const int pas = 128 + int(18 * fase) + (i % 7) - 3;
        const int pad = 80 + int(10 * fase) + (i % 5) - 2;
        amostra::Leitura(exame, t, pas, pad, 66 + (i % 11), comExcluidas && i % 23 == 5 ? 0 : -1);
    }
}

} // namespace capturas
