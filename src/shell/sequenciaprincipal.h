#pragma once
// The main window's sequences, without widgets: the start when the window
// is first shown (database, login, first-run prompt, integration listener,
// command-line exam), the close query and the new login. The window
// implements TJanelaInicio; tests drive the sequences with a window of
// their own.
#include "shell/servicosprincipal.h"

#include <QString>
#include <functional>

class TSolvira;

// What the sequences need of the main window.
class TJanelaInicio {
public:
    virtual ~TJanelaInicio() = default;
    virtual void AjustaPainelStatus(int painel, const QString& texto) = 0;
    // The program's file version as the version label shows it.
    virtual QString TextoVersao() const = 0;
    virtual int EstadoTela() const = 0;
    virtual void AjustaEstadoTela(int estado) = 0;
    // The operation mode of this station: telemedicine central (mode 1) or
    // remote point (mode 2).
    virtual void AjustaTelemedicina(bool central, bool pontoRemoto) = 0;
    virtual QString PegaArquivoExameLinhaComando() const = 0;
    // The hourglass while the database is opened.
    virtual void CursorEspera(bool espera) = 0;
    virtual void FechaSplash() = 0;
    virtual void MostraMaximizada() = 0;
    // Hidden while a new login runs: the program goes on without a visible
    // window until Mostra or Fecha.
    virtual void Esconde() = 0;
    virtual void Mostra() = 0;
    // Closes through the normal close path (which runs the close query);
    // once closed, the program ends. False when the close was refused.
    virtual bool Fecha() = 0;
    // Detaches the data grids from their data before the database closes.
    virtual void DesligaGrades() = 0;
    // The database location dialog, modal.
    virtual void ExecutaLocalBaseDados() = 0;
};

class TSequenciaPrincipal {
public:
    TSequenciaPrincipal(TJanelaInicio& janela, TSolvira& contexto, const TServicosPrincipal& servicos);

    // Set by the program's start: this instance took over from a running
    // one, and the bounded wait for that one to let go of the database
    // (true when it did).
    bool Repassado = false;
    std::function<bool()> AguardaInstanciaAnterior;

    // The start, on the first show only (later shows, after a new login, do
    // nothing). An error that escapes it is shown in the program's error box
    // and ends the program; it never reaches the event loop.
    void FormShow();
    // The settings load and the login, then the home state; false when the
    // login was refused or cancelled.
    bool IniciaSessao();
    // Whether the window may close: leaves the exam screens, closes the open
    // exam (which may ask to save it) and the database. An error closing the
    // exam is shown and keeps the window open.
    bool FormCloseQuery();
    // "Novo Login": the login window with the main window hidden; a refused
    // or cancelled login ends the program.
    void NovoLogin();
    // The database location dialog around a disconnect and a reconnect.
    void AbreLocalBaseDados();
    // What this instance answers a hand-over about its logged-in user (0:
    // nobody), with the telemedicine mode it runs in.
    qint32 RespostaRepasse(bool central, bool remota) const;

private:
    void Inicia();
    bool Conecta();
    void MostraUsuarioLogado();

    TJanelaInicio& m_janela;
    TSolvira& m_contexto;
    const TServicosPrincipal& m_servicos;
    bool m_mostrado = false;
};
