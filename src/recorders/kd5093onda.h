#pragma once
// The pressure wave a KD5093 reading carries (its 16-byte record followed
// by its 3072-byte wave) as a chart: the cuff pressure and the pulse over
// time, with marks at the systolic, mean and diastolic points; and the
// wave dialog's rules (include the reading in the statistics or exclude
// it). The exam screen opens the dialog through MostraOndaMedidaKD5093,
// which the program installs at start.
#include "platform/chart/grafico.h"

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <functional>
#include <vector>

class TMedida;

// What the wave chart shows.
struct TOndaKD5093 {
    QString titulo;
    int ultimaAmostra = 0; // L: the last sample drawn
    std::vector<QPointF> pressao; // seconds, mmHg
    std::vector<QPointF> pulso;   // seconds, base + pulse sample
    double eixoXMaximo = 0;
    double eixoYMinimo = 0;
    double eixoYMaximo = 0;
    double marcaPAS = 0; // seconds
    double marcaPAD = 0;
    double marcaPAM = 0;
};

// The chart of a waveform: false (nothing filled) for fewer than 3088 bytes.
bool MontaOndaKD5093(const QByteArray& formaDeOnda, int pas, int pam, int pad, int fc, TOndaKD5093& onda);

// The rules of the wave dialog over one reading (not owned).
class TOndaMedidaKD5093 {
public:
    // Series of Grafico(), in this order.
    enum TSerie { SeriePressao, SeriePulso, SerieMarcaPAS, SerieMarcaPAD, SerieMarcaPAM };

    TOndaMedidaKD5093();
    // Fills the chart and the button from the reading; false, with nothing
    // to show, when the reading carries no wave of its full size.
    bool Carrega(TMedida* medida);
    TGrafico& Grafico() { return m_grafico; }
    const TOndaKD5093& Onda() const { return m_onda; }
    QString TextoBotao() const { return m_textoBotao; }
    // Includes the reading in the statistics or excludes it.
    void pBotaoExcluirMedidaClick();

private:
    void AtualizaBotao();

    TGrafico m_grafico;
    TOndaKD5093 m_onda;
    TMedida* m_medida = nullptr;
    QString m_textoBotao = QStringLiteral("Exclui das estatísticas");
};

// The wave dialog: shows the reading's wave modally and answers the modal
// result. Installed by the program.
using TDialogoOndaKD5093 = std::function<int(TMedida& medida)>;
void AjustaDialogoOndaKD5093(TDialogoOndaKD5093 dialogo);
bool DialogoOndaKD5093Instalado();
// Runs the installed dialog for the reading; true when the reading's
// statistics flag changed (the exam must then be recomputed). False, with
// nothing shown, when no dialog is installed.
bool MostraOndaMedidaKD5093(TMedida& medida);
