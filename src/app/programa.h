#pragma once
// The running program assembled in one place: every registration, the forms
// that live for the whole run, every interface handed over and every action
// connected. main() keeps the process concerns (single instance, splash,
// signals, the event loop) and calls MontaPrograma; the window and
// end-to-end tests call it too, so the window they drive is the window
// users get.
#include "recorders/microlife3ac1pctransporte.h"
#include "recorders/portas.h"
#include "shell/canalauxiliar.h"

#include <functional>
#include <memory>
#include <optional>

class QApplication;
class TpDataModule;
class TpFrmAmbiente;
class TpFrmPrincipal;
class TServicosFluxo;
class TWorklistPrincipal;

// What stands in for what only a user's machine has (a test's fakes).
struct TSubstitutosPrograma {
    // The companion program's channel (a fake on loopback).
    std::optional<TCanalAuxiliar> canalAuxiliar;
    // The ports the recorders may use (a fake recorder's pseudo-terminal);
    // the system's when empty.
    TFontePortas portas;
    // The home recorder's USB link (a scripted recorder); hidapi's when empty.
    TFabricaTransporteMicrolife transporteMicrolife;
    // Runs once the program is assembled, before anything else sees it.
    std::function<void(TpFrmPrincipal&)> aoMontar;
};

// The program's whole-run objects, torn down in the reverse order.
class TPrograma {
public:
    ~TPrograma();
    TPrograma(const TPrograma&) = delete;
    TPrograma& operator=(const TPrograma&) = delete;

    TpFrmPrincipal& Janela() { return *m_janela; }
    TpFrmAmbiente& Ambiente() { return *m_ambiente; }
    TWorklistPrincipal& Worklist();

    // The start sequence of the first show: database, login, first-run
    // prompt, integration listener, command-line exam.
    void Inicia();

    // An end signal: nothing is asked and nothing is saved; one line on
    // stderr names the exam whose changes are lost; the database is detached
    // and the process ends with 0, from whatever event loop is running.
    [[noreturn]] void EncerraPorSinal(int sinal);

private:
    friend std::unique_ptr<TPrograma> MontaPrograma(const TSubstitutosPrograma&);
    TPrograma();
    struct TPartes;

    std::unique_ptr<TpDataModule> m_dataModule;
    std::unique_ptr<TServicosFluxo> m_servicosFluxo;
    std::unique_ptr<TpFrmPrincipal> m_janela;
    std::unique_ptr<TpFrmAmbiente> m_ambiente;
    std::unique_ptr<TPartes> m_partes;
};

// Sets what the whole process speaks: decimal comma, "dd/MM/yyyy", Qt's own
// texts in Portuguese, the application's name and version. Before the start
// checks (the date format is one of them).
void PreparaAplicacao(QApplication& app);

std::unique_ptr<TPrograma> MontaPrograma(const TSubstitutosPrograma& substitutos = {});
