#pragma once
// The settings controller: loads the settings at start and applies the
// skin, saves them, detects the first run, changes the skin and answers the
// interval look-ups and two home-recorder flags. One instance per run, made
// by the application context first among the controllers.
#include "store/controlador.h"

#include <QString>
#include <QStringList>
#include <functional>

class TEscolhaPele;
class TPeriodo;
class TProtocoloMRPA;
class TTipoPeriodo;

class TControladorConfiguracao : public TControlador {
public:
    TControladorConfiguracao();
    ~TControladorConfiguracao() override;

    // The protocol, period and period-type libraries' current entries
    // (references into the settings object's lists) and name lists.
    TProtocoloMRPA* ProtocoloAtual = nullptr;
    int IndiceProtocoloAtual = -1;
    QStringList ListaNomesProtocolos;
    TPeriodo* PeriodoAtual = nullptr;
    int IndicePeriodoAtual = -1;
    QStringList ListaNomesPeriodos;
    TTipoPeriodo* TipoPeriodoAtual = nullptr;
    int IndiceTipoPeriodoAtual = -1;
    QStringList ListaNomesTiposPeriodos;
    QStringList ListaIntervalos;

    // Loads settings row 1 (or the factory values) and applies the skin:
    // a skin file when one is named, else the stored style.
    void CarregaConfiguracao();
    // Stores the style and skin file in the settings and applies them.
    void AplicaPele(int estilo, const QString& arquivo);
    // The skin chooser; on "&Ok" the choice is applied and saved.
    void MudarPele();
    // Saves the settings object (row, workstation values and lists).
    void GravaConfiguracao();
    // On the first run of this workstation: clears the flag and saves it;
    // answers whether it was the first run.
    bool VerificaPrimeiraExecucao();

    bool PegaApagarDadosMonitorMRPA() const;
    bool PegaMarcarMedidasDefaultMRPA() const;

    // The measurement intervals (table INTERVALOS); the list is refilled on
    // each call and callers copy it.
    const QStringList& PegaListaIntervalos();
    QString PegaDescricaoIntervalo(int minutos);
    int PegaMinutosIntervalo(const QString& descricao);

    // The skin in force in the main window (style and skin file).
    int PegaEstiloAplicado() const { return m_estiloAplicado; }
    QString PegaArquivoSkinAplicado() const { return m_arquivoAplicado; }

    // The chooser's window: shows it modally over 'escolha'; true on "&Ok".
    // Installed by the window library; without it MudarPele does nothing.
    using TExibeEscolhaPele = std::function<bool(TEscolhaPele& escolha)>;
    static void AjustaExibeEscolhaPele(TExibeEscolhaPele exibe);

private:
    void AplicaNaJanelaPrincipal(int estilo, const QString& arquivo);

    int m_estiloAplicado = 2;
    QString m_arquivoAplicado;
};

extern TControladorConfiguracao* pControladorConfiguracao;
