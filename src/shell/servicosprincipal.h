#pragma once
// What the main window asks of the parts of the program that sit on top of
// the shell's core: the exam on screen, the patients list, the report text,
// the worklist, the integration listener and the exam named on the command
// line. Each is a small interface that a page widget or an adapter of a
// window library (workflow/ui, reports/ui, exchange/ui) implements and
// app/main.cpp hands over. Without one the window keeps its own answer.
#include "shell/estadotela.h"

#include <QString>

// The open exam and its pages (exam workflow).
class TTelaExame {
public:
    virtual ~TTelaExame() = default;
    // What the screen states read of the open exam, with whether it has a
    // reading that counts for the statistics.
    virtual TExameNaTela PegaExame() const = 0;
    // Closes the open exam, asking to save a modified one (ends at the home
    // state); false when the user cancelled and the exam stays open.
    virtual bool FechaExame() = 0;
    // Redraws every chart of the open exam.
    virtual void MostraGraficos() = 0;
};

// The patient register's list.
class TTelaPacientes {
public:
    virtual ~TTelaPacientes() = default;
    // Reopens the patients list and reloads the selected patient's exams.
    virtual void RecarregaPacientes() = 0;
};

// The report-text editor (reports).
class TTelaLaudo {
public:
    virtual ~TTelaLaudo() = default;
    // Fills the list of the open exam's variables.
    virtual void CarregaVariaveis() = 0;
    // Leaves the editor towards the screen state 'estado', taking the edited
    // text into the exam.
    virtual void FechaLaudo(int estado) = 0;
};

// The DICOM worklist and the recorder label of the exam page (exchange).
class TTelaWorklist {
public:
    virtual ~TTelaWorklist() = default;
    // Shows the worklist dialog modally; its modal result.
    virtual int ExecutaWorklist() = 0;
    virtual void MostraGravadorExame() = 0;
    // The in-progress list was read again.
    virtual void AtualizaBotoesWorklist() = 0;
    // The patient the dialog put on the patient page has a name the
    // database cannot store.
    virtual bool NomeForaDaBase() const { return false; }
};

// The integration listener (exchange).
class TTelaIntegrador {
public:
    virtual ~TTelaIntegrador() = default;
    // Opens the listening side on the local port of the settings.
    virtual void AbreIntegrador() = 0;
};

// The exam file named on the command line.
class TExameLinhaComando {
public:
    virtual ~TExameLinhaComando() = default;
    // Imports the file and opens the exam it brought.
    virtual void AbreExameLinhaComando(const QString& arquivo) = 0;
};

// The implementations handed over (not owned; null: none).
struct TServicosPrincipal {
    TTelaExame* exame = nullptr;
    TTelaPacientes* pacientes = nullptr;
    TTelaLaudo* laudo = nullptr;
    TTelaWorklist* worklist = nullptr;
    TTelaIntegrador* integrador = nullptr;
    TExameLinhaComando* linhaComando = nullptr;
};

// The open exam as the application context holds it, for when no exam page
// answers: kind, status, DICOM values, report-sent flag and whether it is
// saved; it cannot tell whether a reading counts for the statistics.
TExameNaTela ExameDoContexto();
